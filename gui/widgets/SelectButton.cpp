/*
 * Ties a value to the items of a popup menu and shows the matching text as a label. Choosing an
 * item or turning the wheel moves the value through the gesture code of `ValueControl`, and the
 * property change comes back to `constrainValue`, which refreshes the label and the check marks.
 * Changes of the menu itself are gathered into one posted event.
 */
#include "gui/widgets/SelectButton.h"

#include "gui/platform/UserInterface.h"

namespace gui {

namespace {

constexpr int updateEvent = 0;

} // namespace

SelectButton::SelectMenuItem::SelectMenuItem(std::string itemTitle, SelectButton& owner, int valueIndex)
    : MenuItem(std::move(itemTitle)), button(owner), index_(valueIndex) {}

void SelectButton::SelectMenuItem::select() {
    button.jumpTo(button.minimum + index_);
}

SelectButton::SelectButton(UserInterface& userInterface, Style& sharedStyle)
    : Button(userInterface, sharedStyle), menu_(userInterface.createPopupMenu()) {
    popupMenu = menu_.get();
    menu_->changed.setPrimaryHandler(this, &SelectButton::menuChanged);
}

MenuItem& SelectButton::addItem(const std::string& text) {
    itemTexts.push_back(text);
    MenuItem& item = menu_->addItem(std::make_unique<SelectMenuItem>(text, *this, menu_->itemCount()));
    updateSelection();
    return item;
}

void SelectButton::menuChanged() {
    if (!std::exchange(updatePending, true))
        ui().postToUIThread(*this, updateEvent);
}

void SelectButton::handlePostedEvent(int code) {
    if (code != updateEvent)
        return;
    // Cleared before the refresh, so that a menu change during it can post again.
    updatePending = false;
    updateSelection();
}

void SelectButton::componentDeleted(Component& dependant) {
    // Clearing the property leads through `constrainValue` to `updateSelection`, which then writes
    // the label on this button again.
    if (displayButton.get() && &dependant == displayComponent)
        displayButton = nullptr;
}

void SelectButton::constrainValue(AbstractProperty& property) {
    Button::constrainValue(property);
    if (&property == &displayButton && displayButton.get()) {
        displayComponent = displayButton.get();
        addDependant(*displayButton.get());
        labelPart().text = std::string();
    }
    if (isOneOf(property, value, minimum, maximum, displayButton, mixed, mixedText, labelPrefix)) {
        dragMapper.steps = maximum - minimum;
        updateSelection();
    }
}

void SelectButton::updateSelection() {
    constexpr int none = -1;
    const int selected = mixed ? none : positionOfValue().value_or(none);
    std::string label = labelPrefix;
    if (mixed)
        label += mixedText.get();
    else if (selected != none)
        label += textNear(selected);
    (displayButton.get() ? *displayButton.get() : *this).labelPart().text = std::move(label);

    for (int position = 0; position < menu_->itemCount(); ++position)
        menu_->itemAt(position).checked = position == selected;
}

// With a minimum of 10, the value 12 looks for index 2. Position 2 is tried first; an item
// inserted ahead of it moves it to position 3, where the search finds it.
std::optional<int> SelectButton::positionOfValue() const {
    const int index = value - minimum;
    if (index < 0 || index >= menu_->itemCount())
        return std::nullopt;

    const auto standsForValue = [&](int position) {
        const auto* item = dynamic_cast<const SelectMenuItem*>(&menu_->itemAt(position));
        return item && item->index() == index;
    };
    if (standsForValue(index))
        return index;
    for (int position = 0; position < menu_->itemCount(); ++position) {
        if (standsForValue(position))
            return position;
    }
    return std::nullopt;
}

// For a hidden item, the text of the next visible one after it, or else of the nearest before it.
std::string SelectButton::textNear(int position) const {
    for (const int direction : {1, -1}) {
        for (int shown = position; shown >= 0 && shown < menu_->itemCount(); shown += direction) {
            if (menu_->itemAt(shown).visible)
                return shown < std::ssize(itemTexts) ? itemTexts[static_cast<std::size_t>(shown)] : std::string();
        }
    }
    return {};
}

bool SelectButton::mouseWheel(WheelPhase phase, Point /*point*/, Modifiers modifiers, Point steps, Point deltas) {
    const bool showsChoice = !labelPart().text.get().empty() && !labelBitmap();
    // The end is let through even without a label, or a wheel gesture already begun would stay
    // open.
    if (!showsChoice && phase != WheelPhase::end)
        return false;
    changeValueByWheel(phase, skipHiddenItems(dragMapper.wheel(phase, -steps.y, -deltas.y, modifiers)));
    return true;
}

int SelectButton::skipHiddenItems(int steps) const {
    if (steps == 0)
        return 0;
    const int current = value - minimum;
    const int last = maximum - minimum;
    // Compared before adding, so that the sum stays in the range.
    if (steps < -current || steps > last - current)
        return 0;
    int index = current + steps;
    // With a minimum of 0, a step of 1 from value 1 onto a hidden item at index 2 becomes 2 steps,
    // to index 3. Running past the range gives 0.
    while (index >= 0 && index < menu_->itemCount() && !menu_->itemAt(index).visible)
        index += steps > 0 ? 1 : -1;
    return index >= 0 && index <= last ? index - current : 0;
}

} // namespace gui
