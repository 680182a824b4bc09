/*
 * Runs up to four filters in one pass per block. The first to pull in a block starts it: inputs
 * and controls are gathered, common segments designed, the active lanes filtered together and each
 * mixed with its own input. Later pulls in that block fetch the stored result. Lane and filter
 * point at each other, so whichever is destroyed first clears the other's link.
 */
#include "dsp/filters/ParallelFilterUnit.h"

#include <algorithm>

GenericFilter::ParallelFilterUnit::ParallelFilterUnit(wave::Environment& environment) : FilterUnit(environment) {}

GenericFilter::ParallelFilterUnit::~ParallelFilterUnit() {
    // A filter that outlives the unit would otherwise keep a dangling pointer.
    for (const Lane& lane : lanes) {
        if (lane.filter != nullptr)
            lane.filter->sharedUnit = nullptr;
    }
}

bool GenericFilter::ParallelFilterUnit::addListener(GenericFilter& filter) {
    const auto lane = std::ranges::find(lanes, nullptr, &Lane::filter);
    if (lane == lanes.end() || filter.sharedUnit != nullptr)
        return false;
    lane->buffer.resize(environment().maxBlockSize());
    // A filter added after this block's pass gets this silence from pullLane until the next block.
    lane->block = environment().silence();
    lane->filter = &filter;
    filter.sharedUnit = this;
    return true;
}

/// The other filters stay in their lanes, where their memories are.
void GenericFilter::ParallelFilterUnit::removeListener(GenericFilter& filter) {
    if (const auto lane = std::ranges::find(lanes, &filter, &Lane::filter); lane != lanes.end()) {
        lane->filter = nullptr;
        filter.sharedUnit = nullptr;
    }
}

wave::Block GenericFilter::ParallelFilterUnit::pullLane(const GenericFilter& filter, int numSamples) {
    // The empty optional equals no serial, so the very first pull runs the lanes too.
    if (lastSerial != environment().blockSerial()) {
        lastSerial = environment().blockSerial();
        filter.configure(*this);
        runLanes(numSamples);
    }
    return std::ranges::find(lanes, &filter, &Lane::filter)->block;
}

void GenericFilter::ParallelFilterUnit::setSegmentCoefficients(int segment, float log2Hz, float resonance) {
    setLaneCoefficients(0, segment, log2Hz, resonance);
}

auto GenericFilter::ParallelFilterUnit::gatherLane(int index, int numSamples) -> std::optional<ActiveLane> {
    Lane& lane = lanes[index];
    if (lane.filter == nullptr)
        return std::nullopt;
    // Stored before the mix is checked, so a lane resting at 0 hands on its input unfiltered.
    lane.block = lane.filter->pullInput(numSamples);
    if (!lane.filter->prepareInputs(numSamples))
        return std::nullopt;
    return ActiveLane{index, lane.block.samples, lane.buffer.data()};
}

void GenericFilter::ParallelFilterUnit::runLanes(int numSamples) {
    std::array<ActiveLane, laneCount> gathered;
    std::size_t count = 0;
    for (int index = 0; index < laneCount; ++index) {
        if (const auto lane = gatherLane(index, numSamples))
            gathered[count++] = *lane;
    }

    const std::span active{gathered.data(), count};
    designLanes(active, numSamples);
    processLanes(active);
    for (const ActiveLane& entry : active) {
        Lane& lane = lanes[entry.index];
        // Until this assignment the block is still the dry input, which the mix needs.
        lane.block = lane.filter->applyMix(lane.block, entry.out, numSamples);
    }
}

/// The lanes share their segments, so each ends as soon as one lane needs a new design.
void GenericFilter::ParallelFilterUnit::designLanes(std::span<const ActiveLane> active, int numSamples) {
    updateSlope();
    segmentLengths.clear();
    for (int start = 0; start < numSamples; start += segmentLengths.back()) {
        const int segment = static_cast<int>(segmentLengths.size());
        int length = numSamples - start;
        for (const ActiveLane& entry : active) {
            const Controls& tuning = lanes[entry.index].filter->controls;
            setLaneCoefficients(entry.index, segment, tuning.log2Hz[start], tuning.resonanceAt(start));
            // In a block of 64, a steady lane offers 64 and a slowly moving one 32, so both are
            // designed at 0 and 32.
            length = std::min(length, tuning.segmentLength(start, numSamples));
        }
        segmentLengths.push_back(length);
    }
}
