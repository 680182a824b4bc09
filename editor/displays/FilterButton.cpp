/*
 * Turns pointer input on one of two handles into begin, move and end phases, and keeps the two
 * values from crossing. A press arms the drag, the first real movement sends the begin, and the
 * release sends the end for both handles. In between, `dragBy` converts pixels to steps and pushes
 * the other handle along if it is in the way. After a call that may reach the host, the gesture
 * code checks a `SafePointer` before it touches members again.
 */
#include "editor/displays/FilterButton.h"

#include "core/math/Rounding.h"
#include "editor/frame/GenericPluginInterface.h"
#include "editor/frame/parameters/ValueDisplayPresenter.h"
#include "gui/input/ModifierActions.h"

#include <algorithm>
#include <utility>

using FilterButton = SimpleFilterController::FilterButton;

// The controller is held by reference and must outlive the handle.
FilterButton::FilterButton(SimpleFilterController& owner) : Button(owner.ui()), controller(owner) {
    parent = &owner;
    animator = owner.editor.animator();
    buttonStyle = ButtonStyle::handle;
}

void FilterButton::setImages(const std::string& normalName, const std::string& activeName) {
    style().setImages(normalName, activeName, activeName);
    setSize(style().width, style().height);
}

void FilterButton::setParameter(AbstractPluginParameter& newParameter) {
    // The old binding goes first, so that the handle is not tied to two parameters at once.
    controller.editor.releaseControl(*this);
    parameter = &newParameter;
    controller.editor.bindControl(newParameter, this);
}

void FilterButton::constrainValue(AbstractProperty& property) {
    Button::constrainValue(property);
    if (isOneOf(property, value, minimum, maximum))
        controller.layoutHandles();
}

// Gestures. Each call that reaches the host may end with the editor closed.

void FilterButton::changeValue(gui::ChangePhase phase, int steps) {
    // Begin and end are dropped here, because the gesture code below sends its own once the
    // pointer has moved.
    if (phase == gui::ChangePhase::move)
        changeValueLinked(phase, steps);
}

void FilterButton::setModifiers(gui::Modifiers modifiers) {
    // While the controller drags its band, the group flag stays on whatever keys are held.
    setGroupModifier(controller.draggingBand || gui::modifierAction(modifiers).group);
}

void FilterButton::beginAlone() {
    setGroupModifier(false);
    changeValueLinked(gui::ChangePhase::begin);
}

// A whole gesture in one call. Begin and jump may each destroy the handle, hence the check before
// the next step.
void FilterButton::resetToDefault() {
    const gui::SafePointer self(this);
    beginAlone();
    if (self)
        jumpToDefault();
    if (self)
        endChange();
}

void FilterButton::mouseDown(gui::MouseButton button, gui::Point point, gui::Modifiers modifiers) {
    const gui::SafePointer self(this);
    Button::mouseDown(button, point, modifiers);
    if (!self || button != gui::MouseButton::left || isDoubleClick(modifiers))
        return;

    setModifiers(modifiers);
    if (gui::modifierAction(modifiers).alternate) {
        // The drag state stays idle, so the release that follows sends no second end.
        resetToDefault();
    } else {
        dragState = DragState::pressed;
        // Kept in the controller's coordinates, because the handle moves during the drag and its
        // own coordinates move along.
        dragPoint = point + position();
    }
}

void FilterButton::mouseMove(gui::Point point, gui::Modifiers modifiers) {
    const gui::SafePointer self(this);
    Button::mouseMove(point, modifiers);
    if (!self)
        return;

    const gui::Point inController = point + position();
    if (dragState == DragState::idle) {
        controller.highlightHandles(false);
    } else if (dragState == DragState::pressed && gui::pointerMovedAway(dragPoint, inController)) {
        dragState = DragState::dragging;
        changeValueLinked(gui::ChangePhase::begin);
    }
    if (self && dragState == DragState::dragging)
        dragBy(inController.x - std::exchange(dragPoint, inController).x, modifiers);
}

void FilterButton::dragBy(float distance, gui::Modifiers modifiers) {
    const gui::SafePointer self(this);
    if (gui::modifierAction(modifiers).fine)
        distance *= controller.fineFactor;
    // With a span of 1000 and a track of 200 pixels, 3 pixels are 15 steps.
    const int steps = truncateToInt(static_cast<float>(maximum - minimum) * distance / controller.trackLength());

    // A move of no steps lets the other handle join or leave the drag first. Both then go on from where they stand,
    // or one would pass the other while that waits for the pointer to come back onto the track.
    const bool wasGrouped = groupModifier();
    setModifiers(modifiers);
    const unsigned start = groupModifier() == wasGrouped ? gui::change::none : gui::change::fromValue;
    changeValueLinked(gui::ChangePhase::move, 0, gui::change::unlimited | start);
    if (!self)
        return;

    // A pointer that ran past the end of the track has to come back before the handle moves.
    const int overshoot = -stepsTo(value);
    const int target = std::clamp(value + overshoot + steps, minimum.get(), maximum.get());
    // The other handle moves first, so that the values do not pass each other even for a moment. A
    // grouped one takes part in the move itself and needs no push.
    if (!groupModifier() && wouldCross(target))
        other().pushTo(target);
    if (self)
        changeValueLinked(gui::ChangePhase::move, steps, gui::change::unlimited);
}

void FilterButton::pushTo(int target) {
    const gui::SafePointer self(this);
    // The first push opens a gesture that stays open over later moves, until `mouseUp` of the
    // dragged handle ends it.
    if (!isChanging())
        beginAlone();
    if (self)
        changeValueLinked(gui::ChangePhase::move, stepsTo(target), gui::change::unlimited);
}

void FilterButton::mouseUp(gui::MouseButton button, gui::Point point, gui::Modifiers modifiers) {
    const gui::SafePointer self(this);
    Button::mouseUp(button, point, modifiers);
    // The order of the tests matters: another button released in mid-drag leaves the state alone.
    // A press that did not become a drag sent no begin, so it gets no end.
    if (!self || button != gui::MouseButton::left || std::exchange(dragState, DragState::idle) != DragState::dragging)
        return;
    other().endChange();
    if (self)
        endChange();
}

// The value display

void FilterButton::setItemValue(ParameterValueDisplay& display, int item, float typedValue) {
    controller.editor.valueDisplayPresenter().setItemValue(display, item, typedValue);
}

bool FilterButton::isItemEditable(const ParameterValueDisplay& display, int item) const {
    return controller.editor.valueDisplayPresenter().isItemEditable(display, item);
}

std::optional<float> FilterButton::parseItemText(const ParameterValueDisplay& display, int item,
                                                 const std::string& text) const {
    const auto typed = controller.editor.valueDisplayPresenter().parseItemText(display, item, text);
    // The typed value is brought onto the handles' step scale for the comparison. A left handle
    // given 2000 while the right one's parameter stands at 1000 gets 1000, so the two meet. Text
    // that does not parse passes through as an empty result.
    if (typed && other().parameter && wouldCross(valueForNormalized(display.parameterOf(item)->normalize(*typed))))
        return other().parameter->getValue();
    return typed;
}

void FilterButton::itemsChanged(ParameterValueDisplay& /*display*/) {
    ValueDisplayPresenter& presenter = controller.editor.valueDisplayPresenter();
    presenter.refreshValueTexts();
    presenter.placeValueDisplay(ValueDisplayPresenter::anchorRectFor(*this));
}
