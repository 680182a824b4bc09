/*
 * Gives notes and controller changes to the processor first and then to the base class, so the
 * processor has handled a message before any listener hears of it. Program changes go to the
 * adapter alone, and are dropped if there is none. Pressure and pitch bend keep the base
 * behaviour.
 */
#include "framework/midi/DefaultChannelEventReceiver.h"

#include "framework/processor/GenericPluginProcessor.h"
#include "framework/processor/ProcessorAdapter.h"

void DefaultChannelEventReceiver::controlChange(int controller, int rawValue, float value) {
    processor.controllerChanged(controller, rawValue, value);
    AbstractChannelEventReceiver::controlChange(controller, rawValue, value);
}

void DefaultChannelEventReceiver::noteOff(int note, float velocity) {
    processor.noteOff(note, velocity);
    AbstractChannelEventReceiver::noteOff(note, velocity);
}

void DefaultChannelEventReceiver::noteOn(int note, float velocity) {
    processor.noteOn(note, velocity);
    AbstractChannelEventReceiver::noteOn(note, velocity);
}

void DefaultChannelEventReceiver::allNotesOff() {
    processor.allNotesOff();
    AbstractChannelEventReceiver::allNotesOff();
}

void DefaultChannelEventReceiver::programChange(int bank, int program) {
    if (auto* adapter = processor.getProcessorAdapter())
        adapter->programChange(bank, program);
}
