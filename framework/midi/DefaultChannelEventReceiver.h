#pragma once

#include "framework/midi/AbstractChannelEventReceiver.h"

class GenericPluginProcessor;

/// Turns notes into a processor's note hooks, controllers into parameter changes, and program changes into requests
/// to its adapter.
class DefaultChannelEventReceiver : public AbstractChannelEventReceiver {
public:
    explicit DefaultChannelEventReceiver(GenericPluginProcessor& processor) : processor(processor) {}

    void controlChange(int controller, int rawValue, float value) override;
    void noteOff(int note, float velocity) override;
    void noteOn(int note, float velocity) override;
    void allNotesOff() override;
    void programChange(int bank, int program) override;

private:
    GenericPluginProcessor& processor;
};
