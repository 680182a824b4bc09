#pragma once

#include "gui/controls/AnimatedControl.h"

namespace gui {

/// Lays its visible children out in a row. `FlexibleControl`s share the width that the others leave.
///
/// The layout is the bar's update: hold an `UpdatedObject::Lock` while filling it, and it runs once.
class ControlBar : public AnimatedControl {
public:
    explicit ControlBar(UserInterface& userInterface);

    /// Destroys the children too.
    ~ControlBar() override;

    Property<Alignment> alignment{Alignment::center, this};
    /// The bar takes the width of its row and the height of its tallest child.
    Property<bool> sizeToContent{false, this};
    /// Takes effect at the next layout.
    Property<Layout> crossLayout{Layout::center, this};
    /// Before and after the row.
    Property<float> margin{0.0f, this};
    /// Before every visible child but the very first.
    Property<float> spacing{0.0f, this};

    /// Fired with the `ControlBar*`.
    NotifyEvent layoutChanged;

    void resized() override;
    void propertyChanged(AbstractProperty& property) override;

protected:
    void childChanged(Control* child, Change change) override;
    void update() override;

private:
    void requestLayout();
    void layout();

    /// While set, the bar ignores what happens to its children.
    bool layoutHold = false;
    bool layoutPending = false;
};

} // namespace gui
