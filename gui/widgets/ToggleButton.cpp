/*
 * Works in two modes, told apart by whether `members` is empty. A lone button turns `down` into a
 * value and back; a group turns a click on a member into a jump to its position, counted from
 * `minimum`, and `updateGroup` then writes the `down` state of the members from that value. The
 * first slot is this button itself.
 */
#include "gui/widgets/ToggleButton.h"

#include <algorithm>

namespace gui {

ToggleButton::ToggleButton(UserInterface& userInterface, Style& sharedStyle) : Button(userInterface, sharedStyle) {
    toggles = true;
    maximum = 1;
}

ToggleButton::~ToggleButton() {
    for (const SafePointer<Button>& member : members) {
        if (!member || member.get() == this)
            continue;
        member->clickedEvent.setPrimaryHandler(nullptr);
        member->changeBegan.removeHandler(this, &ToggleButton::memberChangeBegan);
        member->changeEnded.removeHandler(this, &ToggleButton::memberChangeEnded);
    }
}

void ToggleButton::addButton(Button& member) {
    if (members.empty())
        members.emplace_back(this);
    members.emplace_back(&member);
    member.toggles = true;
    member.clickedEvent.setPrimaryHandler(this, &ToggleButton::memberClicked);
    member.changeBegan.addHandler(this, &ToggleButton::memberChangeBegan);
    member.changeEnded.addHandler(this, &ToggleButton::memberChangeEnded);
    updateGroup();
    maximum = minimum + static_cast<int>(members.size()) - 1;
}

void ToggleButton::constrainValue(AbstractProperty& property) {
    Button::constrainValue(property);
    const bool valueAffected = isOneOf(property, value, onValue, minimum, maximum);
    if (!members.empty()) {
        if (&property == &down)
            selectMember(this);
        else if (valueAffected || isOneOf(property, visible, opacity, helpText))
            updateGroup();
    } else if (&property == &down) {
        // An `onValue` of 1 is paired with 0, 0 with 1, and 3 with 0.
        const int offValue = onValue > 1 ? 0 : 1 - onValue;
        jumpTo(down ? onValue.get() : offValue);
    } else if (valueAffected) {
        // With an `onValue` above 1, any positive value counts as down.
        down = onValue > 1 ? value > 0 : value == onValue.get();
    }
}

void ToggleButton::memberClicked(void* sender) {
    selectMember(static_cast<Control*>(sender));
}

void ToggleButton::selectMember(const Control* member) {
    const SafePointer self(this);
    const auto found = std::ranges::find_if(members, [member](const auto& each) { return each.get() == member; });
    if (found != members.end())
        jumpTo(minimum + static_cast<int>(found - members.begin()));
    // Needed even if the value stayed the same: a click on the member that is down may have
    // toggled it up, and this puts it back.
    if (self)
        updateGroup();
}

void ToggleButton::updateGroup() {
    // This button is a member too; without the guard, writing its `down` would lead back into
    // `selectMember`.
    const ConstraintGuard guard(*this);
    for (int index = 0; index < std::ssize(members); ++index) {
        Button* member = members[static_cast<std::size_t>(index)].get();
        // A deleted member keeps its empty slot, so the values of those after it do not shift.
        if (!member)
            continue;
        member->down = index == value - minimum;
        member->visible.assignFrom(visible);
        if (member->opacity == savedOpacity)
            member->opacity.assignFrom(opacity);
        member->helpText.assignFrom(helpText);
    }
    savedOpacity = opacity;
}

} // namespace gui
