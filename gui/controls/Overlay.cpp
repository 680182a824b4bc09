/*
 * Draws registered controls a second time above a colour that fills the window, and finds them
 * again by point or index. Painting walks the order list forwards and hit testing walks it
 * backwards, so the control drawn last is found first. Controls are held through safe pointers, so
 * a destroyed one leaves a null entry and the other indices stay valid. Closing runs from an
 * optional fade through a posted event to the removal.
 */
#include "gui/controls/Overlay.h"

#include "gui/animation/Animator.h"
#include "gui/animation/FadeAnimation.h"
#include "gui/drawing/Canvas.h"
#include "gui/platform/UserInterface.h"

namespace gui {

namespace {

constexpr int fadeInMs = 150;
constexpr int removalEvent = 0;

bool liesInside(const Rect& inner, const Rect& outer) {
    return inner.left >= outer.left && inner.right <= outer.right && inner.top >= outer.top &&
           inner.bottom <= outer.bottom;
}

} // namespace

Overlay::Overlay(UserInterface& userInterface) : AnimatedControl(userInterface) {}

Overlay::~Overlay() {
    deleteChildren();
}

void Overlay::addControl(Control& control, HitTest hitTest) {
    // The index is taken before registered grows, so the first control gets 0. Swapping the two
    // lines would store an index one too high.
    order.push_back(controlCount());
    registered.push_back({&control, hitTest});
}

Control* Overlay::registeredControl(int index) const {
    return index >= 0 && index < controlCount() ? registered[static_cast<std::size_t>(index)].control.get() : nullptr;
}

std::optional<int> Overlay::indexOf(const Control& control) const {
    for (int index = 0; index < controlCount(); ++index) {
        if (registeredControl(index) == &control)
            return index;
    }
    return std::nullopt;
}

std::optional<int> Overlay::controlAt(Point point) const {
    for (std::size_t remaining = order.size(); remaining > 0; --remaining) {
        const int index = order[remaining - 1];
        const Control* control = registeredControl(index);
        // Order can be edited from outside; this null test also keeps a bad index away from the
        // unchecked access to registered below.
        if (!control || !control->isShowing())
            continue;
        const Point local = point - control->positionInRoot();
        const bool hit = registered[static_cast<std::size_t>(index)].hitTest == HitTest::rectangle
                             ? control->localBounds().contains(local)
                             : control->containsPoint(local);
        if (hit && control->bounds().contains(local))
            return index;
    }
    return std::nullopt;
}

Point Overlay::controlAnchor(int index) const {
    const Control* control = registeredControl(index);
    if (!control)
        return {};
    Point anchorPoint = control->boundsInRoot().center();
    const Control* next = registeredControl(index + 1);
    // The shift is half of both half-heights. With heights 40 and 20 on a common centre, the inner
    // edge is 10 below it and the outer edge 20, so the marker goes to 60 / 4 - 1 = 14, in the
    // strip between them.
    if (next && next->visible && next->parent.get() == control->parent.get() && liesInside(next->frame, control->frame))
        anchorPoint.y += (control->height() + next->height()) / 4 - 1.0f;
    return anchorPoint;
}

void Overlay::show() {
    coverWindow();
    if (liveAnimator()) {
        opacity = 1;
        fadeControl(liveAnimator(), *this, fullOpacity, fadeInMs);
    }
}

void Overlay::close() {
    if (Animator* fader = liveAnimator()) {
        fader->start<FadeAnimation>(*this, 0).finished.setPrimaryHandler(this, &Overlay::scheduleRemoval);
    } else {
        opacity = 0;
        scheduleRemoval();
    }
}

void Overlay::scheduleRemoval() {
    // Posting lets the fade's finished handler return before the overlay is destroyed.
    ui().postToUIThread(*this, removalEvent);
}

void Overlay::handlePostedEvent(int code) {
    if (code != removalEvent)
        return;
    // Nothing may touch a member after destroy. An overlay that the window does not own is merely
    // detached.
    if (ui().owns(*this))
        ui().destroy(*this);
    else
        parent = nullptr;
}

void Overlay::paint(Canvas& canvas) {
    canvas.fillRect(localBounds(), colour);
    for (const int index : order) {
        Control* control = registeredControl(index);
        if (!control || !control->isShowing())
            continue;
        const Canvas::SavedState saved(canvas);
        // The controls need not be children of the overlay, so the offset comes from root
        // positions. The saved state undoes it before the next control.
        canvas.moveOrigin(control->positionInRoot() - positionInRoot());
        canvas.clip = control->localBounds().intersected(canvas.clip);
        control->draw(canvas, drawVariantFor(index));
    }
}

} // namespace gui
