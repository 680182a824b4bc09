#include "gui/input/ModifierActions.h"

#include <atomic>

namespace gui {

namespace {

constexpr Modifiers ordinaryKeys = modifier::shift | modifier::alt | modifier::control;

/// One byte to an action, so that the table needs no lock.
enum ActionBits : unsigned char { alternateBit = 1, fineBit = 2, groupBit = 4 };

std::atomic<unsigned char>& entryFor(Modifiers modifiers) {
    // By combination: none, Shift, Alt, Shift+Alt, Ctrl, Shift+Ctrl, Ctrl+Alt, all. The second row has the extra key.
    static std::atomic<unsigned char> table[2][ordinaryKeys + 1] = {
        {0, groupBit, alternateBit, 0, fineBit, 0, fineBit | alternateBit, 0}, {}};
    return table[(modifiers & modifier::extraKey) != 0 ? 1 : 0][modifiers & ordinaryKeys];
}

} // namespace

ModifierAction modifierAction(Modifiers modifiers) {
    const unsigned bits = entryFor(modifiers);
    return {(bits & alternateBit) != 0, (bits & fineBit) != 0, (bits & groupBit) != 0};
}

void setModifierAction(Modifiers keys, ModifierAction action) {
    entryFor(keys) = static_cast<unsigned char>((action.alternate ? alternateBit : 0) | (action.fine ? fineBit : 0) |
                                                (action.group ? groupBit : 0));
}

} // namespace gui
