#pragma once

#include "gui/platform/UserInterface.h"
#include "gui/widgets/Button.h"
#include "gui/widgets/Knob.h"

#include <utility>

namespace gui {
class ControlBar;
class FlexibleControl;
class Label;
class SelectButton;
class ToggleButton;
} // namespace gui

class ABButton;
class AbstractPluginParameter;
class GenericPluginInterface;

/// Makes controls and puts them where the editor's coordinates say, whichever panel they belong to.
///
///     placer.enterGroup(placer.addPanel(40, 30, 200, 100));
///     auto& knob = placer.addKnob(60, 40, knobStyle); // at (20, 10) in the panel
///     auto& image = placer.add<gui::Image>(120, 40);
///     placer.returnToRoot();
///
/// The window owns what it makes. The placer is a plain value, and its copies are independent.
class ControlPlacer {
public:
    /// Starts at the root control, where (0, 0) means `offset`.
    explicit ControlPlacer(GenericPluginInterface& editor, gui::Point offset = {});

    gui::Control& parent() const { return *parent_; }

    /// Makes `group` the parent of what follows. Keeping the result holds the group's updates back, so that it is laid
    /// out once.
    UpdatedObject::Lock enterGroup(gui::Control& group);
    void returnToRoot();

    /// The next control to be placed goes into `container` instead, and takes and follows its width.
    void placeNextIn(gui::Control& container) { pendingContainer = &container; }

    void place(gui::Control& control, int x, int y);
    /// Also gives the control the editor's animator, and lets the pointer hit it where it is half transparent.
    void placeAnimated(gui::AnimatedControl& control, int x, int y);

    /// Makes a `T(ui, arguments...)` and places it.
    template <typename T, typename... Arguments>
    T& add(int x, int y, Arguments&&... arguments) {
        T& control = parent_->ui().create<T>(std::forward<Arguments>(arguments)...);
        place(control, x, y);
        return control;
    }

    template <typename T, typename... Arguments>
    T& addAnimated(int x, int y, Arguments&&... arguments) {
        T& control = parent_->ui().create<T>(std::forward<Arguments>(arguments)...);
        placeAnimated(control, x, y);
        return control;
    }

    gui::Button& addButton(int x, int y, int width, gui::Button::Style& style);
    gui::ToggleButton& addToggleButton(int x, int y, gui::Button::Style& style);
    gui::ToggleButton& addToggleButton(int x, int y, int width, gui::Button::Style& style);
    gui::SelectButton& addSelectButton(int x, int y, gui::Button::Style& style);
    /// At its fixed place in the top bar.
    ABButton& addABButton(gui::Button::Style& style);
    /// With the value display and typed entry, but not yet bound.
    gui::Knob& addKnob(int x, int y, gui::Knob::Style& style);

    /// A label from `x` up to the control, on its row.
    gui::Label& addLabelFor(int x, gui::Control& control);
    /// A small readout on the expert panel's caption row.
    gui::Label& addCaption(int x);

    /// Always a child of the root.
    gui::Control& addPanel(int x, int y, int width, int height);
    gui::ControlBar& addControlBar(int width);
    gui::Control& addSpacer(int width);
    gui::FlexibleControl& addFlexibleSpace();

    /// One menu item for each value of an indexed parameter.
    static void addParameterChoices(gui::SelectButton& button, const AbstractPluginParameter& parameter);

private:
    GenericPluginInterface* frame;
    gui::Control* baseParent;
    gui::Control* parent_;
    gui::Control* pendingContainer = nullptr;
    gui::Point baseOrigin;
    /// Where the editor's (0, 0) lies in the parent.
    gui::Point origin;
};
