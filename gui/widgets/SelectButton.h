#pragma once

#include "gui/input/ValueDragMapper.h"
#include "gui/menus/PopupMenu.h"
#include "gui/widgets/Button.h"

#include <optional>
#include <string>
#include <vector>

namespace gui {

/// Chooses a value from a menu or with the wheel, and shows the choice as its label.
class SelectButton : public Button {
public:
    /// Stands for the value `minimum + index`.
    class SelectMenuItem : public MenuItem {
    public:
        SelectMenuItem(std::string itemTitle, SelectButton& owner, int valueIndex);

        int index() const { return index_; }
        void select() override;

    private:
        SelectButton& button;
        int index_;
    };

    SelectButton(UserInterface& userInterface, Style& sharedStyle);

    /// The label while `mixed`.
    Property<std::string> mixedText{"(Multiple)", this};
    Property<std::string> labelPrefix{{}, this};
    /// Another button to show the label on.
    Property<Button*> displayButton{nullptr, this};

    /// The label of each item, by position in the menu.
    std::vector<std::string> itemTexts;

    /// Appends the choice for the next value.
    MenuItem& addItem(const std::string& text);
    PopupMenu& menu() const { return *menu_; }

    bool mouseWheel(WheelPhase phase, Point point, Modifiers modifiers, Point steps, Point deltas) override;
    void handlePostedEvent(int code) override;
    void componentDeleted(Component& dependant) override;

protected:
    void constrainValue(AbstractProperty& property) override;

private:
    void menuChanged();
    void updateSelection();
    std::optional<int> positionOfValue() const;
    std::string textNear(int position) const;
    int skipHiddenItems(int steps) const;

    std::unique_ptr<PopupMenu> menu_;
    /// `displayButton` as `componentDeleted` will name it.
    const Component* displayComponent = nullptr;
    ValueDragMapper dragMapper;
    bool updatePending = false;
};

} // namespace gui
