#pragma once

#include "editor/displays/PolledDisplay.h"
#include "gui/widgets/Label.h"

class LevelSource;

/// A source's highest peak since its last reset, in decibels: "-INF", "-12", "-3.5", "+0.1". A click resets it.
class LevelPeakLabel final : public gui::Label, public PolledDisplay {
public:
    /// The text never understates the peak.
    enum class LevelInterpretation {
        level,    ///< Rounded up, and in `clipColor` above 0 dB.
        reduction ///< Rounded down.
    };

    LevelPeakLabel(gui::UserInterface& userInterface, gui::Animator* frameSource);

    Property<gui::Color> clipColor{{255, 0, 0, 255}, this};
    Property<LevelInterpretation> levelInterpretation{LevelInterpretation::level, this};
    Property<gui::Color> normalColor{{255, 255, 255, 255}, this};
    /// Borrowed. Without one the label is empty.
    Property<LevelSource*> levelSource{nullptr, this};

    void animate() override { updateText(); }
    void clicked() override;
    void propertyChanged(AbstractProperty& property) override;

private:
    void updateText();
};
