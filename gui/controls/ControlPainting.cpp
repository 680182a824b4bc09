// Dirty areas travel up the tree as one rectangle a control; painting comes down it.

#include "gui/controls/Control.h"
#include "gui/drawing/Canvas.h"

#include <algorithm>

namespace gui {

void Control::invalidate(const Rect& area) {
    if (!visible || opacity < 1)
        return;
    pendingDirty.unite(area.intersected(localBounds()));
    requestUpdate();
}

void Control::appearanceChanged() {
    // Not through `invalidate`, which would ignore a control that has just vanished.
    pendingDirty.unite(localBounds());
    updateOpaqueArea();
    requestUpdate();
}

void Control::update() {
    const SafePointer self(this);
    UpdatedObject::update();
    if (self && !pendingDirty.isEmpty())
        invalidateRect(std::exchange(pendingDirty, {}));
}

void Control::invalidateRect(const Rect& area) {
    if (currentParent)
        currentParent->invalidate(area.moved(position()));
}

void Control::updateOpaqueArea() {
    std::vector<Rect> areas;
    for (const Control* child : children_) {
        if (!child->ownOpaqueArea.isEmpty())
            areas.push_back(child->ownOpaqueArea.moved(child->position()));
    }
    std::ranges::stable_sort(areas, compareTopLeft<float>);

    Rect covered;
    for (const Rect& area : areas)
        covered.uniteOpaque(area);
    childrenOpaqueArea = covered.intersected(localBounds());

    Rect own;
    if (visible && opacity == fullOpacity)
        own = opaque ? localBounds() : childrenOpaqueArea;
    if (!propertyValuesEqual(own, ownOpaqueArea)) {
        ownOpaqueArea = own;
        notifyChange(Change::opaqueArea);
    }
}

void Control::paintTree(Canvas& canvas) {
    const Rect area = localBounds().intersected(canvas.clip);
    if (area.isEmpty())
        return;
    canvas.opacity = opacity * canvas.opacity / fullOpacity;

    Rect uncovered = area;
    if (canvas.opacity == fullOpacity)
        uncovered.subtract(childrenOpaqueArea);
    if (!uncovered.isEmpty()) {
        canvas.clip = uncovered;
        paint(canvas);
    }

    canvas.clip = area;
    for (std::size_t i = 0; i < children_.size(); ++i) { // NOLINT(modernize-loop-convert): painting may add children
        Control& child = *children_[i];
        if (!child.visible || child.opacity <= 0)
            continue;
        const Canvas::SavedState saved(canvas);
        canvas.moveOrigin(child.position());
        child.paintTree(canvas);
    }
}

void Control::draw(Canvas& canvas, DrawVariant /*variant*/) {
    paint(canvas);
}

void Control::backingScaleChanged() {
    for (Control* child : children_)
        child->backingScaleChanged();
}

} // namespace gui
