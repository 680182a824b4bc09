#include "dsp/mixing/Mixer.h"

#include "dsp/kernels/Float4.h"
#include "dsp/mixing/BlockSum.h"

#include <algorithm>

using simd::Float4;

namespace {

constexpr std::size_t mostFastPathInputs = 16;
constexpr float smallestDivisor = 1e-9f;

bool startsFromMagnitude(Mixer::Operation operation) {
    using enum Mixer::Operation;
    return operation == maxMagnitude || operation == clampedRatio || operation == divide || operation == divideHold;
}

/// Calls `fold` with a gain for each group of four samples. All samples of a constant block are the same, so its
/// first one stands for the rest, and the block itself stays unread: a gain at rest was often computed long ago and
/// has left the cache.
template <typename Fold>
void withGain(const wave::Block& gain, Fold fold) {
    if (gain.isConstant) {
        const Float4 constant = gain[0];
        fold([constant](int /*index*/) { return constant; });
    } else {
        fold([samples = gain.samples](int index) { return simd::load(samples + index); });
    }
}

} // namespace

Mixer::Input::Input(Mixer& mixer)
    : FloatParameterBus(mixer.environment(), 1.0f, mixer.inputGainMinimum, mixer.inputGainMaximum), mixer(mixer) {}

void Mixer::Input::setSignal(wave::Producer* producer) {
    signal_ = producer;
    mixer.updateFastPath();
}

Mixer::Mixer(wave::Environment& environment, int inputCount) : Source(environment) {
    numInputs = inputCount;
}

Mixer::~Mixer() = default;

void Mixer::setInputGainRange(float minimum, float maximum) {
    inputGainMinimum = minimum;
    inputGainMaximum = maximum;
}

void Mixer::propertyChanged(AbstractProperty& property) {
    if (&property == &numInputs) {
        inputs.resize(static_cast<std::size_t>(std::max(numInputs.get(), 0)));
        for (auto& each : inputs)
            if (!each)
                each = std::make_unique<Input>(*this);
    }
    updateFastPath();
}

void Mixer::updateFastPath() {
    environment().endShortcuts(); // The mixer may relay what it no longer reads.
    fastPath = operation == Operation::add && inputs.size() <= mostFastPathInputs &&
               std::ranges::all_of(inputs, [](const auto& each) { return each->signal() != nullptr; });
    pairPath = !fastPath && inputs.size() == 2 && inputs[0]->signal() && inputs[1]->signal();
}

void Mixer::produce(float* out, int numSamples, wave::Trigger /*trigger*/) {
    if (fastPath)
        sumAudibleInputs(out, numSamples);
    else if (pairPath)
        foldPair(out, numSamples);
    else
        foldInputs(out, numSamples);
}

void Mixer::sumAudibleInputs(float* out, int numSamples) {
    BlockSum sum{out, numSamples};
    wave::Producer* atUnity = nullptr;
    wave::Block atUnityBlock;
    int numHeard = 0;
    bool gainsRest = true;
    for (const auto& each : inputs) {
        const wave::Block& gain = each->pull(numSamples);
        // A gain that moves is heard and not at 1, so the mixer cannot relay; the walk to its source is then spared.
        gainsRest = gainsRest && gain.isConstant && each->source->restsUnheard(environment(), numSamples);
        if (gain.isConstantAt(0.0f))
            continue;
        const wave::Block& signal = each->signal()->pullBlock(numSamples);
        sum.add(signal, gain);
        ++numHeard;
        if (gain.isConstantAt(1.0f)) {
            atUnity = each->signal();
            atUnityBlock = signal;
        }
    }

    // Gains that rest cannot change without ending the shortcuts, so the mixer is then no more than a connection.
    if (numHeard == 1 && atUnity && gainsRest) {
        deliver(atUnityBlock);
        relay(*atUnity);
        return;
    }
    deliver(sum.result(environment().silence()).samples);
}

void Mixer::foldInputs(float* out, int numSamples) {
    const float* running = nullptr;
    for (const auto& each : inputs) {
        if (!each->signal())
            continue;
        const wave::Block& signal = each->signal()->pullBlock(numSamples);
        const wave::Block& gain = each->pull(numSamples);
        if (running) {
            foldLater(running, signal.samples, gain, out, numSamples);
            running = out;
        } else {
            running = foldFirst(signal, gain, out, numSamples);
        }
    }
    deliver(running ? running : environment().silence().samples);
}

// As `foldInputs`, in the same order.
void Mixer::foldPair(float* out, int numSamples) {
    const Input& first = *inputs[0];
    const Input& second = *inputs[1];
    const wave::Block& firstSignal = first.signal()->pullBlock(numSamples);
    // A new signal or operation ends the shortcuts; a gain's source may be re-pointed without.
    const bool checked = pairRest.era == environment().shortcutEra() && numSamples <= pairRest.length;
    if (checked && !pairRest.rests) {
        const float* running = foldFirst(firstSignal, first.pull(numSamples), out, numSamples);
        const wave::Block& secondSignal = second.signal()->pullBlock(numSamples);
        foldLater(running, secondSignal.samples, second.pull(numSamples), out, numSamples);
    } else {
        if (!checked || pairRest.firstGainSource != first.source || pairRest.secondGainSource != second.source)
            pullRestOfPair(numSamples);
        const float* running = foldFirst(firstSignal, pairRest.firstGain, out, numSamples);
        foldLater(running, pairRest.second.samples, pairRest.secondGain, out, numSamples);
    }
    deliver(out);
}

void Mixer::pullRestOfPair(int numSamples) {
    Input& first = *inputs[0];
    Input& second = *inputs[1];
    first.ownSource.countAsHeardWith(nullptr);
    second.ownSource.countAsHeardWith(nullptr);
    pairRest.firstGain = first.pull(numSamples);
    pairRest.second = second.signal()->pullBlock(numSamples);
    pairRest.secondGain = second.pull(numSamples);
    pairRest.firstGainSource = first.source;
    pairRest.secondGainSource = second.source;
    pairRest.length = numSamples;

    // A gain of the input's own changes only by ending the shortcuts, and it rests while it is constant. Nothing but
    // this mixer reads it, so while it is not pulled it is heard whenever the mixer runs.
    const auto restsHeard = [&](Input& input, const wave::Block& gain) {
        return (input.source == &input.ownSource && gain.isConstant) ||
               input.source->restsUnheard(environment(), numSamples);
    };
    const bool rests = restsHeard(first, pairRest.firstGain) &&
                       second.signal()->restsUnheard(environment(), numSamples) &&
                       restsHeard(second, pairRest.secondGain);
    // What does not rest now is not asked again until the shortcuts end.
    pairRest.era = environment().shortcutEra();
    pairRest.rests = rests;
    for (Input* input : {&first, &second}) {
        if (rests && input->source == &input->ownSource)
            input->ownSource.countAsHeardWith(this);
    }
}

// Inline, here and in `foldLater`, since a short block's fold of a pair costs little more than the calls.
inline const float* Mixer::foldFirst(const wave::Block& signal, const wave::Block& gain, float* out,
                                     int numSamples) const {
    if (startsFromMagnitude(operation)) {
        withGain(gain, [&](auto gainAt) {
            for (int i = 0; i < numSamples; i += simd::lanes)
                simd::store(out + i, abs(simd::load(signal.samples + i)) * gainAt(i));
        });
        return out;
    }
    if (gain.isConstantAt(1.0f))
        return signal.samples;
    if (gain.isConstant)
        vectorScale(signal.samples, gain[0], out, numSamples);
    else
        vectorMultiply(signal.samples, gain.samples, out, numSamples);
    return out;
}

inline void Mixer::foldLater(const float* running, const float* signal, const wave::Block& gain, float* out,
                             int numSamples) {
    const auto fold = [&](auto function) {
        withGain(gain, [&](auto gainAt) {
#pragma GCC unroll 2
            for (int i = 0; i < numSamples; i += simd::lanes)
                simd::store(out + i, function(simd::load(running + i), simd::load(signal + i), gainAt(i)));
        });
    };
    switch (operation) {
    case Operation::add:
        return fold([](Float4 y, Float4 x, Float4 g) { return x * g + y; });
    case Operation::subtract:
        return fold([](Float4 y, Float4 x, Float4 g) { return y - x * g; });
    case Operation::maxMagnitude:
        return fold([](Float4 y, Float4 x, Float4 g) { return max(abs(x) * g, y); });
    case Operation::multiply:
        return fold([](Float4 y, Float4 x, Float4 g) { return y * x * g; });
    case Operation::clampedRatio:
        return fold([](Float4 y, Float4 x, Float4 g) {
            const Float4 divisor = abs(x * g);
            return clamp(y / divisor, 0.0f, 1.0f) & (divisor > 0.0f);
        });
    case Operation::divide:
        return fold(
            [](Float4 y, Float4 x, Float4 g) { return max(y, smallestDivisor) / max(abs(x * g), smallestDivisor); });
    case Operation::divideHold:
        return divideAndHold(running, signal, gain, out, numSamples);
    case Operation::maximum:
        return fold([](Float4 y, Float4 x, Float4 g) { return max(x * g, y); });
    case Operation::minimum:
        return fold([](Float4 y, Float4 x, Float4 g) { return min(x * g, y); });
    }
}

void Mixer::divideAndHold(const float* running, const float* signal, const wave::Block& gain, float* out,
                          int numSamples) {
    Float4 held = heldQuotient;
    const auto quotient = [&held](Float4 y, Float4 x, Float4 g) {
        const Float4 divisor = abs(x * g);
        held = select(divisor > smallestDivisor, y / divisor, held);
        return held;
    };
    withGain(gain, [&](auto gainAt) {
        for (int i = 0; i < numSamples; i += simd::lanes)
            simd::store(out + i, quotient(simd::load(running + i), simd::load(signal + i), gainAt(i)));
    });
    heldQuotient = std::isfinite(held.first()) ? held.first() : 1.0f;
}
