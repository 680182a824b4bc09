#include "dynamics/modules/Capacitor.h"

#include "dsp/kernels/DynamicsKernels.h"
#include "dsp/kernels/Float4.h"
#include "dsp/kernels/ScanKernels.h"
#include "dsp/kernels/VectorKernels.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace {

constexpr float maxSeconds = 10.0f;
constexpr float defaultAttackSeconds = 0.0005f;
constexpr float defaultReleaseSeconds = 0.1f;

/// How close to the steady state a value must be to count as resting there.
constexpr float restTolerance = 1e-9f;

/// A distance above this is a rise.
constexpr double riseThreshold = -FLT_EPSILON;

/// With a curve of 0, a time holds for a distance of 10.
constexpr double curvePerDistance = 0.1;

/// The hold time holds for a distance of 24.
constexpr double holdPerDistance = 1.0 / 24;

/// Further from the input than this, smoothing has no effect.
constexpr double smoothingReach = 10.0;

/// The release smoothing is looked up at least once in this many samples.
constexpr int smoothingInterval = 16;

/// The relative error allowed to the release smoothing's exponential. It grows as the exponential shrinks.
double smoothingTolerance(double distance) {
    const double square = distance * distance;
    return square * square * 1e-5f + 4e-5f;
}

/// An `EnvelopeLine` rounds at the size of the envelope, which is too coarse for a fall that is steeper than this.
constexpr double steepestLineFall = 0.5;

constexpr double unbounded = std::numeric_limits<float>::max();

/// 1 - 10^(-1 / samples), as the kernel for moving times rounds it.
double kernelCoefficientFor(double samples) {
    return envelopeCoefficient(static_cast<float>(samples));
}

/// 1 - 10^(-1 / samples). For all but the shortest times three terms of its series are exact to single precision,
/// and are ready much sooner than an exponential.
double coefficientFor(double samples) {
    constexpr double shortestForSeries = 150.0;
    if (!(samples >= shortestForSeries))
        return kernelCoefficientFor(samples);
    const double z = std::numbers::ln10 / samples;
    return z - (z * z) * (0.5 - z * (1.0 / 6));
}

/// Whether all `count` samples equal the first. Audio differs at once, so this mostly stops at the first stretch; a
/// held peak is read to the end, four groups to each test.
bool holdsOneValue(const float* in, int count) {
    const simd::Float4 first = in[0];
    const auto differs = [&](int i) { return simd::notEqual(simd::load(in + i), first); };
    constexpr int stretch = 4 * simd::lanes;
    int i = 0;
    for (; i + stretch <= count; i += stretch) {
        if (simd::any((differs(i) | differs(i + simd::lanes)) |
                      (differs(i + 2 * simd::lanes) | differs(i + 3 * simd::lanes))))
            return false;
    }
    for (; i + simd::lanes <= count; i += simd::lanes) {
        if (simd::any(differs(i)))
            return false;
    }
    return std::all_of(in + i, in + count, [&](float x) { return x == in[0]; });
}

float curved(float seconds, double distance, float curve) {
    const auto proportional = static_cast<float>(seconds * distance * curvePerDistance);
    return (seconds - proportional) * curve + proportional;
}

/// Turns values far too small to matter into 0, before they decay into denormals.
double flushed(double value) {
    constexpr double tiny = 1e-16;
    return (value + tiny) - tiny;
}

} // namespace

double Capacitor::Style::ExpFunction::evaluate(double x) const {
    return std::exp(x);
}

const EnvelopeLine::Steps& Capacitor::LineSteps::forSlope(double slope) {
    if (slope != cachedSlope) {
        cachedSlope = slope;
        steps = EnvelopeLine::Steps{{.lowest = lowest, .highest = highest, .slope = slope}};
    }
    return steps;
}

double Capacitor::Coefficient::forSamples(float samples) {
    if (samples != cachedSamples) {
        cachedSamples = samples;
        coefficient = formula(samples);
    }
    return coefficient;
}

Capacitor::Capacitor(wave::Environment& environment, const FunctionTable& curveTable)
    : Filter(environment), attack(environment, defaultAttackSeconds, 0.0f, maxSeconds), attackCurve(environment, 1.0f),
      attackSmoothing(environment, 0.0f, -1.0f, 1.0f), release(environment, defaultReleaseSeconds, 0.0f, maxSeconds),
      releaseCurve(environment, 1.0f), releaseSmoothing(environment, 0.0f, -1.0f, 1.0f),
      hold(environment, 0.0f, 0.0f, maxSeconds), curveTable(curveTable),
      controlBuses(environment,
                   {&attack, &release, &attackCurve, &attackSmoothing, &releaseCurve, &hold, &releaseSmoothing}),
      plainAttackCoefficient(kernelCoefficientFor), plainReleaseCoefficient(kernelCoefficientFor),
      attackCoefficient(coefficientFor), releaseCoefficient(coefficientFor), plainRise(0.0, unbounded),
      plainFall(-unbounded, 0.0), smoothedRise(riseThreshold, unbounded) {
    environment.addResettable(*this);
}

bool Capacitor::hasSameStateAs(const Capacitor& other) const {
    // A restart overwrites the rest, and the coefficients are caches of functions of the times. Whether the envelope
    // rests is still judged by its value before the restart.
    if (resetPending && other.resetPending)
        return value == other.value && startsAtInput == other.startsAtInput && listeningLeft == other.listeningLeft &&
               restartSpan == other.restartSpan;
    return followingState(*this) == followingState(other);
}

void Capacitor::copyStateFrom(const Capacitor& other) {
    followingState(*this) = followingState(other);
}

const Capacitor::Controls& Capacitor::pullControls(int numSamples) {
    if (!controlBuses.pullUnchanged(numSamples))
        readControls();
    // The rate changes with the oversampling; read it afresh, whatever the controls did.
    latestControls.sampleRate = environment().sampleRate();
    return latestControls;
}

void Capacitor::readControls() {
    // In the order of `controlBuses`.
    enum Bus : std::size_t {
        attackBus,
        releaseBus,
        attackCurveBus,
        attackSmoothingBus,
        releaseCurveBus,
        holdBus,
        smoothingBus
    };

    const auto unlessAt = [this](Bus bus, float neutral) {
        const wave::Block& block = controlBuses[bus];
        return block.isConstantAt(neutral) ? nullptr : block.samples;
    };
    const wave::Block& attackTimes = controlBuses[attackBus];
    const wave::Block& releaseTimes = controlBuses[releaseBus];
    latestControls = {.attackCurve = unlessAt(attackCurveBus, 1.0f),
                      .attackSmoothing = unlessAt(attackSmoothingBus, 0.0f),
                      .releaseCurve = unlessAt(releaseCurveBus, 1.0f),
                      .hold = unlessAt(holdBus, 0.0f),
                      .releaseSmoothing = unlessAt(smoothingBus, 0.0f),
                      .attack = attackTimes.samples,
                      .release = releaseTimes.samples,
                      .timesAreConstant =
                          attackTimes.isConstant && releaseTimes.isConstant && controlBuses[smoothingBus].isConstant,
                      .steadyTimes = {.attack = attackTimes.isConstant, .release = releaseTimes.isConstant},
                      .path = Path::shaped,
                      .sampleRate = 0.0f};
    const Controls& c = latestControls;
    const bool shaped = c.attackCurve || c.attackSmoothing || c.releaseCurve || c.hold;
    if (!shaped && !c.releaseSmoothing)
        latestControls.path = Path::plain;
    else if (!shaped && c.timesAreConstant && c.releaseSmoothing[0] > 0.0f)
        latestControls.path = Path::smoothedRelease;
}

Capacitor::Controls Capacitor::Controls::from(int offset) const {
    const auto shifted = [offset](const float* samples) { return samples ? samples + offset : nullptr; };
    Controls later = *this;
    for (const float* Controls::*samples :
         {&Controls::attackCurve, &Controls::attackSmoothing, &Controls::releaseCurve, &Controls::hold,
          &Controls::releaseSmoothing, &Controls::attack, &Controls::release})
        later.*samples = shifted(this->*samples);
    return later;
}

void Capacitor::process(const wave::Block& in, float* out, int numSamples, wave::Trigger /*trigger*/) {
    ranSinceReset = true;
    const RestartPoint restartPoint = takeRestartPoint(in.samples, numSamples);
    const int restartOffset = restartPoint.offset;
    if (numSamples < 1 || restsAtSteadyState(in, numSamples)) {
        startsAtInput = false; // which is the steady state
        listeningLeft = std::max(listeningLeft - numSamples, 0);
        deliver(in);
        return;
    }

    const Controls& controls = pullControls(numSamples);
    if (resetPending)
        restart(startValue(in.samples, numSamples, in.isConstant));

    if (restartOffset < numSamples) {
        followListening(in.samples, controls, out, restartOffset);
        const int rest = numSamples - restartOffset;
        startsAtInput = true;
        listeningLeft = 0; // the restart takes the highest input heard instead
        restart(std::max(startValue(in.samples + restartOffset, rest, in.isConstant), restartPoint.highestHeard));
        follow(in.samples + restartOffset, controls.from(restartOffset), out + restartOffset, rest);
    } else {
        followListening(in.samples, controls, out, numSamples);
    }

    // One infinite or NaN sample would otherwise stay in the envelope for good.
    if (!std::isfinite(out[numSamples - 1])) {
        const float steadyState = steadyStateGain();
        restart(steadyState);
        vectorFill(steadyState, out, numSamples);
    }
}

Capacitor::RestartPoint Capacitor::takeRestartPoint(const float* in, int numSamples) {
    const RestartPoint none{numSamples};
    if (!restartSpan || numSamples < 1)
        return none;
    const auto [from, at, highest] = *restartSpan;
    const std::int64_t start = environment().position();
    const std::int64_t end = start + numSamples;
    const auto offsetOf = [&](std::int64_t position) {
        return static_cast<int>(std::clamp(position, start, end) - start);
    };
    // An infinite sample would start the envelope nowhere; `process` mends what it does to this block.
    if (const int first = offsetOf(from), last = offsetOf(at); first < last) {
        if (const float peak = maxValueKernel(in + first, last - first, in[first]); std::isfinite(peak))
            restartSpan->highest = std::max(highest, peak);
    }
    if (at >= end)
        return none;
    const float highestHeard = restartSpan->highest;
    restartSpan.reset();
    return at < start ? none : RestartPoint{offsetOf(at), highestHeard};
}

float Capacitor::startValue(const float* in, int numSamples, bool isConstant) const {
    const float steadyState = steadyStateGain();
    if (!startsAtInput)
        return steadyState;
    const float highest = isConstant ? in[0] : maxValueKernel(in, numSamples, in[0]);
    // An input that rests where silence leaves it starts the envelope as a reset does, to the last bit.
    if (!std::isfinite(highest) || std::abs(highest - steadyState) <= restTolerance)
        return steadyState;
    return highest;
}

float Capacitor::steadyStateGain() const {
    return steadyStateSource != nullptr ? steadyStateSource->getSteadyStateGain() : 0.0f;
}

bool Capacitor::restsAtSteadyState(const wave::Block& in, int numSamples) const {
    // Two values within the tolerance of one steady state lie within twice of each other, and the room for rounding
    // is ample. Most blocks fail this, and need not ask where the steady state lies.
    if (std::abs(static_cast<float>(value) - in[0]) > 4 * restTolerance)
        return false;

    const float steadyState = steadyStateGain();
    const auto isSteady = [steadyState](float x) { return std::abs(x - steadyState) <= restTolerance; };
    if (!isSteady(static_cast<float>(value)) || !isSteady(in[0]))
        return false;
    return in.isConstant || (isSteady(maxValueKernel(in.samples, numSamples, steadyState)) &&
                             isSteady(minValueKernel(in.samples, numSamples, steadyState)));
}

void Capacitor::restart(float steadyState) {
    resetPending = false;
    startsAtInput = false;
    releasing = false;
    holdRamp = 0.0;
    value = steadyState;

    // Nothing of the time before a reset may shape what follows it.
    holdRampStep = 1.0;
    holdSamplesCache = 0.0f;
    smoothingKey = 0.0f;
    smoothingValue = 1.0f;
}

void Capacitor::follow(const float* in, const Controls& controls, float* out, int numSamples) {
    if (numSamples < 1)
        return;
    switch (controls.path) {
    case Path::plain:
        followPlain(in, controls, out, numSamples);
        break;
    case Path::smoothedRelease:
        followWithSmoothedRelease(in, controls, out, numSamples);
        break;
    case Path::shaped:
        followShaped(in, controls, out, numSamples);
        break;
    }
}

void Capacitor::followListening(const float* in, const Controls& controls, float* out, int numSamples) {
    const int listening = std::min(listeningLeft, numSamples);
    if (listening < 1) {
        follow(in, controls, out, numSamples);
        return;
    }
    const double quickRise = kernelCoefficientFor(listeningAttackSeconds * controls.sampleRate);
    // Sample by sample, since whether the next one rises depends on where this one leaves the envelope; the window is
    // short and opens only on a restart.
    for (int i = 0; i < listening; ++i) {
        const double before = value;
        follow(in + i, controls.from(i), out + i, 1);
        // It does not fall, and rises towards a higher input at least as fast as the window's attack has it.
        const double quick = in[i] > before ? before + (in[i] - before) * quickRise : before;
        if (quick > value) {
            value = quick;
            out[i] = static_cast<float>(quick);
        }
    }
    listeningLeft -= listening;
    follow(in + listening, controls.from(listening), out + listening, numSamples - listening);
}

void Capacitor::followPlain(const float* in, const Controls& controls, float* out, int numSamples) {
    releasing = false;
    if (!controls.timesAreConstant) {
        capacitorEnvelopeKernel(in, controls.attack, controls.release, out, controls.sampleRate, value, numSamples,
                                controls.steadyTimes);
        return;
    }

    // A gain keeps its direction for whole blocks. An envelope of the audio itself soon turns, and goes to the kernel.
    const double rise = plainAttackCoefficient.forSamples(controls.attack[0] * controls.sampleRate);
    const double fall = plainReleaseCoefficient.forSamples(controls.release[0] * controls.sampleRate);
    // A held peak or a level that stands still: the envelope approaches it without ever crossing it.
    if (holdsOneValue(in, numSamples)) {
        steadyInputEnvelopeKernel(in[0], in[0] >= value ? rise : fall, out, value, numSamples);
        return;
    }
    int done = 0;
    if (in[0] >= value)
        done = plainRise.forSlope(rise).follow(in, out, numSamples, value);
    else if (fall <= steepestLineFall)
        done = plainFall.forSlope(fall).follow(in, out, numSamples, value);
    constantEnvelopeKernel(in + done, rise, fall, out + done, value, numSamples - done);
}

void Capacitor::followShaped(const float* in, const Controls& controls, float* out, int numSamples) {
    double envelope = value;
    for (int i = 0; i < numSamples; ++i) {
        const double distance = in[i] - envelope;
        envelope += distance > riseThreshold ? attackStep(distance, controls, i) : releaseStep(distance, controls, i);
        out[i] = static_cast<float>(envelope);
    }
    value = flushed(envelope);
}

double Capacitor::attackStep(double distance, const Controls& controls, int i) {
    releasing = false;
    float seconds = controls.attack[i];
    if (controls.attackCurve)
        seconds = curved(seconds, distance, controls.attackCurve[i]);
    if (controls.attackSmoothing && distance < smoothingReach)
        seconds = static_cast<float>(curveTable.lookUp(-distance) * controls.attackSmoothing[i] + seconds);
    return distance * attackCoefficient.forSamples(seconds * controls.sampleRate);
}

double Capacitor::releaseStep(double distance, const Controls& controls, int i) {
    if (!releasing) {
        releasing = true;
        holdRamp = 0.0;
    }
    float seconds = controls.release[i];
    if (controls.releaseCurve)
        seconds = curved(seconds, -distance, controls.releaseCurve[i]);
    if (controls.hold)
        distance = heldBack(distance, controls.hold[i] * controls.sampleRate);

    // A distance that is not finite fails this test, and so never reaches the table.
    if (controls.releaseSmoothing && distance > -smoothingReach) {
        if (i % smoothingInterval == 0 || std::abs(smoothingKey - distance) > smoothingTolerance(distance)) {
            smoothingKey = static_cast<float>(distance);
            smoothingValue = static_cast<float>(curveTable.lookUp(distance));
        }
        seconds += controls.releaseSmoothing[i] * smoothingValue;
    }
    return distance * releaseCoefficient.forSamples(seconds * controls.sampleRate);
}

double Capacitor::heldBack(double distance, float holdSamples) {
    // The ramp keeps the pace that it was given at the last change of the hold time.
    if (std::abs(holdSamples - holdSamplesCache) > FLT_EPSILON && std::isfinite(distance)) {
        holdSamplesCache = holdSamples;
        holdRampStep = 1.0 / std::max(-distance * holdPerDistance * holdSamples, 1.0);
    }
    holdRamp = std::min(holdRamp + holdRampStep, 1.0);
    return distance * (holdRamp * holdRamp);
}

// The common kind of shaping. Done as in `releaseStep`, every sample would have to wait for a table look-up, a
// division and an exponential that depend on the sample before. With constant times, though, the step is a
// smooth function of the distance alone, and its tangent stays within the same tolerance for dozens of samples.
void Capacitor::followWithSmoothedRelease(const float* in, const Controls& controls, float* out, int numSamples) {
    const EnvelopeLine rise{.lowest = riseThreshold,
                            .highest = unbounded,
                            .slope = attackCoefficient.forSamples(controls.attack[0] * controls.sampleRate)};
    const EnvelopeLine::Steps& riseSteps = smoothedRise.forSlope(rise.slope);
    EnvelopeLine fall;
    double y = value;
    for (int i = 0; i < numSamples;) {
        const double distance = in[i] - y;
        const bool rising = distance > riseThreshold;
        if (!rising && !fall.covers(distance))
            fall = releaseTangent(distance, controls);

        int done = 0;
        if (rising)
            done = riseSteps.follow(in + i, out + i, numSamples - i, y);
        else if (fall.slope <= steepestLineFall)
            done = fall.follow(in + i, out + i, numSamples - i, y);
        i += done;
        if (done > 0)
            continue;

        // The line ends within the next group, or the block does.
        for (const int end = std::min(i + simd::lanes, numSamples); i < end; ++i) {
            const double x = in[i];
            if (x - y > riseThreshold) {
                y = y * (1.0 - rise.slope) + x * rise.slope;
            } else {
                if (!fall.covers(x - y))
                    fall = releaseTangent(x - y, controls);
                y = y * (1.0 - fall.slope) + (x * fall.slope + fall.offset);
            }
            out[i] = static_cast<float>(y);
        }
    }
    value = flushed(y);
    releasing = in[numSamples - 1] - y <= riseThreshold;
    holdRamp = 0.0;
}

EnvelopeLine Capacitor::releaseTangent(double distance, const Controls& controls) const {
    const float plainSamples = controls.release[0] * controls.sampleRate;
    if (!(distance > -smoothingReach))
        return {-unbounded, -smoothingReach, 0.0, coefficientFor(plainSamples)};

    // The step is d c, with c = 1 - 10^(-1 / s) and s = plain + added. The added samples are their own derivative.
    const double addedSamples = curveTable.lookUp(distance) * controls.releaseSmoothing[0] * controls.sampleRate;
    const double samples = plainSamples + addedSamples;
    const double coefficient = coefficientFor(samples);
    const double derivative = (coefficient - 1.0) * (std::numbers::ln10 * addedSamples / (samples * samples));

    // At h from where it touches, the tangent is off by at most h^2 (1 / |d| + 1 / 2) of the step.
    const double reach = std::sqrt(smoothingTolerance(distance) * distance / (distance * 0.5 - 1.0));
    return {.lowest = std::max(distance - reach, -smoothingReach),
            .highest = distance + reach,
            .offset = -derivative * distance * distance,
            .slope = coefficient + derivative * distance};
}
