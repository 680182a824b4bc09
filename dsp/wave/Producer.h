#pragma once

#include "dsp/wave/Block.h"
#include "dsp/wave/BlockStorage.h"
#include "dsp/wave/Component.h"
#include "dsp/wave/Environment.h"

#include <cstdint>

namespace wave {

/// Whether a node writes samples of its own. One that only hands on other nodes' blocks saves the memory.
enum class OwnBuffer { no, yes };

/// Why a node is asked for its block.
enum class Trigger {
    pull,    ///< Another node reads it.
    output,  ///< The environment runs it as an output of an order other than 0.
    capture, ///< The environment runs it as an output of order 0.
};

/// A node of the audio graph. It computes a block only when it is pulled, and at most once per block.
///
/// A subclass implements `produce`: it either writes `out`, or names another block with one of the `deliver`
/// functions. Readers never write into a block they pulled.
class Producer : public Component {
public:
    /// Output orders: captures run first and in every block, then the meters, then any other order.
    static constexpr int captureOrder = 0;
    static constexpr int meterOrder = 1;

    explicit Producer(Environment& environment, OwnBuffer ownBuffer = OwnBuffer::yes);
    Producer(const Producer&) = delete;
    Producer& operator=(const Producer&) = delete;
    virtual ~Producer();

    /// The node's output for the current block, computed now if nobody has asked yet.
    const Block& pullBlock(int numSamples) {
        Producer* node = this;
        for (; node->shortcutHolds(); node = node->relayed) {
            if (node->relayed == nullptr) {
                if (numSamples > node->restingLength)
                    break;
                node->serial = node->environment().blockSerial();
                return node->current_;
            }
        }
        if (node->isStale())
            node->run(numSamples, Trigger::pull);
        return node->current_;
    }

    /// The block last computed; silence before the first.
    const Block& current() const { return isRelaying() ? relayed->current() : current_; }
    bool outputIsConstant() const { return current().isConstant; }
    bool isStale() const { return serial != environment().blockSerial(); }
    /// Whether the node was pulled, or ran, in the block that ended at the present position.
    bool wasPulledInLastBlock() const { return serial == environment().lastEndedBlock(); }

    /// Whether pulls of up to `numSamples` will hand on the current block unchanged, without being told, until
    /// `within` ends its shortcuts: a node that rests, perhaps behind relays, all in that environment.
    bool restsUnheard(const Environment& within, int numSamples) const;

    /// Returns the node to its initial state at the current rate. See `Environment::addResettable`.
    virtual void reset() {}

    /// Has the environment run this node in every block, whether or not anybody pulls it.
    void setOutput() { setOutputOrder(captureOrder); }
    void setOutputOrder(int order);

    /// A disabled node is neither run nor reset by the environment, but still computes when pulled.
    void setEnabled(bool enable);
    bool enabled() const { return enabled_; }

    /// Gives a node made with `OwnBuffer::no` its buffer after all, for owners that learn only while wiring
    /// which of many nodes will ever run. Allocates the first time.
    void allocateOwnBuffer();

protected:
    /// Computes `numSamples` samples. `out` is the own buffer (null without one); unless the node says
    /// otherwise, that is its output, and not constant.
    virtual void produce(float* out, int numSamples, Trigger trigger) = 0;

    /// Hands on another node's block, with its constant flag. Nothing is copied.
    void deliver(const Block& block) { current_ = block; }

    /// Hands on samples that are not marked constant.
    void deliver(const float* samples) { current_ = {samples, false}; }

    /// Delivers a constant block from the own buffer, which is rewritten only when the value has changed.
    /// The node must not have written `out` in this call.
    void deliverConstant(float value, int numSamples);

    /// Flags the block being delivered.
    void setOutputIsConstant(bool isConstant) { current_.isConstant = isConstant; }

    // Much of a graph only stands still or hands on a block, and in short blocks the calls into such nodes would cost
    // more than the arithmetic. These shortcuts spare `produce` until the node computes again or its environment ends
    // them. A node whose block would change ends them all (`Environment::endShortcuts`), since readers such as a
    // `BusGroup` keep what they made of a resting block without pulling it again.

    /// The block just delivered is also the output of later pulls of up to `numSamples`.
    void rest(int numSamples) { takeShortcut(nullptr, numSamples); }
    /// Later pulls go straight to `source`, or past it to where its own relays of this environment lead: those end
    /// with this node's shortcut, so a chain of relays is walked once, here, instead of in every pull.
    void relay(Producer& source) { takeShortcut(&source.relayEnd(environment()), 0); }
    void endShortcut() { takeShortcut(nullptr, 0); }

    bool isAtRest(int numSamples) const { return restingLength > 0 && numSamples <= restingLength && shortcutHolds(); }

    /// For a node that must hear of every pull even while it rests, which `restsUnheard` then denies.
    void needEveryPull() { needsEveryPull = true; }

private:
    friend class Environment;
    friend class MultiProducer;

    void run(int numSamples, Trigger trigger) {
        current_ = {ownBuffer_.data(), false};
        ++runCount;
        produce(ownBuffer_.data(), numSamples, trigger);
        serial = environment().blockSerial();
    }

    void takeShortcut(Producer* source, int restingSamples) {
        relayed = source;
        restingLength = restingSamples;
        // No era is 0, so a node without a shortcut learns so from one comparison.
        shortcutEra = source != nullptr || restingSamples > 0 ? environment().shortcutEra() : 0;
    }
    bool shortcutHolds() const { return shortcutEra == environment().shortcutEra(); }
    bool isRelaying() const { return relayed != nullptr && shortcutHolds(); }
    /// The first node from here on that does not relay, or whose relay belongs to an environment other than `within`.
    Producer& relayEnd(const Environment& within) {
        Producer* node = this;
        while (&node->environment() == &within && node->isRelaying())
            node = node->relayed;
        return *node;
    }

    void leaveLists();

    Block current_;
    Producer* relayed = nullptr;
    std::uint64_t shortcutEra = 0;
    int restingLength = 0;
    std::uint32_t serial = 0;
    /// Counts the runs, so that `deliverConstant` knows whether the own buffer still holds what it filled in the run
    /// before, without the run having to hand that on. It may wrap.
    std::uint32_t runCount = 0;
    std::uint32_t constantRun = 0; ///< The run in which `deliverConstant` last filled the own buffer,
    int constantSamples = 0;       ///< and how many leading samples it holds since.
    int outputOrder = captureOrder;
    BlockStorage ownBuffer_;
    bool enabled_ = true;
    bool isOutput = false;
    bool isResettable = false;
    bool needsEveryPull = false;
};

/// A node without a signal input of its own: a mixer, a meter, a parameter.
class Source : public Producer {
public:
    using Producer::Producer;
};

/// Pulls a connection that may be open, in which case it reads as the silence of `environment`. The block is that
/// of a node or of the environment, and holds until the next block.
inline const Block& pullOrSilence(Producer* producer, const Environment& environment, int numSamples) {
    return producer != nullptr ? producer->pullBlock(numSamples) : environment.silence();
}

} // namespace wave
