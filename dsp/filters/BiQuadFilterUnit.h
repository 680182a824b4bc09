#pragma once

#include "dsp/filters/BiquadCascade.h"
#include "dsp/filters/ParallelFilterUnit.h"

#include <array>
#include <optional>
#include <vector>

/// The unit of a `GenericFilter`: one, two or four equal second-order sections in double precision.
///
/// Each section is 3 dB down at the cut-off, so the 48 dB slope is 12 dB down there. The cut-off
/// stays between 1 Hz and 0.49 of the rate. A design is kept for as long as its controls hold.
/// Allocates only at construction.
///
/// The file's name keeps it apart from `BiquadFilter` on file systems that ignore case.
class BiQuadFilter : public GenericFilter::ParallelFilterUnit {
public:
    explicit BiQuadFilter(wave::Environment& environment);

    [[nodiscard]] bool supportsResponse(GenericFilter::Response candidate) const override;
    [[nodiscard]] bool supportsSlope(GenericFilter::Slope candidate) const override;
    void reset() override;

protected:
    void updateSlope() override;
    void setLaneCoefficients(int lane, int segment, float log2Hz, float resonance) override;
    void process(const float* in, float* out) override;
    void processLanes(std::span<const ActiveLane> active) override;

private:
    static constexpr std::size_t maxSections = 4;

    /// Everything a design depends on.
    struct Tuning {
        GenericFilter::Response response;
        float log2Hz;
        float resonance;
        float sampleRate;

        bool operator==(const Tuning&) const = default;
    };

    struct LaneState {
        BiquadCascade cascade;
        std::vector<BiquadCoefficients> segments;
        std::optional<Tuning> lastTuning;
        BiquadCoefficients lastDesign;
        std::array<BiquadCoefficients, maxSections> sections; ///< Of the segment being played.
    };

    [[nodiscard]] static BiquadCoefficients design(const Tuning& tuning);

    /// The stretch of `lane` that the segment starting at sample `start` covers.
    [[nodiscard]] BiquadCascade::Lane stretchOf(const ActiveLane& lane, std::size_t segment, int start);

    std::array<LaneState, laneCount> states;
    std::size_t sectionCount = 1;
};
