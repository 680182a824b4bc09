#pragma once

#include "dsp/smoothing/FloatParameterBus.h"

#include <array>
#include <cstddef>
#include <cstdint>

/// Pulls a node's control buses together, and tells it when their blocks are those of the last pull: every bus
/// still reads the node that it read then, and each of those rests (see `wave::Producer::rest`). What the owner made
/// of the blocks then still holds, so a node whose controls stand still need not look at them again.
///
///     BusGroup<2> controls{environment, {&attack, &release}};
///     if (!controls.pullUnchanged(numSamples))
///         coefficients = computeCoefficients(controls[0], controls[1]);
///
/// A check costs a comparison for each bus. Never allocates.
template <std::size_t count>
class BusGroup {
public:
    /// The buses are borrowed, and are read in this order.
    BusGroup(const wave::Environment& environment, const std::array<const FloatParameterBus*, count>& buses)
        : environment(environment), buses(buses) {}

    /// Pulls every bus unless their blocks cannot have changed since the last pull.
    bool pullUnchanged(int numSamples) {
        if (isUnchanged(numSamples))
            return true;
        pullAll(numSamples);
        return false;
    }

    /// The block of a bus, as last pulled.
    const wave::Block& operator[](std::size_t index) const { return blocks[index]; }

private:
    static constexpr std::uint64_t noEra = 0;

    // Out of line, so that the check alone goes into the owner's code.
    [[gnu::noinline]] void pullAll(int numSamples) {
        bool allRest = true;
        for (std::size_t i = 0; i < count; ++i) {
            blocks[i] = buses[i]->pull(numSamples);
            sources[i] = buses[i]->source;
            allRest = allRest && sources[i]->restsUnheard(environment, numSamples);
        }
        restingEra = allRest ? environment.shortcutEra() : noEra;
        restingLength = numSamples;
    }

    bool isUnchanged(int numSamples) const {
        if (restingEra != environment.shortcutEra() || numSamples > restingLength)
            return false;
        for (std::size_t i = 0; i < count; ++i) {
            if (buses[i]->source != sources[i])
                return false;
        }
        return true;
    }

    const wave::Environment& environment;
    std::array<const FloatParameterBus*, count> buses;
    std::array<const wave::Producer*, count> sources{};
    std::array<wave::Block, count> blocks{};
    std::uint64_t restingEra = noEra; ///< The environment's era while every source rests; no era is 0.
    int restingLength = 0;
};
