#pragma once

#include "dsp/smoothing/FloatParameter.h"

#include <algorithm>
#include <vector>

/// Selects one of several signals, and switches by a linear crossfade. Once settled it hands on the selected
/// block with its constant flag and does not pull the others, so a deselected branch costs nothing.
class Router : public wave::Source, public PropertyOwner {
public:
    /// Every input has gain 1 until it is connected or a property changes.
    Router(wave::Environment& environment, int numInputs);

    /// A selection outside the inputs fades to silence.
    Property<int> selection{0, this};
    Property<float> rampMs{20.0f, this};

    /// Connects an input, and sets its gain for the current selection without a fade. Null is silent.
    void setInput(int index, wave::Producer* producer);

    int numInputs() const { return static_cast<int>(inputs.size()); }

    /// No fade between inputs is under way, as of the block last rendered.
    [[nodiscard]] bool isSettled() const {
        return std::ranges::none_of(inputs, [](const Input& input) { return input.gain.isRamping(); });
    }

    /// Ends a fade under way, as if it had run its course: the next block hands on the selected input alone.
    void finishFade();

    void propertyChanged(AbstractProperty& property) override;

protected:
    void produce(float* out, int numSamples, wave::Trigger trigger) override;

private:
    struct Input {
        FloatParameter gain;
        wave::Producer* source = nullptr;
    };

    void applySelection(int index, float fadeMs);

    std::vector<Input> inputs;
};
