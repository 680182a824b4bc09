/*
 * Adds an entry's title, state and handler to a menu, and reports changes upwards.
 */
#include "gui/menus/MenuItem.h"

namespace gui {

MenuItem::MenuItem(std::string initialTitle, std::unique_ptr<NotifyEvent::Handler> handler)
    : title(std::move(initialTitle), this) {
    selected.setPrimaryHandler(std::move(handler));
}

void MenuItem::select() {
    selected.fire(this);
}

void MenuItem::propertyChanged(AbstractProperty& /*property*/) {
    requestUpdate();
}

void MenuItem::update() {
    Menu::update();
    // Climbs one level per update, so a nested change reaches the top menu.
    if (parent)
        parent->requestUpdate();
}

} // namespace gui
