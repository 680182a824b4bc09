/*
 * Polls a level source for its maximum peak and turns it into a short decibel text and a colour,
 * both worked out afresh on each animate and on a change of any property that they depend on.
 */
#include "editor/displays/LevelPeakLabel.h"

#include "core/text/NumberText.h"
#include "dsp/metering/LevelSource.h"

#include <cmath>

namespace {

constexpr float lowestShownDb = -99.0f;
/// In tenths of a decibel. Keeps a peak that lies on a tenth from being rounded to the next.
constexpr float roundingTolerance = 0.001f;

/// Four characters at most: from 10 dB on, the decimal goes.
std::string peakText(float db) {
    constexpr std::size_t signAndTwoDigits = 3;
    std::string text = formatNumber(db, "%+.1f");
    if (text.find('.') == signAndTwoDigits)
        text.resize(signAndTwoDigits);
    return text;
}

} // namespace

LevelPeakLabel::LevelPeakLabel(gui::UserInterface& userInterface, gui::Animator* frameSource)
    : Label(userInterface), PolledDisplay(frameSource) {}

void LevelPeakLabel::updateText() {
    std::string text;
    bool clipped = false;
    if (LevelSource* source = levelSource) {
        const float peakDb = source->level(LevelSource::maximumPeak);
        const bool isLevel = levelInterpretation == LevelInterpretation::level;
        // The tolerance comes off before rounding up: -3.5 dB may arrive as -34.9999 tenths, which
        // would otherwise round to -34 and read "-3.4".
        const float tenths =
            isLevel ? std::ceil(10 * peakDb - roundingTolerance) : std::floor(10 * peakDb + roundingTolerance);
        text = peakDb > lowestShownDb ? peakText(tenths * 0.1f) : "-INF";
        clipped = isLevel && tenths > 0.0f;
    }
    line().text = std::move(text);
    line().color = clipped ? clipColor.get() : normalColor.get();
}

void LevelPeakLabel::clicked() {
    // The label may be destroyed during the base call, so its members are touched again only if it
    // still exists.
    const gui::SafePointer self(this);
    Label::clicked();
    if (self && levelSource.get())
        levelSource.get()->reset();
}

void LevelPeakLabel::propertyChanged(AbstractProperty& property) {
    if (isOneOf(property, clipColor, levelInterpretation, normalColor, levelSource))
        updateText();
    Label::propertyChanged(property);
}
