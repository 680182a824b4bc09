#pragma once

#include "editor/frame/midi/AbstractMidiLearnController.h"

#include <vector>

namespace gui {
class PopupButton;
}

class GenericPluginInterface;

/// What goes on while the frame's `midiLearnMode` is on: the overlay, and the parameter that waits for a controller.
class MidiLearnSession {
public:
    explicit MidiLearnSession(GenericPluginInterface& frame);

    void begin();
    void end();

    /// Null while the mode is off.
    AbstractMidiLearnController* overlay() const { return overlay_.get(); }

    /// The parameter that the next controller will be assigned to, or `GenericPluginInterface::noParameter`.
    int learnParameter() const { return learnParameter_; }
    /// Ignored while the mode is off.
    void setLearnParameter(int index);

    void controllerMoved(int controller);

    /// Has `refreshOverlay` called soon, once for any number of requests.
    void requestRefresh();
    void refreshOverlay();

private:
    void holdPopups();

    GenericPluginInterface& frame;
    gui::SafePointer<AbstractMidiLearnController> overlay_;
    std::vector<gui::SafePointer<gui::PopupButton>> heldPopups;
    int learnParameter_;
    bool refreshPending = false;
};
