#pragma once

#include <cstdint>
#include <vector>

/// Takes the decoded messages of one MIDI channel and hands them to its listeners, on the audio thread.
///
/// Values and velocities run from 0 to 1, the pitch bend from -0.5 to 0.5.
class AbstractChannelEventReceiver {
public:
    class Listener {
    public:
        virtual ~Listener() = default;

        virtual void channelPressure(float /*value*/) {}
        virtual void polyPressure(int /*note*/, float /*value*/) {}
        virtual void controlChange(int /*controller*/, int /*rawValue*/, float /*value*/) {}
        virtual void modulationWheel(float /*value*/) {}
        virtual void noteOff(int /*note*/, float /*velocity*/) {}
        virtual void noteOn(int /*note*/, float /*velocity*/) {}
        virtual void allNotesOff() {}
        virtual void pitchBend(float /*value*/) {}
    };

    virtual ~AbstractChannelEventReceiver() = default;

    /// Allocates, so it is for set-up only. The listener must outlive the receiver's use.
    void addListener(Listener& listener) { listeners.push_back(&listener); }

    /// Every message as it arrived. Only the receiver for any channel gets this call.
    virtual void rawMessage(std::uint8_t /*status*/, std::uint8_t /*key*/, std::uint8_t /*value*/) {}
    virtual void channelPressure(float value);
    virtual void polyPressure(int note, float value);
    virtual void controlChange(int controller, int rawValue, float value);
    virtual void noteOff(int note, float velocity);
    virtual void noteOn(int note, float velocity);
    virtual void allNotesOff();
    virtual void pitchBend(float value);
    virtual void programChange(int /*bank*/, int /*program*/) {}

private:
    std::vector<Listener*> listeners;
};
