/*
 * Drives the blocks of a graph and of its nested sub-environments. `nextBlock` raises the serial
 * that marks results as stale; `process` then runs the outputs in list order, then the children,
 * and moves the position last. Resets and rate changes go down the same tree without moving the
 * position. Nodes also borrow their blocks here, from chunks that are recycled through a list of
 * spares.
 */
#include "dsp/wave/Environment.h"

#include "dsp/wave/Producer.h"
#include "dsp/wave/SubEnvironment.h"

#include <cfloat>
#include <cmath>

namespace wave {

// `silence_` points into `silentBuffer_`, so it has to be declared after it.
Environment::Environment(int maxBlockSize)
    : silentBuffer_(maxBlockSize), silence_{silentBuffer_.data(), true}, scratchBuffer(maxBlockSize) {}

Environment::~Environment() = default;

float* Environment::takeBlock() {
    if (spareBlocks.empty()) {
        // Whole groups of eight keep every block aligned to 32 bytes.
        constexpr int alignedFloats = static_cast<int>(AlignedFloatBuffer::alignment / sizeof(float));
        // A maximum of 100 samples gives a stride of 104.
        const int stride = (maxBlockSize() + alignedFloats - 1) / alignedFloats * alignedFloats;
        AlignedFloatBuffer& chunk = blockChunks.emplace_back(blocksPerChunk * stride, Initially::unset);
        // Room for the blocks of all chunks, so that giving one back never allocates.
        spareBlocks.reserve(blockChunks.size() * blocksPerChunk);
        // Pushed from last to first, so that blocks are taken from the back in rising address
        // order.
        for (int block = blocksPerChunk - 1; block >= 0; --block)
            spareBlocks.push_back(chunk.data() + static_cast<std::ptrdiff_t>(block) * stride);
    }
    float* block = spareBlocks.back();
    spareBlocks.pop_back();
    return block;
}

void Environment::nextBlock() {
    ++blockSerial_;
    for (SubEnvironment* child : subEnvironments)
        child->nextBlock();
}

void Environment::process(int numSamples, ProcessMode mode) {
    if (mode == ProcessMode::compute) {
        runOutputs(numSamples);
        // A block that is only let pass leaves this serial behind, which is how
        // `computedLastBlock` tells the two apart.
        computedSerial = blockSerial_;
    }

    // A child's outputs may pull nodes of this environment, which must still find it at the block's start.
    for (SubEnvironment* child : subEnvironments)
        child->process(numSamples, mode);
    position_ += numSamples;
    // In block 8, `lastEndedBlock` gives 7 until here and 8 afterwards.
    processedSerial = blockSerial_;
}

// Indexed, here and in `reset`, because a node may register another while it runs.
void Environment::runOutputs(int numSamples) {
    for (std::size_t i = 0; i < outputs.size(); ++i) { // NOLINT(modernize-loop-convert)
        Producer& output = *outputs[i];
        if (output.outputOrder == Producer::captureOrder)
            output.run(numSamples, Trigger::capture);
        else if (output.isStale())
            output.run(numSamples, Trigger::output);
    }
}

void Environment::setSampleRate(float rate) {
    if (!std::isfinite(rate) || rate <= 0.0f)
        return;

    const bool changed = std::abs(rate - sampleRate_) > FLT_EPSILON;
    sampleRate_ = rate;
    // The children get their rates before the nodes here are reset; a factor of 4 at 44100 gives
    // 176400.
    for (SubEnvironment* child : subEnvironments)
        child->setSampleRate(static_cast<float>(child->factor()) * rate);
    if (changed) {
        reset();
        sampleRateChanged.fire(this);
    }
}

void Environment::reset() {
    discontinuityMark_ = position_;
    resetPosition_ = position_;
    for (std::size_t i = 0; i < resettables.size(); ++i) // NOLINT(modernize-loop-convert)
        resettables[i]->reset();
    for (SubEnvironment* child : subEnvironments)
        child->reset();
}

void Environment::markDiscontinuity() {
    // `resetPosition_` stays as it is, so delay rings keep their content.
    discontinuityMark_ = position_;
    for (SubEnvironment* child : subEnvironments)
        child->markDiscontinuity();
}

void Environment::addResettable(Producer& producer) {
    if (producer.isResettable)
        return;
    producer.isResettable = true;
    // A disabled producer is flagged but stays out of the list.
    if (producer.enabled())
        resettables.push_back(&producer);
}

void Environment::addProducer() {
    ++producerCount;
    for (auto* list : {&outputs, &resettables})
        if (list->capacity() < producerCount)
            list->reserve(2 * producerCount);
}

// Keeps captures in front, meters right behind them and the rest at the end in order of
// registration. `orderZeroCount` is the number of captures and so the index where a meter goes in:
// 2 after two captures.
void Environment::insertOutput(Producer& producer, int order) {
    if (order == Producer::captureOrder) {
        outputs.insert(outputs.begin(), &producer);
        ++orderZeroCount;
    } else if (order == Producer::meterOrder) {
        outputs.insert(outputs.begin() + orderZeroCount, &producer);
    } else {
        outputs.push_back(&producer);
    }
}

// `order` must be the one given on insertion, or the count drifts and meters land in the wrong
// place.
void Environment::removeOutput(Producer& producer, int order) {
    std::erase(outputs, &producer);
    if (order == Producer::captureOrder)
        --orderZeroCount;
}

void Environment::addSubEnvironment(SubEnvironment& child) {
    subEnvironments.push_back(&child);
}

} // namespace wave
