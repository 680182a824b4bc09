#pragma once

#include "core/object/Property.h"
#include "gui/menus/Menu.h"

#include <string>

namespace gui {

/// An entry of a menu. Items of its own make it a sub-menu.
class MenuItem : public Menu, private PropertyOwner {
public:
    static constexpr const char* separatorTitle = "-";

    explicit MenuItem(std::string initialTitle = {}, std::unique_ptr<NotifyEvent::Handler> handler = nullptr);

    /// Shown literally.
    Property<std::string> title;
    Property<bool> checked{false, this};
    Property<bool> enabled{true, this};
    /// Free for the item's owner.
    Property<int> tag{0, this};
    Property<bool> visible{true, this};

    /// Fired with the `MenuItem*`.
    NotifyEvent selected;

    bool isSeparator() const { return title.get() == separatorTitle; }

    /// The user chose the item. May destroy it.
    virtual void select();

protected:
    void update() override;

private:
    friend class Menu;

    void propertyChanged(AbstractProperty& property) override;

    Menu* parent = nullptr;
};

} // namespace gui
