/*
 * Makes widgets and positions them within their parent, from coordinates that span the whole
 * editor. `enterGroup` chooses the parent and computes `origin`; `place` then sets that parent and
 * adds the origin. The origin is computed once, so a group needs its final position before it is
 * entered. Panels, spacers and flexible spaces bypass `place` and are added to their parent
 * directly.
 */
#include "editor/frame/ControlPlacer.h"

#include "core/math/Rounding.h"
#include "editor/frame/GenericPluginInterface.h"
#include "editor/frame/topbar/ABButton.h"
#include "gui/controls/ControlBar.h"
#include "gui/controls/FlexibleControl.h"
#include "gui/controls/RootControl.h"
#include "gui/widgets/Label.h"
#include "gui/widgets/SelectButton.h"
#include "gui/widgets/ToggleButton.h"

#include <utility>

namespace {

constexpr int halfTransparent = 128;
constexpr float controlBarHeight = 24.0f;

constexpr int abButtonX = 337;
constexpr int abButtonY = 9;
constexpr int abButtonWidth = 24;

constexpr int captionY = 383;
constexpr float captionWidth = 50.0f;
constexpr float captionHeight = 16.0f;

gui::Point toPoint(int x, int y) {
    return {static_cast<float>(x), static_cast<float>(y)};
}

template <typename T>
T& withWidth(T& control, int width) {
    control.setSize(static_cast<float>(width), control.height());
    return control;
}

} // namespace

ControlPlacer::ControlPlacer(GenericPluginInterface& editor, gui::Point offset)
    : frame(&editor), baseParent(&editor.rootControl()), parent_(baseParent), baseOrigin(offset), origin(offset) {}

// Subtracts the positions of the group and of its ancestors below the root from the base offset.
// With no offset, a panel at (40, 30) and a group at (5, 10) inside it give an origin of (-45,
// -40), so `place(control, 60, 50)` lands at (15, 10) in the group. Each call starts from
// `baseOrigin`, so one group can follow another without `returnToRoot`.
UpdatedObject::Lock ControlPlacer::enterGroup(gui::Control& group) {
    parent_ = &group;
    origin = baseOrigin;
    for (const gui::Control* each = parent_; each && each != baseParent; each = each->parent)
        origin -= each->position();
    return UpdatedObject::Lock(group);
}

void ControlPlacer::returnToRoot() {
    parent_ = baseParent;
    origin = baseOrigin;
}

void ControlPlacer::place(gui::Control& control, int x, int y) {
    // The exchange empties the slot, so just this one control is diverted. `x` and `y` go unused
    // here. The container's width is taken now, and the anchors handle later changes.
    if (gui::Control* container = std::exchange(pendingContainer, nullptr)) {
        control.parent = container;
        control.setSize(container->width(), control.height());
        control.anchors = gui::anchor::left | gui::anchor::top | gui::anchor::right;
        return;
    }
    control.parent = parent_;
    control.setPosition(origin + toPoint(x, y));
}

void ControlPlacer::placeAnimated(gui::AnimatedControl& control, int x, int y) {
    place(control, x, y);
    control.animator = frame->animator();
    control.hitThreshold = halfTransparent;
}

gui::Button& ControlPlacer::addButton(int x, int y, int width, gui::Button::Style& style) {
    return withWidth(addAnimated<gui::Button>(x, y, style), width);
}

gui::ToggleButton& ControlPlacer::addToggleButton(int x, int y, gui::Button::Style& style) {
    return addAnimated<gui::ToggleButton>(x, y, style);
}

gui::ToggleButton& ControlPlacer::addToggleButton(int x, int y, int width, gui::Button::Style& style) {
    return withWidth(addToggleButton(x, y, style), width);
}

gui::SelectButton& ControlPlacer::addSelectButton(int x, int y, gui::Button::Style& style) {
    return addAnimated<gui::SelectButton>(x, y, style);
}

ABButton& ControlPlacer::addABButton(gui::Button::Style& style) {
    return withWidth(addAnimated<ABButton>(abButtonX, abButtonY, style), abButtonWidth);
}

// Registration uses services that the frame builds after its placer, so knobs have to wait until
// the frame is constructed.
gui::Knob& ControlPlacer::addKnob(int x, int y, gui::Knob::Style& style) {
    auto& knob = add<gui::Knob>(x, y, style);
    knob.animator = frame->animator();
    frame->registerValueControl(knob);
    return knob;
}

// The control must already be placed in the current parent. Its row is turned back into editor
// coordinates because `add` applies the origin again: with an origin of (-40, -30), a control at
// (100, 20) and an `x` of 60, the label lands at (20, 20) and is 100 - 20 = 80 wide.
gui::Label& ControlPlacer::addLabelFor(int x, gui::Control& control) {
    auto& label = add<gui::Label>(x, truncateToInt(control.position().y - origin.y));
    const int room = truncateToInt(control.position().x - label.position().x);
    label.autoSize = room <= 0;
    label.setSize(room > 0 ? static_cast<float>(room) : label.width(), control.height());
    label.verticalLayout = gui::Layout::center;
    if (gui::Control* owner = control.parent)
        owner->bringToFront(control);
    return label;
}

gui::Label& ControlPlacer::addCaption(int x) {
    auto& label = add<gui::Label>(x, captionY);
    label.autoSize = false;
    label.setSize(captionWidth, captionHeight);
    return label;
}

// Uses the base parent and offset, so the group entered at the moment makes no difference, and a
// container waiting from `placeNextIn` stays waiting.
gui::Control& ControlPlacer::addPanel(int x, int y, int width, int height) {
    auto& panel = baseParent->add<gui::Control>();
    const gui::Point topLeft = baseOrigin + toPoint(x, y);
    panel.setBounds(topLeft.x, topLeft.y, static_cast<float>(width), static_cast<float>(height));
    return panel;
}

gui::ControlBar& ControlPlacer::addControlBar(int width) {
    auto& bar = add<gui::ControlBar>(0, 0);
    bar.setSize(static_cast<float>(width), controlBarHeight);
    return bar;
}

gui::Control& ControlPlacer::addSpacer(int width) {
    auto& spacer = parent_->add<gui::Control>();
    spacer.setSize(static_cast<float>(width), parent_->height());
    return spacer;
}

gui::FlexibleControl& ControlPlacer::addFlexibleSpace() {
    auto& space = parent_->add<gui::FlexibleControl>();
    space.setSize(0.0f, parent_->height());
    return space;
}

// Both ends count: a range of 1 to 4 adds four items, and the first of them stands for 1, not 0.
void ControlPlacer::addParameterChoices(gui::SelectButton& button, const AbstractPluginParameter& parameter) {
    const int last = truncateToInt(parameter.getMax());
    for (int value = truncateToInt(parameter.getMin()); value <= last; ++value)
        button.addItem(parameter.valueToString(static_cast<float>(value)));
}
