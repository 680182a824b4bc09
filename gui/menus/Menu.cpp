/*
 * Keeps an ordered list of owned items and announces edits to it. The adders all end in
 * `insertItem`, which sets the item's parent, and both it and `clear` request an update. That
 * update fires `changed`.
 */
#include "gui/menus/Menu.h"

#include "gui/menus/MenuItem.h"

#include <algorithm>

namespace gui {

Menu::Menu() = default;

Menu::~Menu() = default;

// Compares addresses without dereferencing `item`, so a stale pointer is merely not found.
bool Menu::contains(const MenuItem* item) const {
    return std::ranges::any_of(items, [item](const auto& own) { return own.get() == item || own->contains(item); });
}

MenuItem& Menu::insertItem(int index, std::unique_ptr<MenuItem> item) {
    MenuItem& inserted = *item;
    inserted.parent = this;
    // The index is clamped: with 3 items, -1 inserts at the front and 9 appends.
    items.insert(items.begin() + std::clamp(index, 0, itemCount()), std::move(item));
    requestUpdate();
    return inserted;
}

MenuItem& Menu::addItem(std::unique_ptr<MenuItem> item) {
    return insertItem(itemCount(), std::move(item));
}

MenuItem& Menu::addItem(std::string title) {
    return addCommand(std::move(title), nullptr);
}

MenuItem& Menu::addCommand(std::string title, std::unique_ptr<NotifyEvent::Handler> handler) {
    return addItem(std::make_unique<MenuItem>(std::move(title), std::move(handler)));
}

void Menu::addSeparator() {
    addItem(MenuItem::separatorTitle);
}

void Menu::clear() {
    items.clear();
    requestUpdate();
}

void Menu::update() {
    UpdatedObject::update();
    changed.fire(this);
}

} // namespace gui
