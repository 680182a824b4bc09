/*
 * Passes each message on to the listeners, one after another in the order in which they were
 * added, before returning to the caller. A subclass that overrides one of these methods must call
 * the version here, or its listeners hear nothing.
 */
#include "framework/midi/AbstractChannelEventReceiver.h"

namespace {

constexpr int modulationWheelController = 1;

} // namespace

void AbstractChannelEventReceiver::channelPressure(float value) {
    for (Listener* listener : listeners)
        listener->channelPressure(value);
}

void AbstractChannelEventReceiver::polyPressure(int note, float value) {
    for (Listener* listener : listeners)
        listener->polyPressure(note, value);
}

void AbstractChannelEventReceiver::controlChange(int controller, int rawValue, float value) {
    for (Listener* listener : listeners) {
        listener->controlChange(controller, rawValue, value);
        // The wheel arrives twice at each listener, first as a plain controller. Controller 1 at
        // 127 gives `controlChange(1, 127, 1.0)` and then `modulationWheel(1.0)`.
        if (controller == modulationWheelController)
            listener->modulationWheel(value);
    }
}

void AbstractChannelEventReceiver::noteOff(int note, float velocity) {
    for (Listener* listener : listeners)
        listener->noteOff(note, velocity);
}

void AbstractChannelEventReceiver::noteOn(int note, float velocity) {
    for (Listener* listener : listeners)
        listener->noteOn(note, velocity);
}

void AbstractChannelEventReceiver::allNotesOff() {
    for (Listener* listener : listeners)
        listener->allNotesOff();
}

void AbstractChannelEventReceiver::pitchBend(float value) {
    for (Listener* listener : listeners)
        listener->pitchBend(value);
}
