#pragma once

#include "core/object/Property.h"
#include "core/queue/LockFreeQueue.h"
#include "dsp/metering/AudioSource.h"
#include "dsp/wave/Producer.h"

#include <array>
#include <atomic>
#include <memory>
#include <vector>

/// Captures two sets of per-channel signals for a display, without either side ever waiting for the other.
///
/// The audio thread fills groups (256 samples of every signal) from a pool, and hands them to one reader at a
/// time through a queue; the reader gives them back through a second one. The pool holds about 85 ms at least,
/// and grows only when the host's rate rises.
class RealTimeAudioBuffer : private wave::Producer {
public:
    static constexpr int blockLength = 256;
    static constexpr int numMeasurements = 2;

    /// One set of signals as the reader sees it. The measurements share one lock count: lock both, read both,
    /// unlock both.
    class Measurement : public AudioSource, private PropertyOwner {
    public:
        Measurement(RealTimeAudioBuffer& owner, int index);

        /// Capture runs while any measurement is active. Audio thread.
        Property<bool> active{true, this};

        /// A channel without a source captures zeros. Audio thread.
        void setSource(int channel, wave::Producer* source) { sources[static_cast<std::size_t>(channel)] = source; }

        void lock() override;
        void unlock() override;
        int blockLength() const override { return RealTimeAudioBuffer::blockLength; }
        const float* data(int block, int channel) const override;
        int numBlocks() const override { return static_cast<int>(owner.visibleGroups.size()); }
        int numChannels() const override { return owner.numChannels; }

    private:
        friend class RealTimeAudioBuffer;

        void propertyChanged(AbstractProperty& property) override;

        RealTimeAudioBuffer& owner;
        int index;
        std::vector<wave::Producer*> sources;
    };

    RealTimeAudioBuffer(wave::Environment& environment, int numChannels);
    ~RealTimeAudioBuffer() override;

    /// When the pool runs dry: stop, and have the reader discard the stale backlog; or overwrite the oldest group.
    Property<bool> stopWhenFull{true};

    Measurement& measurement(int index) const { return *measurements[static_cast<std::size_t>(index)]; }

private:
    static constexpr int groupsPer96kHz = 32;
    static constexpr int mostGroups = 8 * groupsPer96kHz;
    static constexpr int noGroup = -1;

    void produce(float* out, int numSamples, wave::Trigger trigger) override;
    void reset() override;
    void allocateBlocks();
    bool takeGroup();
    void collectFilledBlocks();
    void releaseVisibleBlocks();
    float* samplesOf(int group, int signal);

    const int numChannels;
    std::array<std::unique_ptr<Measurement>, numMeasurements> measurements;

    /// A group belongs to whoever took its number from a queue.
    std::array<AlignedFloatBuffer, mostGroups> groups;
    BlockIndexQueue freeGroups;
    BlockIndexQueue filledGroups;
    std::atomic<bool> discarding{false}; ///< Set by the audio thread, cleared by the reader.

    // The audio thread's.
    std::vector<const float*> sourcePointers;
    int numGroups = 0;
    int currentGroup = noGroup;
    int fillPosition = 0;

    // The reader's.
    std::vector<int> visibleGroups;
    int lockCount = 0;
};
