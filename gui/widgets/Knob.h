#pragma once

#include "gui/drawing/Bitmap.h"
#include "gui/input/ValueDragMapper.h"
#include "gui/widgets/RolloverValueControl.h"

#include <array>
#include <memory>
#include <optional>
#include <string>

namespace gui {

/// A rotary control: an overlay image, turned to the value, on a back image.
///
/// It follows a vertical drag, a drag of its handle around the centre, and the wheel; the alternate key resets it.
/// Without a back image it is a ring that jumps to where it is clicked. A turn is an angle as a fraction of the circle,
/// clockwise from the top.
class Knob : public RolloverValueControl {
public:
    enum class OverlayImage { normal, highlighted, onHandle, dragging };

    /// The images and hit geometry that many knobs share.
    class Style : public Component {
    public:
        explicit Style(UserInterface& userInterface);

        /// The degrees beyond the ends of a ring, and on each side of the handle, that still hit.
        Property<float> hitAngleMargin{30.0f};
        /// If 0, `setImages` takes it from the back image.
        Property<float> outerRadius{0.0f};
        Property<float> innerRadius{2.0f};
        /// Shrinks the knob's `bounds`.
        Property<float> inset{0.0f};

        /// Loads built-in images. The back images' names may be empty.
        void setImages(const std::string& backNormalName, const std::string& overlayNormalName,
                       const std::string& backHighlightedName, const std::string& overlayHighlightedName,
                       const std::string& overlayOnHandleName, const std::string& overlayDraggingName);

        Bitmap& backNormal() const { return *normal; }
        Bitmap& backHighlighted() const { return *highlighted; }
        Bitmap& overlay(OverlayImage image) const { return *overlays[static_cast<std::size_t>(image)]; }

    private:
        std::unique_ptr<Bitmap> normal;
        std::unique_ptr<Bitmap> highlighted;
        std::array<std::unique_ptr<Bitmap>, 4> overlays;
    };

    Knob(UserInterface& userInterface, Style& sharedStyle);

    Property<bool> acceleration{true, this};
    /// A handle drag does not cross the gap from one end to the other.
    Property<bool> preventJumps{true};
    /// The arc, in whole degrees from 1 to 360.
    Property<float> angleRange{300.0f, this};
    /// Of the arc's middle, in whole degrees from -359 to 359.
    Property<float> rotation{0.0f, this};
    Property<bool> showDefaultWhenDisabled{false, this};
    Property<float> fineFactor{0.1f, this};

    Style& style() const { return style_; }

    /// The turn that is shown.
    float valueTurn() const { return valueTurn_; }
    float positionForValue(int someValue) const;

    /// Beyond the range for a turn in the gap.
    int valueAtPosition(float turn) const;
    float angleAtPoint(Point point) const;

    Rect bounds() const override { return insetBounds(style_.inset); }
    int alphaAt(Point point) const override;
    void paint(Canvas& canvas) override;
    void draw(Canvas& canvas, DrawVariant variant) override;
    void backingScaleChanged() override;
    void mouseDown(MouseButton button, Point point, Modifiers modifiers) override;
    void mouseMove(Point point, Modifiers modifiers) override;
    void mouseUp(MouseButton button, Point point, Modifiers modifiers) override;
    void mouseEnter() override;
    void mouseExit() override;
    bool mouseWheel(WheelPhase phase, Point point, Modifiers modifiers, Point steps, Point deltas) override;

protected:
    void constrainValue(AbstractProperty& property) override;

private:
    enum class HoverState { outside, overKnob, overHandle };
    enum class DragMode { none, linear, aroundCenter };

    struct OverlayLook {
        OverlayImage image;
        float turn;
    };

    bool isRing() const { return style_.backNormal().isEmpty(); }
    bool hitRing(Point point, float centerTurn, float halfWidthDegrees) const;
    void updateAngle();
    void setHoverState(HoverState state);
    void dragAroundCenter(Point point);
    OverlayImage wantedOverlay() const;
    bool overlayIsCurrent() const;
    const Bitmap& turnedOverlay();

    Style& style_;
    ValueDragMapper dragMapper;
    float valueTurn_ = 0.0f;
    HoverState hoverState = HoverState::outside;
    DragMode dragMode = DragMode::none;
    /// The press on a ring that, when released there, sets the value.
    bool jumpArmed = false;
    float lastY = 0.0f;
    /// From the pointer to the value, when the handle was grabbed.
    float grabOffsetTurn = 0.0f;

    std::unique_ptr<Bitmap> overlayCache;
    std::optional<OverlayLook> cachedLook;
};

} // namespace gui
