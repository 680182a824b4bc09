#pragma once

#include "editor/displays/PolledDisplay.h"
#include "gui/controls/Control.h"

/// A control with one axis of levels. Levels rise upwards or to the right, and nothing is clamped.
class LevelDisplay : public gui::Control, public PolledDisplay {
public:
    enum class LevelDomain {
        scale, ///< Decibels, at `pixelsPerUnit` from `zeroPosition`.
        range  ///< Plain values, from `bottomLevel` at the first pixel to `topLevel` at the last.
    };

    enum class Orientation { horizontal, vertical };

    LevelDisplay(gui::UserInterface& userInterface, gui::Animator* frameSource);

    Property<LevelDomain> levelDomain{LevelDomain::scale, this};
    Property<float> topLevel{1.0f, this};
    Property<float> bottomLevel{-1.0f, this};
    Property<Orientation> orientation{Orientation::vertical, this};
    Property<float> pixelsPerUnit{4.0f, this};
    Property<float> zeroPosition{0.0f, this};

    /// Positions count from the control's top or left edge. A range without extent maps everything to its bottom.
    float levelToPosition(float level) const;
    float positionToLevel(float position) const;

    void animate() override {}
    void propertyChanged(AbstractProperty& property) override;

protected:
    bool isVertical() const { return orientation == Orientation::vertical; }

    /// Whether a new reading is worth a repaint.
    static bool levelsDiffer(float a, float b);

private:
    float lastPosition() const { return (isVertical() ? height() : width()) - 1.0f; }
};
