#pragma once

#include "core/object/NotifyEvent.h"
#include "core/object/UpdatedObject.h"

#include <memory>
#include <string>
#include <vector>

namespace gui {

class MenuItem;

/// A list of items that it owns.
///
///     menu.addItem("About", this, &Editor::showAboutDialog);
///     menu.addSeparator();
///     menu.addItem("Size").addItem("Large").checked = true;
class Menu : public UpdatedObject {
public:
    Menu();
    ~Menu() override;

    /// Fired, with the `Menu*`, after a change of the list or of any item below it.
    NotifyEvent changed;

    int itemCount() const { return static_cast<int>(items.size()); }

    /// `index` is below the count.
    MenuItem& itemAt(int index) const { return *items[static_cast<std::size_t>(index)]; }

    /// Whether the item is in this menu or in a sub-menu. It need not exist any more.
    bool contains(const MenuItem* item) const;

    MenuItem& insertItem(int index, std::unique_ptr<MenuItem> item);
    MenuItem& addItem(std::unique_ptr<MenuItem> item);
    MenuItem& addItem(std::string title);

    /// An item that calls a member function, with the `MenuItem*` if it takes an argument.
    template <typename T, typename Method>
    MenuItem& addItem(const std::string& title, T* object, Method method) {
        return addCommand(title, std::make_unique<NotifyEvent::HandlerImpl<T, Method>>(object, method));
    }

    void addSeparator();
    void clear();

protected:
    void update() override;

private:
    MenuItem& addCommand(std::string title, std::unique_ptr<NotifyEvent::Handler> handler);

    std::vector<std::unique_ptr<MenuItem>> items;
};

} // namespace gui
