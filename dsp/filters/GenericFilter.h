#pragma once

#include "core/object/Property.h"
#include "dsp/smoothing/FloatParameterBus.h"
#include "dsp/wave/BlockContinuity.h"
#include "dsp/wave/Filter.h"

/// A low-, high- or band-pass with a wet amount. The node holds the controls and the mix; the
/// filtering is done by a unit, which belongs to the node's owner.
///
///     BiQuadFilter unit{environment};
///     GenericFilter filter{environment};
///     filter.unit = &unit;
///     filter.frequency.assign(std::log2(1000.0f));
///
/// With the mix at 0 it hands its input on by pointer and the unit rests. Its own unit starts afresh when the mix rises
/// again, and after a block in which nobody pulled the node. It resets the unit with its environment, and allocates
/// only at construction.
class GenericFilter : public wave::Filter {
public:
    enum class Response { lowPass, highPass, bandPass };

    /// In dB per octave.
    enum class Slope { db6, db12, db24, db48 };

    class FilterUnit;
    class ParallelFilterUnit;

    /// What a unit is tuned by during one block.
    struct Controls {
        const float* log2Hz = nullptr;
        const float* resonance = nullptr;
        const float* modulation = nullptr; ///< Multiplies the resonance; may be null.
        bool isConstant = true;

        [[nodiscard]] float resonanceAt(int index) const {
            return modulation != nullptr ? resonance[index] * modulation[index] : resonance[index];
        }

        /// How many samples from `start` on one design can serve, at least 1.
        [[nodiscard]] int segmentLength(int start, int numSamples) const;
    };

    explicit GenericFilter(wave::Environment& environment);
    ~GenericFilter() override;

    FloatParameterBus frequency; ///< log2 of Hz, 0 to 20; starts wide open.
    FloatParameterBus mix;       ///< 0 is dry, 1 (at first) is filtered.
    FloatParameterBus resonance; ///< 0 (at first) is a Butterworth section, 1 nearly rings.
    Property<Response> response{Response::lowPass};
    Property<Slope> slope{Slope::db12};

    /// While enabled and set, this signal multiplies the resonance.
    Property<bool> resonanceModulationEnabled{false};
    wave::Producer* resonanceModulation = nullptr;

    /// Not used while the node is a lane of a `ParallelFilterUnit`. Without either, the input passes.
    FilterUnit* unit = nullptr;

    void reset() override;

protected:
    void process(const wave::Block& in, float* out, int numSamples, wave::Trigger trigger) override;

private:
    /// Pulls the controls. False if the mix rests at 0, so that there is nothing to filter.
    bool prepareInputs(int numSamples);
    void configure(FilterUnit& target) const;

    /// Blends `in` into the `filtered` samples, in place, and returns the node's output.
    [[nodiscard]] wave::Block applyMix(const wave::Block& in, float* filtered, int numSamples) const;

    ParallelFilterUnit* sharedUnit = nullptr;
    Controls controls;
    wave::Block mixBlock;
    bool unitRested = false; ///< Whether the mix rested at 0 since the unit last ran.
    wave::BlockContinuity continuity;
};
