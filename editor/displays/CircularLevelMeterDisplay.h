#pragma once

#include "dsp/math/Decibels.h"
#include "editor/displays/PolledDisplay.h"
#include "gui/controls/Control.h"
#include "gui/drawing/Bitmap.h"

#include <memory>

class LevelSource;

/// Reveals a picture of a lit ring clockwise from the bottom, as far as a level reaches.
///
/// The quadrants that the level has passed are copied whole, and the one that it lies in through a turned square.
class CircularLevelMeterDisplay final : public gui::Control, public PolledDisplay {
public:
    CircularLevelMeterDisplay(gui::UserInterface& userInterface, gui::Animator* frameSource);

    /// In dB: a full ring and an empty one.
    Property<float> maxLevel{0.0f, this};
    Property<float> minLevel{-60.0f, this};
    /// The degrees between the two, centred on the top.
    Property<int> sweep{300, this};
    /// Borrowed.
    Property<LevelSource*> levelSource{nullptr};

    /// Gives the control its size.
    gui::Bitmap& ringImage() const { return *ringImage_; }

    void animate() override;
    void paint(gui::Canvas& canvas) override;
    void propertyChanged(AbstractProperty& property) override;

private:
    void ringImageChanged();
    float withinRange(float db) const;
    /// Clockwise from straight down.
    float litDegrees() const;

    float levelDb = silenceDb;
    std::unique_ptr<gui::Bitmap> ringImage_;
    std::unique_ptr<gui::Bitmap> quadrantMask;
    std::unique_ptr<gui::Bitmap> maskSquare;
};
