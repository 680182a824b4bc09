#pragma once

#include "gui/controls/Control.h"

namespace gui {

/// Stretchable space in a `ControlBar`.
class FlexibleControl : public Control {
public:
    using Control::Control;

    /// 0 or less for no limit.
    Property<float> maxWidth{0.0f};
    Property<float> minWidth{0.0f};
    /// What the bar adds this control's share to. Follows every resize but the bar's own.
    Property<float> naturalWidth{0.0f};
    /// Its part of the free width, relative to the other flexible children.
    Property<float> flexWeight{1.0f};

    void resized() override {
        naturalWidth = width();
        Control::resized();
    }
};

} // namespace gui
