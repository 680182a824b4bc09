/*
 * Links value controls to the value display: pointer events bring it up or open it for typing, and
 * it calls back for texts, place and typed values. A typed text passes through parseItemText,
 * which clamps it to the parameter's range, and then setItemValue, which sends it by way of the
 * bindings. When the display refreshes, itemsChanged rewrites the texts and then places the label
 * by the control of item 1.
 */
#include "editor/frame/parameters/ValueDisplayPresenter.h"

#include "editor/frame/GenericPluginInterface.h"
#include "editor/frame/parameters/ParameterBindings.h"
#include "editor/frame/parameters/ValueControls.h"
#include "gui/controls/RootControl.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float gapToControl = 4.0f;

/// Where both cannot hold, the lower limit does.
float keepWithin(float value, float lowest, float highest) {
    // The limits cross when the display is larger than the window, a case std::clamp does not
    // allow. With value 5, lowest 0 and highest -20, min gives -20 and max then gives 0.
    return std::max(std::min(value, highest), lowest);
}

/// The parameter itself, then those of its control's group if the group modifier is held.
std::vector<int> parametersMovedWith(int index, const gui::ValueControl* control) {
    std::vector<int> indices{index};
    // The control itself is skipped because its index is already in the list, and unbound members
    // have no parameter to move. In a group bound to 3, 7 and nothing, index 3 gives 3 and 7.
    if (control && control->groupModifier() && control->valueGroup())
        for (const gui::ValueControl* member : control->valueGroup()->members)
            if (member != control && member->parameterIndex != gui::ValueControl::unbound)
                indices.push_back(member->parameterIndex);
    return indices;
}

} // namespace

ValueDisplayPresenter::ValueDisplayPresenter(GenericPluginInterface& frame) : frame(frame), display_(frame) {
    display_.parent = &frame.rootControl();
    display_.line(0).bold = true;
}

// Controls

void ValueDisplayPresenter::registerValueControl(gui::ValueControl& control) {
    control.doubleClickEnabled = true;
    control.doubleClickedEvent.setPrimaryHandler(this, &ValueDisplayPresenter::controlDoubleClicked);
    control.entered.setPrimaryHandler(this, &ValueDisplayPresenter::controlEntered);
    control.exited.setPrimaryHandler(&frame, &GenericPluginInterface::hideValueDisplay);
    if (auto* popup = dynamic_cast<gui::PopupButton*>(&control))
        display_.registerPopup(*popup);
}

void ValueDisplayPresenter::controlEntered(void* sender) {
    frame.showValueDisplay(valueControlFrom(sender));
}

void ValueDisplayPresenter::controlDoubleClicked(void* sender) {
    editValueOf(valueControlFrom(sender));
}

void ValueDisplayPresenter::showValueDisplay(gui::ValueControl& control) {
    // Dismissing first clears the display's showing flag, which makes addItem drop the old items.
    // Without it the new parameter would join them.
    display_.dismiss();
    display_.showFor(*this, control);
}

void ValueDisplayPresenter::editValueOf(gui::ValueControl& control) {
    if (frame.midiLearnMode)
        return;

    // The double click may have landed on another of the button's hot areas.
    if (dynamic_cast<gui::PopupButton*>(&control))
        display_.dismiss();
    if (!display_.isActive())
        display_.showFor(*this, control);
    // Asked again because showFor adds nothing for an unbound control or a pop-up button without a
    // target.
    if (display_.isActive())
        display_.startEditing(1);
}

// Typed values

bool ValueDisplayPresenter::isItemEditable(const ParameterValueDisplay& source, int item) const {
    const AbstractPluginParameter* parameter = source.parameterOf(item);
    return parameter && parameter->isContinuous();
}

std::optional<float> ValueDisplayPresenter::parseItemText(const ParameterValueDisplay& source, int item,
                                                          const std::string& text) const {
    const AbstractPluginParameter* parameter = source.parameterOf(item);
    const auto value = parameter ? parameter->textToValue(text) : std::nullopt;
    // NaN compares false with both ends of a range, so it is refused here and not left to the
    // clamping.
    if (!value || std::isnan(*value))
        return std::nullopt;
    return parameter->clampToRange(*value);
}

void ValueDisplayPresenter::setItemValue(ParameterValueDisplay& source, int item, float value) {
    const AbstractPluginParameter* parameter = source.parameterOf(item);
    if (!parameter)
        return;
    // The indices are collected before the first send, so the loop does not depend on the
    // controls. A false result means that the editor has closed, and frame must not be used again.
    for (const int index : parametersMovedWith(parameter->getIndex(), frame.boundControl(*parameter)))
        if (!frame.bindings().sendValue(index, value))
            return;
}

// Text and place

void ValueDisplayPresenter::itemsChanged(ParameterValueDisplay& source) {
    refreshValueTexts();
    // The first item decides the place, however many there are. If it has no parameter or no
    // control, the display stays where it is.
    const AbstractPluginParameter* parameter = source.parameterOf(1);
    if (const gui::ValueControl* control = parameter ? frame.boundControl(*parameter) : nullptr)
        placeValueDisplay(anchorRectFor(*control, source.currentPopup()));
}

void ValueDisplayPresenter::refreshValueTexts() {
    display_.hitThreshold = gui::fullOpacity;
    // One line is taken off for the name, so four lines leave room for items 1 to 3.
    const int lastShown = std::min(display_.itemCount(), display_.lineCount - 1);
    for (int index = 1; index <= lastShown; ++index) {
        const auto& item = display_.itemAt(index);
        display_.line(index).text = item.parameter ? item.parameter->valueToString(item.value) : std::string();
    }
}

gui::Rect ValueDisplayPresenter::anchorRectFor(const gui::Control& control, const gui::Control* popup) {
    gui::Rect anchor = control.boundsInRoot();
    if (popup)
        anchor.unite(popup->boundsInRoot());
    return anchor;
}

void ValueDisplayPresenter::placeValueDisplay(const gui::Rect& anchor) {
    if (display_.itemCount() == 0)
        return;

    const gui::Rect window = frame.rootControl().bounds();
    const gui::Rect body = display_.bounds();
    gui::Point topLeft{anchor.center().x - body.width() / 2, anchor.bottom + gapToControl};
    // In a window from 0 to 300, an anchor from 250 to 270 and a height of 40 give 274 to 314
    // below, which is too low, so the top becomes 250 - 4 - 40 = 206.
    if (topLeft.y < window.top || topLeft.y + body.height() >= window.bottom)
        topLeft.y = anchor.top - gapToControl - body.height();
    // Runs after the choice of side, since the place above the anchor may not fit either. The
    // display may then cover its control, but its top left corner stays in the window.
    topLeft.x = keepWithin(topLeft.x, window.left, window.right - body.width());
    topLeft.y = keepWithin(topLeft.y, window.top, window.bottom - body.height());

    display_.parent = &frame.rootControl();
    display_.setPosition(topLeft - body.topLeft());
}
