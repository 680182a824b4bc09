#pragma once

#include "gui/widgets/PopupButton.h"

/// The sender of a pointer event that only value controls were connected to.
inline gui::ValueControl& valueControlFrom(void* sender) {
    return static_cast<gui::ValueControl&>(*static_cast<gui::Control*>(sender));
}

/// The control that a gesture on `control` moves: itself, or a pop-up button's current target, which may be null.
inline gui::ValueControl* gestureTarget(gui::ValueControl& control) {
    const auto* popup = dynamic_cast<gui::PopupButton*>(&control);
    return popup ? popup->currentTarget() : &control;
}
