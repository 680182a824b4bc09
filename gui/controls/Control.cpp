// The tree and its geometry. Input is in ControlInput.cpp and painting in ControlPainting.cpp.

#include "gui/controls/Control.h"

#include "core/object/ScopeExit.h"
#include "gui/controls/RootControl.h"
#include "gui/platform/UserInterface.h"

#include <algorithm>
#include <cmath>

namespace gui {

namespace {

/// A smaller change of size is no resize.
constexpr float sizeTolerance = 0.01f;

/// Moves a child's two edges on one axis after its parent grew.
void followAnchors(float& start, float& end, float growth, bool anchoredAtStart, bool anchoredAtEnd) {
    // With a growth of 10, an edge anchored at the end moves by 10. Anchored at both, the child
    // widens by 10; at the end only, it shifts by 10; at neither, it shifts by 5; at the start
    // only, it stays.
    if (anchoredAtEnd) {
        start += anchoredAtStart ? 0.0f : growth;
        end += growth;
    } else if (!anchoredAtStart) {
        start += growth / 2;
        end += growth / 2;
    }
}

} // namespace

Control::Control(UserInterface& userInterface) : Component(userInterface) {}

Control::~Control() {
    releaseCapture();
    // The token ends before the children and the parent are let go, so safe pointers to this
    // control no longer reach it while it is taken apart.
    retire();
    deletingChildren = true;
    // Clearing a child's parent makes it detach itself, which shortens the list and ends the loop.
    // The children are detached here, not destroyed.
    while (!children_.empty())
        children_.back()->parent = nullptr;
    parent = nullptr;
}

void Control::propertyChanged(AbstractProperty& property) {
    if (&property == &frame) {
        frameChanged();
    } else if (&property == &opacity) {
        // A hidden control looks the same at any opacity, so only the parent is told.
        if (visible)
            appearanceChanged();
        notifyChange(Change::opacity);
    } else if (&property == &visible) {
        if (opacity > 0)
            appearanceChanged();
        notifyChange(Change::visibility);
    } else if (&property == &parent) {
        parentChanged();
    } else if (&property == &opaque) {
        updateOpaqueArea();
    }
}

void Control::adoptChild(std::unique_ptr<Control> child) {
    // The window takes ownership first; setting the parent then attaches the child through
    // `parentChanged`.
    ui().adopt(std::move(child)).parent = this;
}

void Control::bringToFront(Control& child) {
    const auto found = std::ranges::find(children_, &child);
    if (found == children_.end())
        return;
    // The last child is the front one: bringing a forward in a, b, c gives b, c, a.
    std::rotate(found, found + 1, children_.end());
    child.invalidate();
}

void Control::deleteChildren() {
    // Silences the notice for each child; one notice with a null child follows at the end, so
    // `childChanged` must accept null for `detached`.
    deletingChildren = true;
    while (!children_.empty()) {
        Control& child = *children_.back();
        // Children that the window does not own belong to their makers and are only detached.
        if (ui().owns(child)) {
            child.deleteChildren();
            ui().destroy(child);
        } else {
            child.parent = nullptr;
        }
    }
    deletingChildren = false;
    if (!ui().isShuttingDown())
        childrenChanged(nullptr, Change::detached);
}

void Control::parentChanged() {
    const SafePointer self(this);
    if (currentParent)
        currentParent->detachChild(*this);
    // Detaching runs handlers, which may destroy this control or give it another parent. In the
    // latter case the nested call has already attached it, and a second attachment would list it
    // twice.
    if (self && parent.get() && !currentParent)
        parent.get()->attachChild(*this);
}

void Control::attachChild(Control& child) {
    children_.push_back(&child);
    child.currentParent = this;
    childrenChanged(&child, Change::attached);
}

void Control::detachChild(Control& child) {
    std::erase(children_, &child);
    child.currentParent = nullptr;
    if (focusedChild_ == &child)
        focusedChild_ = nullptr;
    // The focus and hover pointers are cleared before the early return below, so that they never
    // keep a detached child, even during teardown.
    const bool wasHovered = hover_ == &child;
    if (wasHovered)
        hover_ = this;
    if (deletingChildren || ui().isShuttingDown())
        return;

    childrenChanged(&child, Change::detached);
    if (wasHovered)
        child.exitHoverChain();
}

void Control::childrenChanged(Control* child, Change change) {
    // `appliedFrame` is the area the child occupied when last laid out, in this control's
    // coordinates. Without a child the whole control is repainted.
    invalidate(child ? child->appliedFrame : localBounds());
    updateOpaqueArea();
    childChanged(child, change);
}

void Control::notifyChange(Change change) {
    if (currentParent)
        currentParent->childChanged(this, change);
}

void Control::childChanged(Control* child, Change change) {
    // A child that only moved takes its opaque area with it.
    if (change == Change::opaqueArea || (change == Change::frame && !child->ownOpaqueArea.isEmpty()))
        updateOpaqueArea();
}

void Control::setBounds(float x, float y, float newWidth, float newHeight) {
    frame = Rect::fromSize({x, y}, newWidth, newHeight);
}

void Control::setPosition(Point topLeft) {
    setBounds(topLeft.x, topLeft.y, width(), height());
}

void Control::setX(float x) {
    setPosition({x, position().y});
}

void Control::setY(float y) {
    setPosition({position().x, y});
}

void Control::setSize(float newWidth, float newHeight) {
    frame = Rect::fromSize(position(), newWidth, newHeight);
}

void Control::coverWindow() {
    parent = &ui().rootControl();
    frame = ui().rootControl().localBounds();
    // Anchors act only when the parent changes size, so the frame has to cover the window
    // beforehand.
    anchors = anchor::all;
}

Rect Control::insetBounds(float inset) const {
    const Rect inner = localBounds().grown(-inset);
    // Too large an inset makes the edges cross: 10 by 10 with an inset of 6 runs from 6 to 4, and
    // gives an empty rectangle at the origin.
    return inner.isEmpty() ? Rect{} : inner;
}

Point Control::positionInRoot() const {
    Point sum;
    // The topmost control's own position is not added, as the sum is relative to it.
    for (const Control* control = this; control->currentParent; control = control->currentParent)
        sum += control->position();
    return sum;
}

bool Control::isShowing() const {
    Rect remaining = localBounds();
    for (const Control* control = this; control; control = control->currentParent) {
        // Clips the remaining area to each ancestor in turn, in that ancestor's coordinates. A
        // child 20 wide at x 90 in a parent 100 wide keeps 90 to 100 and shows; at x 100 nothing
        // is left. Siblings lying on top are not considered.
        remaining = remaining.intersected(control->localBounds());
        if (!control->visible || control->opacity <= 0 || remaining.isEmpty())
            return false;
        remaining = remaining.moved(control->position());
    }
    return true;
}

void Control::resized() {
    resizedEvent.fire(this);
}

void Control::frameChanged() {
    // The old and the new area reach the parent as one rectangle.
    const SafePointer self(this);
    lock();
    // `resized` may destroy this control, so the lock is released only if it still exists.
    const ScopeExit release([&self] {
        if (self)
            self->unlock();
    });

    invalidate();
    const Rect oldFrame = std::exchange(appliedFrame, frame.get());
    // The pending area is in local coordinates and must keep its place in the parent. After a move
    // from x 10 to 30, local 5 becomes -15, which is still 15 in the parent.
    pendingDirty = pendingDirty.moved(oldFrame.topLeft() - position());
    invalidate();

    const Point growth{width() - oldFrame.width(), height() - oldFrame.height()};
    if (std::abs(growth.x) > sizeTolerance || std::abs(growth.y) > sizeTolerance) {
        // Children are placed first, so that `resized` handlers find them in their new positions
        // and can override them.
        layOutChildren(growth);
        resized();
        if (!self)
            return;
        updateOpaqueArea();
    }
    notifyChange(Change::frame);
}

void Control::layOutChildren(Point growth) {
    for (std::size_t i = 0; i < children_.size(); ++i) { // NOLINT(modernize-loop-convert): handlers may add children
        Control& child = *children_[i];
        const int edges = child.anchors;
        Rect moved = child.frame;
        followAnchors(moved.left, moved.right, growth.x, (edges & anchor::left) != 0, (edges & anchor::right) != 0);
        followAnchors(moved.top, moved.bottom, growth.y, (edges & anchor::top) != 0, (edges & anchor::bottom) != 0);
        // Setting the frame runs the child's own `frameChanged`, which carries the layout down the
        // tree.
        child.frame = moved;
    }
}

} // namespace gui
