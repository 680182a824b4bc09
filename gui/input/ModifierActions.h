#pragma once

#include "gui/input/Input.h"

namespace gui {

/// What the keys held during a drag ask for.
struct ModifierAction {
    /// Jump to the default value.
    bool alternate = false;
    bool fine = false;
    /// Move the whole value group.
    bool group = false;

    friend constexpr bool operator==(ModifierAction, ModifierAction) = default;
};

/// Looks the exact combination of keys up in a process-wide table. At first Shift is group, Alt alternate, Ctrl fine,
/// and Ctrl+Alt both of those. Any thread.
ModifierAction modifierAction(Modifiers modifiers);

void setModifierAction(Modifiers keys, ModifierAction action);

} // namespace gui
