#pragma once

#include "dsp/math/Decibels.h"
#include "editor/displays/LevelDisplay.h"
#include "gui/drawing/Bitmap.h"

#include <array>
#include <memory>

class LevelSource;

/// Bar meters for one or two channels, which reveal whole segments of a picture of the fully lit meter. Each channel
/// has a primary bar and a fainter secondary one, both with a hold segment. A click beyond 0 dB resets the sources.
///
/// Painting copies eight regions at most, and allocates nothing.
class LevelMeterDisplay final : public LevelDisplay {
public:
    enum class LevelInterpretation {
        level,    ///< Bars rise from the bottom or the left.
        reduction ///< Bars hang from the top or the right.
    };

    static constexpr int maxChannels = 2;

    LevelMeterDisplay(gui::UserInterface& userInterface, gui::Animator* frameSource);

    /// A hold segment beyond 0 dB reaches back to it.
    Property<bool> clipFill{true, this};
    Property<LevelInterpretation> levelInterpretation{LevelInterpretation::level, this};
    Property<int> meterOpacity{gui::fullOpacity, this};
    /// In pixels. Segments count from `zeroPosition`.
    Property<float> segmentSize{1.0f, this};
    Property<int> secondaryOpacity{100, this};
    /// Bars stop at 0 dB, and the last segment before it shows a clip, in the picture of the first one beyond.
    Property<bool> compactClip{false, this};

    /// Gives the control its size and orientation.
    gui::Bitmap& meterImage() const { return *meterImage_; }

    /// The sources are borrowed, and either may be null. A lone channel 0 takes the whole thickness.
    void setSources(int channel, LevelSource* primary, LevelSource* secondary);

    void animate() override;
    void paint(gui::Canvas& canvas) override;
    void mouseDown(gui::MouseButton button, gui::Point point, gui::Modifiers modifiers) override;
    void resized() override;
    void propertyChanged(AbstractProperty& property) override;

private:
    struct Bar {
        /// True when a reading has changed.
        bool poll();

        LevelSource* source = nullptr;
        float levelDb = silenceDb;
        float holdDb = silenceDb;
    };

    struct Channel {
        Bar primary;
        Bar secondary;
    };

    /// A stretch along or across the meter, in pixels.
    struct Extent {
        float start;
        float end;
    };

    struct LitParts {
        Extent bar;
        Extent hold;
        /// From the hold segment to the place in the image that it shows.
        float holdSourceShift = 0.0f;
    };

    void meterImageChanged();
    void updateRange();
    Bar idleBar(LevelSource* source) const;
    bool growsTowardsOrigin() const;
    float snap(float levelDb) const;
    LitParts litPartsOf(const Bar& bar) const;
    void drawBar(gui::Canvas& canvas, const Bar& bar, Extent band, int barOpacity) const;

    std::unique_ptr<gui::Bitmap> meterImage_;
    float visibleTop = 0.0f;
    float visibleBottom = 0.0f;
    std::array<Channel, maxChannels> channels;
};
