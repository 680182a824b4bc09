#pragma once

#include "dsp/wave/BlockContinuity.h"
#include "dsp/wave/DelayRingBuffer.h"
#include "dsp/wave/Filter.h"

#include <cstdint>

namespace wave {

/// A filter that writes its input into a ring and leaves the reading to its subclass. The ring restarts from
/// silence after a reset of the environment and after any block in which the node did not run.
class DelayFilterBase : public FilterBase {
public:
    DelayFilterBase(Environment& environment, int maxDelaySamples);

    /// Rewrites the samples that the ring holds, handed to `rewrite` as one span, for a signal whose units change
    /// while it is on its way. Allocates nothing.
    template <typename Rewrite>
    void rewriteHeld(Rewrite rewrite) {
        rewrite(ring_.written());
    }

protected:
    void produce(float* out, int numSamples, Trigger trigger) override;

    /// Reads the output from the ring, which already holds the current block, into `out` or in place.
    virtual void process(float* out, int numSamples) = 0;

    DelayRingBuffer& ring() { return ring_; }
    const DelayRingBuffer& ring() const { return ring_; }

    /// Whether both rings hold the same, as of the same block.
    [[nodiscard]] bool ringIsLike(const DelayFilterBase& other) const {
        return continuity == other.continuity && ring_.holdsTheSameAs(other.ring_);
    }
    /// Takes over the other's ring as of its last block, so that this goes on as if it had run along. False, and
    /// nothing changes, if this ring has less storage. Allocates nothing.
    [[nodiscard]] bool copyRingFrom(const DelayFilterBase& other);

    /// An output read in place must not outlive the storage it lies in: call after anything that may allocate the
    /// ring anew, with where it lay before.
    void forgetOutputIfMoved(const float* storageBefore);

private:
    DelayRingBuffer ring_;
    BlockContinuity continuity;
    Block lastDelivered; ///< What `process` delivered last, which a capture in the same block hands on again.
};

/// A delay by whole samples, which jumps when it is changed. One block copy into the ring; the output is read in
/// place where `DelayRingBuffer::readInPlace` allows, and copied out otherwise.
class DelayFilter : public DelayFilterBase {
public:
    explicit DelayFilter(Environment& environment, int maxDelaySamples = 0)
        : DelayFilterBase(environment, maxDelaySamples) {}

    /// Clamped to the maximum delay.
    void setDelay(int samples) { ring().setDelay(samples); }

    /// See `DelayRingBuffer` for when this allocates.
    void setMaxDelay(int samples);
    void reserve(int maxDelaySamples);

    int delay() const { return ring().delay(); }
    int maxDelay() const { return ring().maxDelay(); }

protected:
    void process(float* out, int numSamples) override;
};

} // namespace wave
