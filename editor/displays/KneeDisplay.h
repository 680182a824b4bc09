#pragma once

#include "editor/displays/LevelDisplay.h"
#include "gui/drawing/Bitmap.h"

#include <memory>
#include <vector>

class LevelSource;
class TransformSource;

/// A static transfer curve, output level over input level, with a crosshair on the threshold. The part left of the
/// present input level has the "low" colours.
///
/// The input axis mirrors the output axis. The curve is computed when it is painted after `invalidateCurve`, and the
/// crosshair's dashes are rendered beforehand.
class KneeDisplay final : public LevelDisplay {
public:
    /// As `inputZeroPosition`.
    static constexpr float atRightEdge = -1.0f;

    KneeDisplay(gui::UserInterface& userInterface, gui::Animator* frameSource);

    Property<gui::Color> lowFillColor{{255, 0, 0, 60}, this};
    Property<gui::Color> highFillColor{{255, 255, 255, 20}, this};
    Property<gui::Color> lowCurveColor{{255, 0, 0, 255}, this};
    Property<gui::Color> highCurveColor{{255, 255, 255, 255}, this};
    /// Transparent for no crosshair.
    Property<gui::Color> markerColor{{}, this};
    /// The length of its dashes and gaps; 0 for solid lines.
    Property<float> markerDash{0.0f, this};
    /// What the curve and the crosshair are confined to. A resize sets both to the local bounds.
    Property<gui::Rect> curveArea{{}, this};
    Property<gui::Rect> markerArea{{}, this};
    /// The x of an input of 0 dB.
    Property<float> inputZeroPosition{atRightEdge, this};

    /// Borrowed. Without one the input is silent.
    Property<LevelSource*> levelSource{nullptr};
    /// Borrowed, and called by the thread that paints. Without one the curve is the diagonal.
    Property<const TransformSource*> transformSource{nullptr, this};

    /// Gives the control its size.
    gui::Bitmap& kneeImage() const { return *kneeImage_; }

    /// Call when the transform source's answers have changed.
    void invalidateCurve();

    /// The y of the device pixel row on which a line at that level is drawn.
    float snappedPosition(float levelDb) const;

    void animate() override;
    void paint(gui::Canvas& canvas) override;
    void resized() override;
    void backingScaleChanged() override;
    void propertyChanged(AbstractProperty& property) override;

private:
    float mirrorPosition() const;
    void kneeImageChanged();
    void buildCurve();
    void renderMarkerLines();
    void paintCurve(gui::Canvas& canvas) const;
    void paintMarker(gui::Canvas& canvas) const;

    std::unique_ptr<gui::Bitmap> kneeImage_;
    std::unique_ptr<gui::Bitmap> horizontalMarker;
    std::unique_ptr<gui::Bitmap> verticalMarker;
    float inputLevelDb = 0.0f;
    /// One y for each column, and a few beyond both edges.
    std::vector<float> points;
    bool curveValid = false;
};
