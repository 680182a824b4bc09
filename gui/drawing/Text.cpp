/*
 * Turns a change of any property into an update request, and each update into the `changed` event.
 */
#include "gui/drawing/Text.h"

namespace gui {

void Text::assign(const Text& other) {
    // Each assignment may request an update; the lock holds these back until all nine are done.
    const Lock hold(*this);
    bold.assignFrom(other.bold);
    color.assignFrom(other.color);
    fontName.assignFrom(other.fontName);
    italic.assignFrom(other.italic);
    lineStyle.assignFrom(other.lineStyle);
    maxWidth.assignFrom(other.maxWidth);
    size.assignFrom(other.size);
    text.assignFrom(other.text);
    underline.assignFrom(other.underline);
}

void Text::update() {
    UpdatedObject::update();
    changed.fire(this);
}

void Text::propertyChanged(AbstractProperty& /*property*/) {
    requestUpdate();
}

} // namespace gui
