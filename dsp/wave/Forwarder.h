#pragma once

#include "dsp/wave/Filter.h"

namespace wave {

/// Hands on its input's samples without copying them: a fixed point to connect to while the input may change.
class Forwarder : public Filter {
public:
    explicit Forwarder(Environment& environment) : Filter(environment, OwnBuffer::no) {}

protected:
    void process(const Block& in, float* out, int numSamples, Trigger trigger) override;
};

/// Hands on the block of whatever another node's connection points at, and follows when that is re-connected.
class InputForwarder : public Producer {
public:
    /// `connection` is a producer pointer that outlives this node, as a rule an owner's `Consumer::input`.
    InputForwarder(Environment& environment, Producer* const& connection)
        : Producer(environment, OwnBuffer::no), connection_(&connection) {}
    InputForwarder(Environment& environment, Producer*&& temporary) = delete;

protected:
    void produce(float* out, int numSamples, Trigger trigger) override;

private:
    Producer* const* connection_;
};

} // namespace wave
