#pragma once

#include "gui/widgets/Button.h"

#include <vector>

namespace gui {

/// A button whose value follows its `down` state; or, after `addButton`, the first member of a radio group whose
/// value says which member is down.
class ToggleButton : public Button {
public:
    ToggleButton(UserInterface& userInterface, Style& sharedStyle);
    ~ToggleButton() override;

    /// The value of a lone button that is down.
    Property<int> onValue{1, this};

    /// The member takes this button's visibility, opacity and help text, and gives up its primary click handler.
    void addButton(Button& member);

protected:
    void constrainValue(AbstractProperty& property) override;

private:
    void memberClicked(void* sender);
    void memberChangeBegan() { changeValue(ChangePhase::begin); }
    void memberChangeEnded() { changeValue(ChangePhase::end); }
    void selectMember(const Control* member);
    void updateGroup();

    std::vector<SafePointer<Button>> members;
    /// At the last group update. A member whose opacity differs from it was set apart, and is left alone.
    int savedOpacity = fullOpacity;
};

} // namespace gui
