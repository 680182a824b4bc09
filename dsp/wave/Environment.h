#pragma once

#include "core/object/NotifyEvent.h"
#include "dsp/wave/AlignedBuffer.h"
#include "dsp/wave/Block.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace wave {

class Producer;
class SubEnvironment;

enum class ProcessMode {
    compute,     ///< Run the outputs and advance the position.
    advanceOnly, ///< Let the time pass without computing anything.
};

/// The context of an audio graph: it numbers the blocks, keeps position and sample rate, runs the nodes
/// registered as outputs and resets the nodes that ask for it. Audio thread only; it takes no locks.
///
///     environment.nextBlock();
///     const wave::Block result = lastNode.pullBlock(n);
///     environment.process(n);
class Environment {
public:
    static constexpr float defaultSampleRate = 44100.0f;

    explicit Environment(int maxBlockSize);
    Environment(const Environment&) = delete;
    Environment& operator=(const Environment&) = delete;
    virtual ~Environment();

    /// Fired with this environment after a change of rate has reset its nodes.
    NotifyEvent sampleRateChanged;

    /// Makes every producer stale, here and in the sub-environments.
    void nextBlock();

    /// Runs the outputs, then the sub-environments, and moves the position to the end of the block.
    /// `numSamples` counts at the rate of the outermost environment.
    virtual void process(int numSamples, ProcessMode mode = ProcessMode::compute);

    /// A new rate resets the graph, which may allocate. A rate that is not finite and positive is ignored.
    void setSampleRate(float rate);

    /// Marks a discontinuity and resets the registered nodes, here and in the sub-environments.
    void reset();

    /// Running ramps end, and values set before the next block jump.
    void markDiscontinuity();

    /// Has `producer` reset with this environment. Registering twice is harmless. Never allocates.
    void addResettable(Producer& producer);

    int maxBlockSize() const { return silentBuffer_.size(); }
    float sampleRate() const { return sampleRate_; }
    std::uint32_t blockSerial() const { return blockSerial_; }
    /// The serial of the block that ended at `position`: the current one once `process` has run for it.
    std::uint32_t lastEndedBlock() const { return processedSerial == blockSerial_ ? blockSerial_ : blockSerial_ - 1; }
    /// Whether the block that ended at `position` was computed, rather than only let pass.
    bool computedLastBlock() const { return computedSerial == lastEndedBlock(); }

    /// Has every node that rests or relays compute again; see `Producer::rest`.
    void endShortcuts() { ++shortcutEra_; }
    std::uint64_t shortcutEra() const { return shortcutEra_; }

    /// By how much the rate can still rise on the audio thread, where nothing may be allocated. Nodes whose
    /// memory grows with the rate reserve for `sampleRate() * rateHeadroom()`.
    virtual int rateHeadroom() const { return 1; }

    /// Sample positions: the start of the current block, the last reset and the last discontinuity.
    std::int64_t position() const { return position_; }
    std::int64_t resetPosition() const { return resetPosition_; }
    std::int64_t discontinuityMark() const { return discontinuityMark_; }

    /// The zeros that stand for every missing signal.
    const AlignedFloatBuffer& silentBuffer() const { return silentBuffer_; }
    const Block& silence() const { return silence_; }

    /// One block of working memory for all nodes. Its content does not survive a pull.
    float* scratch() { return scratchBuffer.data(); }

private:
    friend class BlockStorage;
    friend class Producer;
    friend class SubEnvironment;

    /// The blocks of `BlockStorage` come in chunks of this many, so that the blocks that are written lie close
    /// together and the rest take no physical memory.
    static constexpr int blocksPerChunk = 64;

    /// Room for one block at `maxBlockSize`, not zeroed. Allocates when no spare block is left.
    float* takeBlock();
    /// Never allocates.
    void giveBackBlock(float* block) { spareBlocks.push_back(block); }

    /// Makes room for one more producer in both lists, so that registering never allocates.
    void addProducer();
    void insertOutput(Producer& producer, int order);
    void removeOutput(Producer& producer, int order);
    void addSubEnvironment(SubEnvironment& child);
    void runOutputs(int numSamples);

    std::uint64_t shortcutEra_ = 1;
    std::uint32_t blockSerial_ = 0;
    std::uint32_t processedSerial = 0;
    std::uint32_t computedSerial = 0;
    float sampleRate_ = defaultSampleRate;
    std::int64_t position_ = 0;
    std::int64_t discontinuityMark_ = 0;
    std::int64_t resetPosition_ = 0;
    std::size_t producerCount = 0;
    std::ptrdiff_t orderZeroCount = 0;
    std::vector<Producer*> outputs;
    std::vector<Producer*> resettables;
    std::vector<SubEnvironment*> subEnvironments;
    AlignedFloatBuffer silentBuffer_;
    Block silence_;
    AlignedFloatBuffer scratchBuffer;
    std::vector<AlignedFloatBuffer> blockChunks;
    std::vector<float*> spareBlocks; ///< Room for every block of every chunk.
};

} // namespace wave
