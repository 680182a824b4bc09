#pragma once

#include "gui/widgets/RolloverManager.h"
#include "gui/widgets/ValueControl.h"

namespace gui {

/// A value control that lights up under the pointer.
class RolloverValueControl : public ValueControl {
public:
    using ValueControl::ValueControl;

    /// Keeps the highlight on.
    Property<bool> highlightForced{false, this};
    /// The opacity without a highlight.
    Property<int> highlightBase{fullOpacity, this};

    /// 0..255.
    int highlightLevel() const { return rollover_.level(); }

    void propertyChanged(AbstractProperty& property) override;

protected:
    /// Fades the highlight in, or out unless it is forced.
    void setPointerInside(bool inside);

    RolloverManager& rollover() { return rollover_; }

private:
    RolloverManager rollover_{*this};
    bool pointerInside = false;
};

} // namespace gui
