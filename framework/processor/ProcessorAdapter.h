#pragma once

#include "framework/processor/GenericPluginProcessor.h"

/// The processor's way to the host. Any call may come on the audio thread, so none may block or allocate.
class GenericPluginProcessor::ProcessorAdapter {
public:
    /// A MIDI program change; `bank` has 14 bits. See `GenericPlugin::requestProgramChange`.
    virtual void programChange(int bank, int program) = 0;

    /// After a block that held MIDI: the number of its last controller message, or `noController`.
    virtual void processorEvent(int code) = 0;

    /// A parameter changed on the processor's own side, as a mapped controller makes it. Host and model must follow.
    virtual void processorParameterChanged(int index) = 0;

    /// The graph plays another latency now (`GenericPluginProcessor::getLatency`), which the host is to compensate.
    virtual void processorLatencyChanged() = 0;

protected:
    ~ProcessorAdapter() = default;
};
