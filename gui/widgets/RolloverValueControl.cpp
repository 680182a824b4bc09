/*
 * Lights a value control while the pointer is inside or `highlightForced` is set; a change of that
 * property replays the remembered pointer state, so clearing it fades out only without the
 * pointer.
 */
#include "gui/widgets/RolloverValueControl.h"

namespace gui {

void RolloverValueControl::setPointerInside(bool inside) {
    pointerInside = inside;
    rollover_.fadeRollover(inside || highlightForced);
}

void RolloverValueControl::propertyChanged(AbstractProperty& property) {
    if (&property == &highlightBase) {
        rollover_.base = highlightBase;
        invalidate();
    } else if (&property == &highlightForced) {
        setPointerInside(pointerInside);
    }
    ValueControl::propertyChanged(property);
}

} // namespace gui
