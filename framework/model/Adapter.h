#pragma once

#include "framework/model/GenericPlugin.h"

/// The model's way to the host and to the processor.
///
/// `latencyChanged` and `parameterChanged` come on the model's user-interface thread. A model that was made on a
/// thread without a message loop has no event queue until an editor opens, and calls them where the change happened.
class GenericPlugin::Adapter {
public:
    /// The shared map changed, and the processor's copy must follow. Comes on the thread that changed it, which may
    /// be another instance's, with the map's lock held.
    virtual void controllerMapChanged() = 0;

    /// `getLatency` has the new one.
    virtual void latencyChanged() = 0;

    /// For the processor's queue. Any thread.
    virtual void sendMidiMessage(const MidiEvent& message) = 0;

    /// One parameter or `allParameters` changed. After a preset or a restored state, the values should jump.
    virtual void parameterChanged(int index, bool presetLoaded) = 0;

    virtual void presetNameChanged() = 0;

    /// The editor's frame tick asks for display data, possibly on a render thread.
    virtual void exchangeRealTimeData() = 0;

protected:
    ~Adapter() = default;
};
