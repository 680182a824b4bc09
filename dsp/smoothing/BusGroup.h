#pragma once

#include "dsp/smoothing/FloatParameterBus.h"

#include <array>
#include <bit>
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
/// While all rest, a check costs a comparison for each bus. While some move, only those are pulled again: a resting
/// bus keeps its block. Never allocates.
template <std::size_t count>
class BusGroup {
public:
    /// The buses are borrowed, and are read in this order.
    BusGroup(const wave::Environment& environment, const std::array<const FloatParameterBus*, count>& buses)
        : environment(environment), buses(buses) {}

    /// Pulls every bus whose block may have changed since the last pull, and tells whether there was none.
    bool pullUnchanged(int numSamples) {
        if (restingEra == environment.shortcutEra() && numSamples <= restingLength && sourcesUnchanged())
            return true;
        pullMoving(numSamples);
        return false;
    }

    /// The block of a bus, as last pulled.
    const wave::Block& operator[](std::size_t index) const { return blocks[index]; }

private:
    static_assert(count <= 32, "one bit for each bus");
    static constexpr std::uint64_t noEra = 0;

    bool sourcesUnchanged() const {
        for (std::size_t i = 0; i < count; ++i) {
            if (buses[i]->source != sources[i])
                return false;
        }
        return true;
    }

    // Out of line, so that the check alone goes into the owner's code.
    [[gnu::noinline]] void pullMoving(int numSamples) {
        // Read before pulling: a pull that ends the shortcuts leaves the next block to pull everything again.
        const std::uint64_t era = environment.shortcutEra();
        if (era == pulledEra && numSamples <= restingLength && sourcesUnchanged()) {
            for (std::uint32_t bits = moving; bits != 0; bits &= bits - 1)
                pull(static_cast<std::size_t>(std::countr_zero(bits)), numSamples);
            // Unless one of them ended the shortcuts, which may wake the others within this block.
            if (environment.shortcutEra() == era) {
                // A bus that has just come to rest hands on no more than this pull asked of it.
                restingLength = numSamples;
                restingEra = moving == 0 ? pulledEra : noEra;
                return;
            }
        }
        for (std::size_t i = 0; i < count; ++i)
            pull(i, numSamples);
        pulledEra = era;
        restingLength = numSamples;
        restingEra = moving == 0 ? pulledEra : noEra;
    }

    void pull(std::size_t index, int numSamples) {
        blocks[index] = buses[index]->pull(numSamples);
        sources[index] = buses[index]->source;
        const std::uint32_t bit = 1u << index;
        moving = sources[index]->restsUnheard(environment, numSamples) ? moving & ~bit : moving | bit;
    }

    const wave::Environment& environment;
    std::array<const FloatParameterBus*, count> buses;
    std::array<const wave::Producer*, count> sources{};
    std::array<wave::Block, count> blocks{};
    std::uint32_t moving = 0;         ///< A bit for each bus whose source did not rest when it was last pulled.
    std::uint64_t pulledEra = noEra;  ///< The environment's era when every bus was last pulled; no era is 0.
    std::uint64_t restingEra = noEra; ///< The same while no bus moves.
    int restingLength = 0;            ///< The resting sources hand on their blocks to pulls up to this length.
};
