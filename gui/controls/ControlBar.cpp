#include "gui/controls/ControlBar.h"

#include "gui/controls/FlexibleControl.h"
#include "gui/platform/UserInterface.h"

#include <algorithm>
#include <cmath>

namespace gui {

namespace {

/// Widths and weights up to this count as none.
constexpr float negligible = 0.01f;

/// A visible child's place in the row.
struct Cell {
    Control* child;
    /// Null if the child keeps its width.
    FlexibleControl* flexible;
    float gapBefore;
    float width;
    /// 0 once the child can take no more.
    float weight;
};

std::vector<Cell> measure(const std::vector<Control*>& children, float spacing, bool stretching) {
    std::vector<Cell> cells;
    for (Control* child : children) {
        if (!child->visible)
            continue;
        auto* flexible = stretching ? dynamic_cast<FlexibleControl*>(child) : nullptr;
        cells.push_back({child, flexible, child == children.front() ? 0.0f : spacing,
                         flexible ? flexible->naturalWidth.get() : child->width(),
                         flexible ? std::max(flexible->flexWeight.get(), 0.0f) : 0.0f});
    }
    return cells;
}

float freeWidth(const std::vector<Cell>& cells, float available) {
    for (const Cell& cell : cells)
        available -= cell.gapBefore + cell.width;
    return available;
}

float totalWeight(const std::vector<Cell>& cells) {
    float sum = 0.0f;
    for (const Cell& cell : cells)
        sum += cell.weight;
    return sum;
}

/// One round of handing out `free` by weight, in whole device pixels.
void shareOut(std::vector<Cell>& cells, float free, float scale) {
    float remainingWeight = totalWeight(cells);
    for (Cell& cell : cells) {
        if (cell.weight <= 0.0f)
            continue;
        const float share = std::trunc(cell.weight * free / remainingWeight * scale) / scale;
        free -= share;
        remainingWeight -= cell.weight;

        float wanted = std::max(cell.width + share, cell.flexible->minWidth.get());
        if (cell.flexible->maxWidth > 0.0f)
            wanted = std::min(wanted, cell.flexible->maxWidth.get());
        if (std::abs(wanted - cell.width) > negligible)
            cell.width = wanted;
        else
            cell.weight = 0.0f;
    }
}

void place(const Cell& cell, Point topLeft) {
    const float natural = cell.flexible ? cell.flexible->naturalWidth.get() : 0.0f;
    cell.child->frame = Rect::fromSize(topLeft, cell.width, cell.child->height());
    if (cell.flexible)
        cell.flexible->naturalWidth = natural;
}

} // namespace

ControlBar::ControlBar(UserInterface& userInterface) : AnimatedControl(userInterface) {
    touchFlags = touch::passesDrags;
}

ControlBar::~ControlBar() {
    layoutHold = true;
    deleteChildren();
}

void ControlBar::propertyChanged(AbstractProperty& property) {
    if (&property == &alignment || &property == &sizeToContent || &property == &margin || &property == &spacing)
        requestLayout();
    else
        AnimatedControl::propertyChanged(property);
}

void ControlBar::childChanged(Control* child, Change change) {
    AnimatedControl::childChanged(child, change);
    if (!layoutHold && change != Change::opacity && change != Change::opaqueArea)
        requestLayout();
}

void ControlBar::resized() {
    const SafePointer self(this);
    AnimatedControl::resized();
    if (self && !sizeToContent)
        requestLayout();
}

void ControlBar::requestLayout() {
    layoutPending = true;
    requestUpdate();
}

void ControlBar::update() {
    if (layoutPending && !layoutHold) {
        layout();
        layoutPending = false;
        if (!layoutChanged.fire(this))
            return;
    }
    AnimatedControl::update();
}

void ControlBar::layout() {
    std::vector<Cell> cells = measure(children(), spacing, !(sizeToContent && crossLayout == Layout::top));
    const float available = width() - 2 * margin;
    while (std::abs(freeWidth(cells, available)) > negligible && totalWeight(cells) > negligible)
        shareOut(cells, freeWidth(cells, available), ui().scale());

    float rowHeight = 0.0f;
    for (const Cell& cell : cells)
        rowHeight = std::max(rowHeight, cell.child->height());
    const float barHeight = sizeToContent ? rowHeight : height();

    layoutHold = true;
    float x = margin + (sizeToContent ? 0.0f : freeWidth(cells, available) * leadingShare(alignment.get()));
    for (const Cell& cell : cells) {
        x += cell.gapBefore;
        place(cell, {x, (barHeight - cell.child->height()) * leadingShare(crossLayout.get())});
        x += cell.width;
    }
    if (sizeToContent)
        setSize(x + margin, rowHeight);
    layoutHold = false;
}

} // namespace gui
