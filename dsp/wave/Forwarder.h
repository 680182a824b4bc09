#pragma once

#include "dsp/wave/Filter.h"

namespace wave {

/// Hands on its input's block without copying it: a fixed point to connect to while the input may change.
///
/// Once connected it relays, so a pull costs no more than a pointer. A new `input` takes effect when the
/// environment ends its shortcuts (`Environment::endShortcuts`), as a change of routing does.
class Forwarder : public Filter {
public:
    explicit Forwarder(Environment& environment) : Filter(environment, OwnBuffer::no) {}

protected:
    void process(const Block& in, float* out, int numSamples, Trigger trigger) override;
};

/// Hands on the block of whatever another node's connection points at, and follows when that is re-connected.
///
/// It relays as a `Forwarder` does, so whoever re-connects while blocks run also ends the shortcuts.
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
