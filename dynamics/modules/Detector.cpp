/*
 * Computes gain changes block by block. The ratio is pulled first and may settle the output at
 * once; otherwise the remaining controls are pulled and gathered into one set, and the output for
 * silence is worked out before the samples. Knee style and purpose then select one of four curves,
 * which work in decibels or amplitudes and may overwrite their input. Only downward expansion
 * carries signal state from block to block, as the gate.
 */
#include "dynamics/modules/Detector.h"

#include "dsp/kernels/DynamicsKernels.h"
#include "dsp/kernels/VectorKernels.h"
#include "dsp/kernels/VectorMath.h"

#include <algorithm>
#include <array>

using simd::Float4;

namespace {

/// Rounds off the corner of max(distance, 0) with a parabola that spans the knee. Negative below the knee.
Float4 bend(Float4 distanceDb, Float4 kneeDb) {
    const Float4 half = kneeDb * 0.5f;
    // The parabola rises from 0 at the knee's lower edge and meets the straight line at the upper
    // edge in both value and slope. With a knee of 10 dB, a distance of 0 gives progress 0.5 and
    // 0.25 x 5 = 1.25 dB, and a distance of 5 gives 5. The maximum keeps a knee of 0 from dividing
    // by zero.
    const Float4 progress = (half + distanceDb) / simd::max(kneeDb, FLT_EPSILON);
    const Float4 inKnee = (kneeDb > FLT_EPSILON) & (simd::abs(distanceDb) <= half);
    return simd::select(inKnee, progress * progress * half, distanceDb);
}

Float4 limited(Float4 changeDb, Float4 limitDb) {
    // The lower bound turns the negative distances that `bend` passes through into no change.
    return simd::max(simd::min(changeDb, limitDb), 0.0f);
}

Float4 expansionDb(Float4 distanceDb, Float4 kneeDb, Float4 ratio, Float4 limitDb) {
    return limited(bend(distanceDb, kneeDb) * (ratio - 1.0f), limitDb);
}

} // namespace

Detector::Detector(wave::Environment& environment)
    : Filter(environment), threshold(environment, 0.0f, silenceDb, -silenceDb),
      ratio(environment, 1.0f, 1.0f, maxRatio), knee(environment, 0.0f, 0.0f, maxKneeDb),
      hysteresis(environment, 0.0f, 0.0f, maxHysteresisDb), limit(environment, maxLimitDb, 0.0f, maxLimitDb),
      ratioControl(environment, {&ratio}), otherControls(environment, {&threshold, &knee, &limit, &hysteresis}) {
    environment.addResettable(*this);
}

void Detector::propertyChanged(AbstractProperty& property) {
    silenceKnown = false;
    // A gate opened under another purpose or domain is not carried over; a change of knee style
    // leaves it as it is.
    if (&property == &purpose || &property == &domain)
        reset();
}

void Detector::process(const wave::Block& in, float* out, int numSamples, wave::Trigger /*trigger*/) {
    const bool ratioUnchanged = ratioControl.pullUnchanged(numSamples);
    const wave::Block& ratios = ratioControl[0];
    if (ratios.isConstantAt(1.0f) && kneeStyle.get() == KneeStyle::normal) {
        steadyStateOutput_ = neutralOutput();
        deliverConstant(steadyStateOutput_, numSamples);
        // A later pull may report the ratio as unchanged although `latestControls` still holds
        // older blocks, so the change is remembered until they are rebuilt.
        ratioMovedUnseen = ratioMovedUnseen || !ratioUnchanged;
        return;
    }

    // In the order of `otherControls`.
    enum Bus : std::size_t { thresholdBus, kneeBus, limitBus, hysteresisBus };
    // The pull stands first because short-circuit evaluation would otherwise skip it whenever the
    // ratio had moved.
    if (!otherControls.pullUnchanged(numSamples) || !ratioUnchanged || ratioMovedUnseen) {
        const wave::Block& threshold = otherControls[thresholdBus];
        const wave::Block& knee = otherControls[kneeBus];
        const wave::Block& limit = otherControls[limitBus];
        const wave::Block& hysteresis = otherControls[hysteresisBus];
        latestControls = {.ratio = ratios,
                          .threshold = threshold,
                          .knee = knee,
                          .limit = limit,
                          .hysteresis = hysteresis,
                          .areConstant = ratios.isConstant && threshold.isConstant && knee.isConstant &&
                                         limit.isConstant && hysteresis.isConstant};
        silenceKnown = false;
        ratioMovedUnseen = false;
    }
    steadyStateOutput_ = outputForSilence(latestControls);

    if ((in.isConstant || fullScaleInput) && latestControls.areConstant) {
        // One sample stands for the whole block; the array holds a full group because the vector
        // code works on four lanes at a time.
        std::array<float, simd::lanes> group{};
        group.fill(fullScaleInput ? 1.0f : in[0]);
        compute(group.data(), latestControls, group.data(), 1);
        deliverConstant(group[0], numSamples);
    } else if (fullScaleInput) {
        vectorFill(1.0f, out, numSamples);
        compute(out, latestControls, out, numSamples);
    } else {
        compute(in.samples, latestControls, out, numSamples);
    }
}

Detector::Purpose Detector::effectivePurpose() const {
    return kneeStyle.get() == KneeStyle::clipping ? Purpose::compress : purpose.get();
}

float Detector::neutralOutput() const {
    return effectivePurpose() != Purpose::compress && !inDecibels() ? 1.0f : 0.0f;
}

float Detector::outputForSilence(const Controls& controls) {
    if (effectivePurpose() != Purpose::expandDown)
        return neutralOutput();
    if (!silenceKnown) {
        silenceOutput = computeOutputForSilence(controls);
        silenceKnown = true;
    }
    return silenceOutput;
}

float Detector::computeOutputForSilence(const Controls& controls) const {
    // Silence is taken to lie beyond the knee, so the straight line from the knee's centre, half a
    // width below the threshold, is enough. A distance of 40 dB at a ratio of 3 asks for 80 dB,
    // which a limit of 60 cuts to 60. Where controls vary, their first sample counts.
    const float distanceDb = controls.threshold[0] - silenceDb - controls.knee[0] * 0.5f;
    const float reductionDb = std::min((controls.ratio[0] - 1.0f) * distanceDb, controls.limit[0]);

    // The kernels' own exponential: a capacitor rests only while its input equals this value to the last bit.
    return inDecibels() ? reductionDb : simd::dbToGain(-reductionDb).first();
}

void Detector::compute(const float* in, const Controls& controls, float* out, int numSamples) {
    if (kneeStyle.get() == KneeStyle::clipping)
        clip(in, controls, out, numSamples);
    else if (purpose.get() == Purpose::compress)
        compress(in, controls, out, numSamples);
    else if (purpose.get() == Purpose::expandDown)
        expandDown(in, controls, out, numSamples);
    else
        expandUp(in, controls, out, numSamples);
}

void Detector::clip(const float* in, const Controls& controls, float* out, int numSamples) const {
    if (inDecibels()) {
        vectorDbToAmpl(in, out, numSamples);
        in = out;
    } else if (controls.threshold.isConstant && controls.limit.isConstant) {
        detectorClipGainKernel(in, controls.threshold[0], controls.limit[0], out, numSamples);
        return;
    }
    const auto reductionDb = [](Float4 amplitude, Float4 thresholdDb, Float4 limitDb) {
        // At a threshold of about -6.02 dB the drive is 2 - 1 = 1, so full scale is reduced by the
        // decibels of 1 + 1, again 6.02, while an amplitude of 0.5 loses only 3.52 dB. The mask
        // sets the drive to 0 for thresholds from 0 dB up, where the absolute value below would
        // turn a negative drive into a reduction.
        const Float4 drive = (simd::dbToGain(-thresholdDb) - 1.0f) & (thresholdDb < -FLT_EPSILON);
        return limited(simd::gainToDb(simd::abs(drive * amplitude) + 1.0f), limitDb);
    };
    simd::transform(out, numSamples, reductionDb, in, controls.threshold.samples, controls.limit.samples);
    if (!inDecibels())
        vectorDbToAmplGc(out, out, numSamples);
}

void Detector::compress(const float* in, const Controls& controls, float* out, int numSamples) const {
    const float* thresholds = controls.threshold.samples;
    const float* ratios = controls.ratio.samples;
    const float* limits = controls.limit.samples;
    const bool hardKnee = controls.knee.isConstantAt(0.0f);
    const bool limiting = controls.ratio.isConstant && ratios[0] >= infiniteRatio;

    if (inDecibels() && hardKnee && limiting) {
        const auto overshoot = [](Float4 levelDb, Float4 thresholdDb, Float4 limitDb) {
            return limited(levelDb - thresholdDb, limitDb);
        };
        simd::transform(out, numSamples, overshoot, in, thresholds, limits);
    } else if (inDecibels()) {
        detectorKneeReductionKernel(in, thresholds, controls.knee.samples, ratios, limits, out, numSamples);
    } else if (!hardKnee || !controls.limit.isConstantAt(maxLimitDb)) {
        // The cases after this one use neither knee nor limit, so they serve only a hard knee with
        // the limit constant at its maximum.
        detectorKneeGainKernel(in, thresholds, controls.knee.samples, ratios, limits, out, numSamples);
    } else if (!limiting) {
        detectorRatioGainKernel(in, thresholds, ratios, out, numSamples);
    } else if (!controls.threshold.isConstant) {
        detectorThresholdClipKernel(in, thresholds, out, numSamples);
    } else {
        const Float4 ceiling = simd::dbToGain(thresholds[0]);
        // With a ceiling of 0.5, an amplitude of 0.8 gives 1 - 0.625 = 0.375, and taking that
        // fraction away leaves 0.5. Anything below the ceiling divides it by itself and gives 0.
        const auto excess = [ceiling](Float4 x) { return 1.0f - ceiling / simd::max(simd::abs(x), ceiling); };
        simd::transform(out, numSamples, excess, in);
    }
}

void Detector::expandDown(const float* in, const Controls& controls, float* out, int numSamples) {
    // The kernels take a single hysteresis and a single knee for the block, while threshold, ratio
    // and limit may vary.
    if (controls.knee.isConstant && controls.hysteresis.isConstant) {
        const auto kernel = inDecibels() ? detectorHysteresisReductionKernel : detectorHysteresisGainKernel;
        kernel(in, controls.threshold.samples, controls.ratio.samples, controls.limit.samples, controls.hysteresis[0],
               controls.knee[0], gateOpen, out, numSamples);
        return;
    }

    const float* levels = levelsInDb(in, out, numSamples);
    for (int i = 0; i < numSamples; ++i) {
        // Each gate decision depends on the one before, so this loop goes sample by sample. With a
        // threshold of -40 dB and a hysteresis of 6, the gate opens above -40, stays open down to
        // -46 and closes below that. The level must be read before `out[i]` is written, as both
        // may share a buffer.
        const float belowDb = controls.threshold[i] - levels[i];
        // A level that is no number neither opens nor closes the gate.
        gateOpen = belowDb < 0.0f || (gateOpen && !(belowDb > controls.hysteresis[i]));
        out[i] = gateOpen ? 0.0f : belowDb;
    }
    const auto reduction = [decibels = inDecibels()](Float4 belowDb, Float4 kneeDb, Float4 ratios, Float4 limitDb) {
        // The shift moves the knee wholly below the threshold: with a knee of 10 dB, the 0 written
        // for an open gate becomes -5, the knee's lower edge, and gives no change.
        const Float4 changeDb = expansionDb(belowDb - kneeDb * 0.5f, kneeDb, ratios, limitDb);
        return decibels ? changeDb : simd::dbToGain(-changeDb);
    };
    simd::transform(out, numSamples, reduction, out, controls.knee.samples, controls.ratio.samples,
                    controls.limit.samples);
}

void Detector::expandUp(const float* in, const Controls& controls, float* out, int numSamples) const {
    const auto boostDb = [](Float4 levelDb, Float4 thresholdDb, Float4 kneeDb, Float4 ratios, Float4 limitDb) {
        return expansionDb(levelDb - thresholdDb, kneeDb, ratios, limitDb);
    };
    simd::transform(out, numSamples, boostDb, levelsInDb(in, out, numSamples), controls.threshold.samples,
                    controls.knee.samples, controls.ratio.samples, controls.limit.samples);
    // A boost of 0 dB becomes a factor of 1, in line with `neutralOutput`.
    if (!inDecibels())
        vectorDbToAmpl(out, out, numSamples);
}

const float* Detector::levelsInDb(const float* in, float* scratch, int numSamples) const {
    // The scratch block stays untouched here, so callers must read through the returned pointer.
    if (inDecibels())
        return in;
    vectorAmplToDb(in, scratch, numSamples);
    return scratch;
}
