/*
 * Group numbers circulate between the audio thread and the reader through two queues. `produce`
 * copies the sources of both measurements into the current group and queues it once it is full.
 * The reader's first `lock` gathers the queued numbers for `data`, and its last `unlock` sends
 * them back to be refilled. If the pool runs dry while `stopWhenFull` is set, capture pauses until
 * the reader next collects.
 */
#include "dsp/metering/RealTimeAudioBuffer.h"

#include <algorithm>
#include <cmath>
#include <utility>

RealTimeAudioBuffer::Measurement::Measurement(RealTimeAudioBuffer& owner, int index)
    : owner(owner), index(index), sources(static_cast<std::size_t>(owner.numChannels)) {}

void RealTimeAudioBuffer::Measurement::lock() {
    // Only the first of nested locks collects, so locking the second measurement (1 to 2) leaves
    // the visible groups unchanged.
    if (owner.lockCount++ == 0)
        owner.collectFilledBlocks();
}

void RealTimeAudioBuffer::Measurement::unlock() {
    // From here on the audio thread may refill these groups, so pointers from `data` end with the
    // last unlock.
    if (--owner.lockCount == 0)
        owner.releaseVisibleBlocks();
}

const float* RealTimeAudioBuffer::Measurement::data(int block, int channel) const {
    if (block < 0 || block >= numBlocks() || channel < 0 || channel >= numChannels())
        return nullptr;
    return owner.samplesOf(owner.visibleGroups[static_cast<std::size_t>(block)], index * numChannels() + channel);
}

void RealTimeAudioBuffer::Measurement::propertyChanged(AbstractProperty& /*property*/) {
    // One active measurement keeps the node running, and `produce` then captures the sources of
    // the inactive one too.
    owner.setEnabled(std::ranges::any_of(owner.measurements, [](const auto& each) { return each->active.get(); }));
}

RealTimeAudioBuffer::RealTimeAudioBuffer(wave::Environment& environment, int numChannels)
    : Producer(environment, wave::OwnBuffer::no),
      numChannels(numChannels), measurements{std::make_unique<Measurement>(*this, 0),
                                             std::make_unique<Measurement>(*this, 1)},
      sourcePointers(static_cast<std::size_t>(numMeasurements * numChannels)) {
    visibleGroups.reserve(mostGroups);
    allocateBlocks();
    environment.addResettable(*this);
    setOutput();
}

RealTimeAudioBuffer::~RealTimeAudioBuffer() = default;

void RealTimeAudioBuffer::allocateBlocks() {
    const float wanted = environment().sampleRate() / 96000.0f * groupsPer96kHz;
    // At 192000 Hz this gives 64 groups, so a pool of 32 grows by 32; a lower rate leaves it as it
    // is.
    const auto count = std::lround(std::clamp<float>(wanted, groupsPer96kHz, mostGroups));
    for (; numGroups < count; ++numGroups) {
        groups[static_cast<std::size_t>(numGroups)].resize(numMeasurements * numChannels * blockLength);
        freeGroups.tryPush(numGroups);
    }
}

float* RealTimeAudioBuffer::samplesOf(int group, int signal) {
    return groups[static_cast<std::size_t>(group)].data() + signal * blockLength;
}

void RealTimeAudioBuffer::produce(float* /*out*/, int numSamples, wave::Trigger /*trigger*/) {
    if (discarding.load(std::memory_order_acquire))
        return;

    // The order must match the index in `data`: with two channels, signal 3 is channel 1 of the
    // second measurement.
    auto pointer = sourcePointers.begin();
    for (const auto& each : measurements)
        for (wave::Producer* source : each->sources)
            *pointer++ = pullOrSilence(source, environment(), numSamples).samples;

    for (int written = 0; written < numSamples;) {
        if (currentGroup == noGroup && !takeGroup())
            return;
        // A block of 600 samples that arrives at position 100 is split into runs of 156, 256 and
        // 188.
        const int run = std::min(blockLength - fillPosition, numSamples - written);
        for (int signal = 0; const float* samples : sourcePointers)
            std::copy_n(samples + written, run, samplesOf(currentGroup, signal++) + fillPosition);
        written += run;
        fillPosition += run;
        if (fillPosition == blockLength) {
            filledGroups.tryPush(std::exchange(currentGroup, noGroup));
            fillPosition = 0;
        }
    }
}

bool RealTimeAudioBuffer::takeGroup() {
    if (freeGroups.pop(currentGroup))
        return true;
    // With no filled group to overwrite either, this fails and the rest of the block is lost.
    if (!stopWhenFull)
        return filledGroups.pop(currentGroup);
    discarding.store(true, std::memory_order_release);
    return false;
}

void RealTimeAudioBuffer::reset() {
    for (int group = noGroup; filledGroups.pop(group);)
        freeGroups.tryPush(group);
    if (currentGroup != noGroup)
        freeGroups.tryPush(std::exchange(currentGroup, noGroup));
    fillPosition = 0;
    allocateBlocks();
}

void RealTimeAudioBuffer::collectFilledBlocks() {
    // Read once: a stop that comes during the collection belongs to the next one.
    const bool discard = discarding.load(std::memory_order_acquire);
    for (int group = noGroup; filledGroups.pop(group);)
        visibleGroups.push_back(group);
    if (discard) {
        releaseVisibleBlocks();
        // Cleared only after the groups are back in `freeGroups`, so the audio thread finds them
        // when it resumes.
        discarding.store(false, std::memory_order_release);
    }
}

void RealTimeAudioBuffer::releaseVisibleBlocks() {
    for (; !visibleGroups.empty(); visibleGroups.pop_back())
        freeGroups.tryPush(visibleGroups.back());
}
