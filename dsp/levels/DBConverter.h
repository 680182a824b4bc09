#pragma once

#include "core/object/Property.h"
#include "dsp/wave/Filter.h"

/// Converts a control signal between amplitude and decibels. A constant input is converted once per
/// block and gives a constant output.
class DBConverter : public wave::Filter {
public:
    /// In the gain-computer ("Gc") forms the amplitude is the fraction of a signal to remove and the decibels
    /// are a reduction: 0.5 is 6.02 dB.
    enum class Conversion { amplToDb, dbToAmpl, amplGcToDb, dbToAmplGc };

    explicit DBConverter(wave::Environment& environment, Conversion initial = Conversion::amplToDb)
        : Filter(environment), conversion(initial) {}

    Property<Conversion> conversion;

protected:
    void process(const wave::Block& in, float* out, int numSamples, wave::Trigger trigger) override;
};
