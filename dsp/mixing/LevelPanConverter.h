#pragma once

#include "dsp/smoothing/FloatParameterBus.h"
#include "dsp/wave/MultiProducer.h"

/// Turns a gain and a balance into a left gain (output 0) and a right gain (output 1). The centre leaves both
/// at full gain, at no cost per sample; moving to one side turns the other down.
///
/// While the balance rests in the centre, without `invert`, and both buses read their own parameters, both outputs
/// relay the gain's parameter, so that a pull costs no more than a pointer until a change ends the shortcuts. The
/// balance then counts as heard whenever the gain is, as it would have been pulled with it.
class LevelPanConverter : public wave::MultiProducer, private PropertyOwner {
public:
    explicit LevelPanConverter(wave::Environment& environment);

    /// Negates both gains.
    Property<bool> invert{false, this};

    /// Linear, 0 to 100000.
    FloatParameterBus gain;

    /// -1 (left) to 1 (right).
    FloatParameterBus balance;

protected:
    void processOutputs(std::span<float* const> out, int numSamples, wave::Trigger trigger) override;

private:
    void propertyChanged(AbstractProperty& property) override;
};
