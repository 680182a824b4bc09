/*
 * Multiplies the input by a gain that depends on the drive, bends it with the wave shaper, and
 * multiplies it by a second gain that undoes the first for quiet signals. A `Style` tabulates both
 * gains when it is built, so that rendering only looks them up. `process` runs the three steps,
 * and `shape` does the middle one at the higher rate whenever the interpolator supplies it.
 */
#include "dsp/shapers/FunctionTableClipper.h"

#include "dsp/kernels/VectorKernels.h"
#include "dsp/math/Decibels.h"

#include <algorithm>
#include <cmath>

/// The gain before the shaper: linear in dB.
class FunctionTableClipper::Style::PreScaleFunction : public FunctionTableFunction {
public:
    PreScaleFunction(float lowDb, float highDb) : lowDb(lowDb), highDb(highDb) {}

    [[nodiscard]] double evaluate(double x) const override {
        // The line is drawn in dB and then converted. From -39 to 33 dB, an x of 0.5 gives -3 dB,
        // a gain of about 0.71.
        return std::exp(std::lerp(lowDb, highDb, x) * nepersPerDb);
    }

private:
    double lowDb;
    double highDb;
};

/// The gain after the shaper: whatever brings a quiet test signal back to its own swing.
class FunctionTableClipper::Style::PostScaleFunction : public FunctionTableFunction {
public:
    PostScaleFunction(const PreScaleFunction& preScale, const WaveShaper& shaper)
        : preScale(preScale), shaper(shaper) {}

    [[nodiscard]] double evaluate(double x) const override {
        constexpr float testLevelDb = -60.0f;
        const double level = dbToGain(testLevelDb);
        const auto driven = static_cast<float>(level * preScale.evaluate(x));
        // A rectifier has no negative half: its swing is from 0 up.
        const double swing = shaper.evaluate(driven) - std::min(shaper.evaluate(-driven), 0.0f);
        // The test swings by twice its level of 0.001. With a slope of 1 at the origin and a gain
        // of 4 before the shaper, `driven` is 0.004 and the swing about 0.008, so the result is
        // 0.002 / 0.008 = 0.25.
        return 2.0 * level / swing;
    }

private:
    const PreScaleFunction& preScale;
    const WaveShaper& shaper;
};

FunctionTableClipper::Style::Style(WaveShaper::TransferFunction function, float lowDb, float highDb)
    : shaper_(createWaveShaper(function)) {
    const PreScaleFunction preScaleFunction{lowDb, highDb};
    preScaleTable.fill(preScaleFunction);
    // The references inside the function need to last only for this call, as the table keeps plain
    // numbers.
    postScaleTable.fill(PostScaleFunction{preScaleFunction, *shaper_});
}

// The buffer holds the largest block at the largest factor, so `shape` can follow a change of
// factor without resizing it.
FunctionTableClipper::FunctionTableClipper(sr::ConverterStyleBase& oversampling)
    : Filter(oversampling.environment()), drive(environment(), 0.0f), oversampling(oversampling),
      decimator(oversampling.createDecimator()), interpolator(oversampling.createInterpolator()),
      oversampled(environment().maxBlockSize() * oversampling.maxFactor()), factor(oversampling.currentFactor()) {
    environment().addResettable(*this);
}

void FunctionTableClipper::reset() {
    interpolator->reconfigure();
    decimator->reconfigure();
}

void FunctionTableClipper::process(const wave::Block& in, float* out, int numSamples, wave::Trigger /*trigger*/) {
    if (style == nullptr) {
        deliver(in);
        return;
    }
    // Pulled once for both gains, so that the second matches the first sample by sample.
    const wave::Block drives = drive.pull(numSamples);
    // Moves the signal into `out`, where the later steps work in place; the input's own block is
    // left as it was.
    applyGain(style->preScale(), drives, in.samples, out, numSamples);
    shape(out, numSamples);
    applyGain(style->postScale(), drives, out, out, numSamples);
}

void FunctionTableClipper::applyGain(const ClipperFunctionTable& table, const wave::Block& drives, const float* in,
                                     float* out, int numSamples) {
    if (drives.isConstant) {
        vectorScale(in, table.lookUp(drives[0]), out, numSamples);
        return;
    }
    float* gains = environment().scratch();
    table.lookUp(drives.samples, gains, numSamples);
    vectorMultiply(in, gains, out, numSamples);
}

void FunctionTableClipper::shape(float* samples, int numSamples) {
    if (const int inForce = oversampling.currentFactor(); inForce != factor) {
        factor = inForce;
        reset(); // Stages that have rested would replay old audio.
    }

    if (interpolator->process(samples, oversampled.data(), numSamples)) {
        // At a factor of 4, a block of 64 samples is shaped as 256.
        style->shaper().process(oversampled.data(), oversampled.data(), numSamples * factor);
        static_cast<void>(decimator->process(oversampled.data(), samples, numSamples));
    } else {
        style->shaper().process(samples, samples, numSamples);
    }
}
