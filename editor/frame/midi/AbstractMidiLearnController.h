#pragma once

#include "gui/controls/Overlay.h"

/// The overlay that covers the editor during MIDI learn, as the frame sees it.
class AbstractMidiLearnController : public gui::Overlay {
public:
    using Overlay::Overlay;

    /// Controls were bound anew, or have moved.
    virtual void refreshSelection() = 0;
    /// The map that all instances share changed.
    virtual void controllerMapChanged() = 0;
    /// A MIDI controller moved, and may have been assigned.
    virtual void mappingChanged() = 0;
};
