#pragma once

#include "dsp/filters/FilterUnit.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>

/// A unit that can also serve up to four filters in one pass, each in a lane of its own.
///
/// The filter pulled first in a block runs all lanes, with its response and slope. So none of the
/// sharing filters may feed another.
class GenericFilter::ParallelFilterUnit : public FilterUnit {
public:
    static constexpr int laneCount = 4;

    explicit ParallelFilterUnit(wave::Environment& environment);
    ~ParallelFilterUnit() override;

    /// Gives `filter` a lane, which allocates. False if all are taken or the filter already has one.
    [[nodiscard]] bool addListener(GenericFilter& filter);
    void removeListener(GenericFilter& filter);

    /// The output of the lane of `filter`, after running all lanes if that is still to do in this block.
    [[nodiscard]] wave::Block pullLane(const GenericFilter& filter, int numSamples);

protected:
    /// A lane with something to filter in this block.
    struct ActiveLane {
        int index = 0;
        const float* in = nullptr;
        float* out = nullptr;
    };

    virtual void setLaneCoefficients(int lane, int segment, float log2Hz, float resonance) = 0;
    virtual void processLanes(std::span<const ActiveLane> active) = 0;

    /// A filter that has the unit to itself uses lane 0.
    void setSegmentCoefficients(int segment, float log2Hz, float resonance) override;

private:
    struct Lane {
        GenericFilter* filter = nullptr;
        AlignedFloatBuffer buffer;
        wave::Block block; ///< The lane's input, and after the pass its output.
    };

    /// Pulls a lane's input and controls. Empty for a lane without a filter, or whose mix rests at 0.
    [[nodiscard]] std::optional<ActiveLane> gatherLane(int index, int numSamples);
    void runLanes(int numSamples);
    void designLanes(std::span<const ActiveLane> active, int numSamples);

    std::array<Lane, laneCount> lanes;
    std::optional<std::uint32_t> lastSerial;
};
