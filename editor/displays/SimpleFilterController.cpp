/*
 * Shows a range between two handles and lets the pointer drag it by the band in between. Each
 * handle holds its own value, and layoutHandles turns these into positions. A press on the band is
 * passed to the left handle, in that handle's coordinates, and draggingBand sends the later moves
 * and the release there too. Calls into the base class or the handles may end this control's life,
 * hence the safe pointers.
 */
#include "editor/displays/SimpleFilterController.h"

#include "editor/displays/FilterButton.h"
#include "editor/frame/GenericPluginInterface.h"
#include "gui/input/ModifierActions.h"

#include <algorithm>
#include <array>
#include <utility>

SimpleFilterController::SimpleFilterController(GenericPluginInterface& owner)
    : Control(owner.ui()), editor(owner), trackImage(ui().createBitmap()),
      leftHandle_(std::make_unique<FilterButton>(*this)), rightHandle_(std::make_unique<FilterButton>(*this)) {
    touchFlags = gui::touch::preferredTarget;
    gui::ValueControl::linkControls(*leftHandle_, *rightHandle_);
}

SimpleFilterController::~SimpleFilterController() = default;

void SimpleFilterController::setImages(const Images& images) {
    if (!images.track.empty())
        trackImage->loadResource(images.track);
    leftHandle_->setImages(images.leftNormal, images.leftActive);
    rightHandle_->setImages(images.rightNormal, images.rightActive);
    // The handles get their pictures first, since their height sets the control's. The layout
    // afterwards is needed even at an unchanged size, because the handle's width shortens the
    // track.
    setSize(width(), leftHandle_->height());
    layoutHandles();
}

void SimpleFilterController::bindParameters(AbstractPluginParameter& left, AbstractPluginParameter& right) {
    leftHandle_->setParameter(left);
    rightHandle_->setParameter(right);
}

// Geometry

float SimpleFilterController::trackLength() const {
    // How far a handle's left edge can travel: a width of 201 with a 20 pixel handle gives 180, so
    // a fraction of 0.5 lies at 90. The minimum of 1 keeps positionToFraction from dividing by
    // zero in a narrow control.
    return std::max(width() - leftHandle_->width() - 1.0f, 1.0f);
}

float SimpleFilterController::fractionToPosition(float fraction) const {
    return std::clamp(fraction, 0.0f, 1.0f) * trackLength();
}

float SimpleFilterController::positionToFraction(float x) const {
    return std::clamp(x / trackLength(), 0.0f, 1.0f);
}

void SimpleFilterController::layoutHandles() {
    for (FilterButton* handle : {leftHandle_.get(), rightHandle_.get()})
        handle->setX(fractionToPosition(handle->normalizedValue()));
    invalidate();
}

void SimpleFilterController::resized() {
    Control::resized();
    layoutHandles();
}

void SimpleFilterController::paint(gui::Canvas& canvas) {
    if (trackImage->isEmpty())
        return;
    const float top = (height() - trackImage->height()) / 2;
    const gui::Rect band{leftHandle_->position().x, top, rightHandle_->position().x + leftHandle_->width(),
                         top + trackImage->height()};
    // A picture as wide as the control stays in place while the handles uncover more or less of
    // it; one of another width is tiled along the band.
    if (gui::coordinatesDiffer(width(), trackImage->width()))
        canvas.drawBitmapTiled(*trackImage, trackImage->bounds(), band);
    else
        canvas.drawBitmap(*trackImage, band, {band.left, 0.0f});
}

// The pointer

bool SimpleFilterController::isOnBand(gui::Point point) const {
    return point.x >= leftHandle_->position().x && point.x < rightHandle_->frame.get().right;
}

void SimpleFilterController::highlightHandles(bool highlighted) {
    leftHandle_->highlightForced = highlighted;
    rightHandle_->highlightForced = highlighted;
}

/// The two gestures overlap, which makes them one undo step.
void SimpleFilterController::resetHandles() {
    const gui::SafePointer self(this);
    const std::array handles{leftHandle_.get(), rightHandle_.get()};
    // Three passes over both handles: both gestures are open before either value changes, and both
    // values are set before either gesture closes.
    for (const auto step : {&FilterButton::beginAlone, &FilterButton::jumpToDefault, &FilterButton::endChange})
        for (FilterButton* handle : handles)
            if (self)
                (handle->*step)();
}

void SimpleFilterController::mouseDown(gui::MouseButton button, gui::Point point, gui::Modifiers modifiers) {
    const gui::SafePointer self(this);
    Control::mouseDown(button, point, modifiers);
    if (!self || button != gui::MouseButton::left || isDoubleClick(modifiers) || !isOnBand(point))
        return;

    if (gui::modifierAction(modifiers) == gui::ModifierAction{.alternate = true}) {
        resetHandles();
    } else {
        draggingBand = true;
        leftHandle_->mouseDown(button, point - leftHandle_->position(), modifiers);
    }
}

void SimpleFilterController::mouseMove(gui::Point point, gui::Modifiers modifiers) {
    // The handle can move during the drag, so its position is read afresh for each event.
    if (draggingBand)
        leftHandle_->mouseMove(point - leftHandle_->position(), modifiers);
    else
        highlightHandles(isOnBand(point));
}

void SimpleFilterController::mouseUp(gui::MouseButton button, gui::Point point, gui::Modifiers modifiers) {
    const gui::SafePointer self(this);
    // The flag is cleared before the handle is called, since the control may not survive that
    // call. Releasing another button leaves the drag running.
    if (button == gui::MouseButton::left && std::exchange(draggingBand, false)) {
        leftHandle_->mouseUp(button, point - leftHandle_->position(), modifiers);
        // The handle may believe that the pointer is on it, and would never hear that it left.
        if (self)
            leftHandle_->mouseExit();
    }
    if (self)
        Control::mouseUp(button, point, modifiers);
}

void SimpleFilterController::mouseExit() {
    highlightHandles(false);
    Control::mouseExit();
}
