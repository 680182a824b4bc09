/*
 * Keeps the list of parameters on show and decides when the floating label appears, lingers and
 * goes. Items come in through addItem, and their values change by gesture steps or by the model's
 * reports; a new value ends in refreshVisibility, which fades the label in and has the listener
 * write the lines. The flag showing says that there is a subject, shown records the direction of
 * the last fade, and keep remembers a dismissal that came during typing. While a value is typed,
 * the item list stays as it is and refreshVisibility does nothing; editingEnded then catches up.
 */
#include "editor/frame/parameters/ParameterValueDisplay.h"

#include "editor/frame/GenericPluginInterface.h"
#include "editor/frame/parameters/ValueControls.h"
#include "gui/animation/FadeAnimation.h"
#include "gui/platform/Timer.h"

#include <algorithm>
#include <utility>

namespace {

constexpr int fadeInMs = 100;
constexpr int lingerMs = 1000;

// An item without a parameter matches nothing, not even allParameters, so the parameter of a match
// can be used without a null check.
bool concerns(const ParameterValueDisplay::DisplayItem& item, int index) {
    return item.parameter && (index == GenericPlugin::allParameters || index == item.parameter->getIndex());
}

} // namespace

ParameterValueDisplay::ParameterValueDisplay(GenericPluginInterface& editor)
    : MultiLabel(editor.ui(), maxLines), editor(editor), hideTimer(editor.ui().createTimer()) {
    opacity = 0;
    hideTimer->interval = lingerMs;
    hideTimer->fired.setPrimaryHandler(this, &ParameterValueDisplay::timerFired);
}

ParameterValueDisplay::~ParameterValueDisplay() = default;

// Items

AbstractPluginParameter* ParameterValueDisplay::parameterOf(int item) const {
    return item >= 1 && item <= itemCount() ? itemAt(item).parameter : nullptr;
}

void ParameterValueDisplay::addItem(Listener& itemListener, AbstractPluginParameter* parameter) {
    if (isTyping())
        return;
    // Either condition means that the old items are on their way out, so the new one starts a
    // fresh list. Otherwise it joins them.
    if (!showing || hideTimer->running)
        items.clear();

    items.push_back({.parameter = parameter, .value = parameter ? parameter->getValue() : 0.0f});
    showing = true;
    listener = &itemListener;
    lineCount = itemCount() + 1;
    if (itemCount() == 1 && parameter)
        line(0).text = std::string(parameter->getName());
    cancelHiding();
    refreshVisibility();
}

void ParameterValueDisplay::showFor(Listener& itemListener, gui::ValueControl& control) {
    // Null for an ordinary control, which clears the pop-up of an earlier one. It is set ahead of
    // addItem because the refresh in there reads it to decide whether to stay transparent.
    currentPopup_ = dynamic_cast<gui::PopupButton*>(&control);
    const gui::ValueControl* target = gestureTarget(control);
    if (target && target->parameterIndex != gui::ValueControl::unbound)
        addItem(itemListener, &editor.plugin().getParameter(target->parameterIndex));
}

void ParameterValueDisplay::gestureStep(gui::ChangePhase phase, int index, float value) {
    const auto item = std::ranges::find_if(items, [&](const DisplayItem& each) { return concerns(each, index); });
    if (item == items.end())
        return;
    if (phase == gui::ChangePhase::move) {
        item->value = value;
        refreshVisibility();
    } else {
        item->active = phase == gui::ChangePhase::begin;
    }
}

void ParameterValueDisplay::parameterChanged(int index) {
    bool found = false;
    for (DisplayItem& item : items) {
        if (!concerns(item, index))
            continue;
        found = true;
        if (!item.active)
            item.value = item.parameter->getValue();
    }
    if (found)
        refreshVisibility();
}

// Showing and hiding

void ParameterValueDisplay::refreshVisibility(bool evenForPopup) {
    if (isTyping())
        return;
    if (showing && (evenForPopup || !currentPopup_)) {
        fadeIn();
        listener->itemsChanged(*this);
    } else {
        fadeOut();
    }
}

void ParameterValueDisplay::fadeIn() {
    // Value changes come through here again and again, and a label that is already shown must not
    // start its fade anew.
    if (std::exchange(shown, true))
        return;
    visible = true;
    gui::fadeControl(editor.animator(), *this, gui::fullOpacity, fadeInMs);
}

void ParameterValueDisplay::fadeOut() {
    if (std::exchange(shown, false))
        gui::fadeControl(editor.animator(), *this, 0);
}

void ParameterValueDisplay::dismiss() {
    if (isTyping()) {
        keep = true;
        return;
    }
    showing = false;
    currentPopup_ = nullptr;
    fadeOut();
}

void ParameterValueDisplay::cancelHiding() {
    hideTimer->stop();
    keep = false;
}

void ParameterValueDisplay::timerFired() {
    // The order matters: cancelHiding clears keep, and dismiss sets it again if a value is being
    // typed, so that editingEnded restarts the timer.
    cancelHiding();
    dismiss();
}

// The pointer

void ParameterValueDisplay::mouseDown(gui::MouseButton button, gui::Point point, gui::Modifiers modifiers) {
    if (button == gui::MouseButton::left && (modifiers & gui::modifier::doubleClick) != 0)
        if (const auto clickedLine = lineAt(point))
            startEditing(*clickedLine);
    MultiLabel::mouseDown(button, point, modifiers);
}

void ParameterValueDisplay::mouseEnter() {
    // The items outlive a dismissal, so the pointer can bring back a label that is fading out.
    if (!items.empty()) {
        cancelHiding();
        showing = true;
        fadeIn();
    }
    MultiLabel::mouseEnter();
}

void ParameterValueDisplay::mouseExit() {
    hideTimer->restart();
    MultiLabel::mouseExit();
}

// Typing

void ParameterValueDisplay::registerPopup(gui::PopupButton& popup) {
    popups.emplace_back(&popup);
}

bool ParameterValueDisplay::canEditLine(int index) const {
    return listener && listener->isItemEditable(*this, index);
}

void ParameterValueDisplay::startEditing(int item) {
    if (isTyping() || item >= lineCount || !canEditLine(item))
        return;
    // Must come before beginEditing, since refreshVisibility returns at once during typing. The
    // argument brings up a display that lies behind a pop-up's panel.
    refreshVisibility(true);
    for (const auto& popup : popups)
        if (popup)
            popup->hold();
    beginEditing(item);
    cancelHiding();
}

void ParameterValueDisplay::textEntered() {
    const int item = editingLine().value_or(0);
    const auto value = listener->parseItemText(*this, item, textEditor()->text().text);
    textEditor()->accepted = value.has_value();
    if (value) {
        // A value that is the current one, or is clamped to it, is no step to undo, and must not wipe those to redo.
        const ParameterList& parameters = editor.plugin().getParameters();
        const std::vector<float> before = parameters.getValues();
        // Sending the value can close the editor and destroy this display with it, so no member
        // may be touched until self has been checked.
        const gui::SafePointer self(this);
        listener->setItemValue(*this, item, *value);
        if (!self)
            return;
        if (!parameters.valuesEqual(before))
            editor.recordUndoPoint();
    }
    MultiLabel::textEntered();
}

void ParameterValueDisplay::editingEnded() {
    refreshVisibility();
    for (const auto& popup : popups)
        if (popup)
            popup->releaseHold();
    // With a pop-up the display goes at once. Otherwise a dismissal put off by typing still gets
    // its 1000 ms.
    if (currentPopup_)
        timerFired();
    else if (keep)
        hideTimer->restart();
    MultiLabel::editingEnded();
}
