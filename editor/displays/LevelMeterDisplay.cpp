/*
 * Shows the levels of two channels, with a primary and a secondary bar for each, by copying strips
 * of one picture. `animate` polls the sources into the bars and asks for a repaint when a reading
 * changed; `paint` divides the thickness between the channels, and `drawBar` gets the strips from
 * `litPartsOf`. Levels are clamped to the visible range and snapped to whole segments, so
 * `segmentSize` and `zeroPosition` have to fit the picture.
 */
#include "editor/displays/LevelMeterDisplay.h"

#include "dsp/metering/LevelSource.h"
#include "gui/platform/UserInterface.h"

#include <algorithm>
#include <cmath>

namespace {

/// In segments. Keeps a level that lies on a boundary from lighting the next one.
constexpr float boundaryTolerance = 0.001f;

} // namespace

LevelMeterDisplay::LevelMeterDisplay(gui::UserInterface& userInterface, gui::Animator* frameSource)
    : LevelDisplay(userInterface, frameSource), meterImage_(ui().createBitmap()) {
    meterImage_->pixelsChanged.setPrimaryHandler(this, &LevelMeterDisplay::meterImageChanged);
}

void LevelMeterDisplay::setSources(int channel, LevelSource* primary, LevelSource* secondary) {
    // `at` throws for a channel out of range, a negative one included, since the cast makes it
    // huge. The new bars start idle, which drops the old readings.
    channels.at(static_cast<std::size_t>(channel)) = {idleBar(primary), idleBar(secondary)};
    invalidate();
}

LevelMeterDisplay::Bar LevelMeterDisplay::idleBar(LevelSource* source) const {
    // Without a signal a level is silence, but a reduction is 0 dB.
    const float idleDb = levelInterpretation == LevelInterpretation::level ? silenceDb : 0.0f;
    return {source, idleDb, idleDb};
}

// Readings

bool LevelMeterDisplay::Bar::poll() {
    if (!source)
        return false;
    const Bar before = *this;
    levelDb = source->level(LevelSource::fastPeak);
    holdDb = source->level(LevelSource::heldPeak);
    return levelsDiffer(levelDb, before.levelDb) || levelsDiffer(holdDb, before.holdDb);
}

void LevelMeterDisplay::animate() {
    if (!enabled)
        return;
    bool changed = false;
    for (auto& [primary, secondary] : channels) {
        // With || in place of |= the polling would stop at the first changed bar and leave the
        // others with old readings.
        changed |= primary.poll();
        changed |= secondary.poll();
    }
    if (changed)
        invalidate();
}

void LevelMeterDisplay::mouseDown(gui::MouseButton button, gui::Point point, gui::Modifiers modifiers) {
    const gui::SafePointer self(this);
    LevelDisplay::mouseDown(button, point, modifiers);
    // A click resets the sources just when it lies beyond the zero mark: above it on a vertical
    // meter, right of it on a horizontal one.
    if (!self || (isVertical() ? point.y >= zeroPosition : point.x <= zeroPosition))
        return;
    for (const auto& [primary, secondary] : channels)
        for (LevelSource* source : {primary.source, secondary.source})
            if (source)
                source->reset();
}

// Geometry

void LevelMeterDisplay::meterImageChanged() {
    setSize(meterImage_->width(), meterImage_->height());
    // A square picture counts as vertical. If this changes the orientation, `propertyChanged`
    // recomputes the range that `resized` had worked out for the old one.
    orientation = height() >= width() ? Orientation::vertical : Orientation::horizontal;
}

void LevelMeterDisplay::resized() {
    LevelDisplay::resized();
    updateRange();
}

void LevelMeterDisplay::propertyChanged(AbstractProperty& property) {
    LevelDisplay::propertyChanged(property);
    if (isOneOf(property, pixelsPerUnit, zeroPosition, segmentSize, orientation))
        updateRange();
    // Old readings mean something else under the new interpretation, so the bars go back to idle
    // but keep their sources.
    if (&property == &levelInterpretation)
        for (Channel& channel : channels)
            channel = {idleBar(channel.primary.source), idleBar(channel.secondary.source)};
    if (isOneOf(property, meterOpacity, secondaryOpacity, levelInterpretation, segmentSize, clipFill, compactClip))
        invalidate();
}

void LevelMeterDisplay::updateRange() {
    const float bottomEdge = isVertical() ? height() : 0.0f;
    // On a vertical meter this counts a partly visible last segment as whole: height 103,
    // `zeroPosition` 20 and segments of 4 give 20.75, so 21, and the bottom lies at 104.
    const float segments = std::ceil((bottomEdge - zeroPosition) / segmentSize);
    visibleTop = positionToLevel(isVertical() ? 0.0f : width());
    visibleBottom = positionToLevel(zeroPosition + segments * segmentSize);
}

bool LevelMeterDisplay::growsTowardsOrigin() const {
    // Vertical levels grow up and horizontal reductions grow left, both towards position 0. The
    // other two combinations grow away from it.
    return isVertical() == (levelInterpretation == LevelInterpretation::level);
}

/// The outer edge of the segment that the level reaches into.
float LevelMeterDisplay::snap(float levelDb) const {
    // The order of the arguments to `max` turns NaN into `visibleBottom`.
    const float position = levelToPosition(std::min(std::max(visibleBottom, levelDb), visibleTop));
    const float segments = (position - zeroPosition) / segmentSize;
    // For a vertical level with `zeroPosition` 20 and segments of 4, position 29.2 is 2.3 segments
    // in, which floors to 2 and gives 28: the segment from 28 to 32 is lit.
    return zeroPosition + segmentSize * (growsTowardsOrigin() ? std::floor(segments + boundaryTolerance)
                                                              : std::ceil(segments - boundaryTolerance));
}

LevelMeterDisplay::LitParts LevelMeterDisplay::litPartsOf(const Bar& bar) const {
    const float tip = snap(bar.levelDb);
    const float hold = snap(bar.holdDb);
    const float zero = zeroPosition;
    const float segment = segmentSize;
    // The snapped position is a segment's outer edge, so the hold mark is the one segment on the
    // inner side of it.
    LitParts lit = growsTowardsOrigin() ? LitParts{{tip, isVertical() ? height() : width()}, {hold, hold + segment}}
                                        : LitParts{{0.0f, tip}, {hold - segment, hold}};
    if (levelInterpretation == LevelInterpretation::reduction)
        return lit;

    if (isVertical()) {
        // Stretches the mark of a peak above zero down to the zero mark: with zero at 20, 8 to 12
        // becomes 8 to 20. A peak below zero already ends further down and keeps its mark.
        if (clipFill)
            lit.hold.end = std::max(lit.hold.end, zero);
        if (compactClip)
            lit.bar.start = std::max(tip, zero);
        // A peak above zero is shown in the segment just below it, with the picture of the segment
        // just above: 20 to 24 shows 16 to 20. This replaces the mark that `clipFill` stretched.
        if (compactClip && hold < zero)
            return {lit.bar, {zero, zero + segment}, -segment};
    } else {
        // The same with the axis reversed: levels above zero lie to the right, so the comparisons
        // and the shift change sign.
        if (clipFill)
            lit.hold.start = std::min(lit.hold.start, zero);
        if (compactClip)
            lit.bar.end = std::min(tip, zero);
        if (compactClip && hold > zero)
            return {lit.bar, {zero - segment, zero}, segment};
    }
    return lit;
}

// Painting

void LevelMeterDisplay::paint(gui::Canvas& canvas) {
    const auto& [first, second] = channels;
    const float thickness = std::trunc(isVertical() ? width() : height());
    // A lone first channel gets the full thickness, with its secondary bar drawn over the primary
    // one.
    if (first.primary.source && !second.primary.source) {
        drawBar(canvas, first.primary, {0.0f, thickness}, gui::fullOpacity);
        if (first.secondary.source)
            drawBar(canvas, first.secondary, {0.0f, thickness}, secondaryOpacity);
        return;
    }

    // Leaves one pixel between two equal bands: a thickness of 21 gives 0 to 10 and 11 to 21, and
    // 20 gives 0 to 9 and 10 to 19.
    const float half = std::trunc((thickness - 1.0f) / 2);
    const Extent firstBand{0.0f, half};
    const Extent secondBand{half + 1.0f, 2 * half + 1.0f};
    drawBar(canvas, first.primary, firstBand, gui::fullOpacity);
    drawBar(canvas, second.primary, secondBand, gui::fullOpacity);
    // With two bands the secondary bars appear just when both channels have one.
    if (first.secondary.source && second.secondary.source) {
        drawBar(canvas, first.secondary, firstBand, secondaryOpacity);
        drawBar(canvas, second.secondary, secondBand, secondaryOpacity);
    }
}

void LevelMeterDisplay::drawBar(gui::Canvas& canvas, const Bar& bar, Extent band, int barOpacity) const {
    const auto region = [&](Extent along, float shift) {
        // Built as if the meter were vertical and transposed otherwise, so the callers work along
        // one axis.
        const gui::Rect upright{band.start, along.start + shift, band.end, along.end + shift};
        return isVertical() ? upright : upright.transposed();
    };
    const auto reveal = [&](Extent along, float sourceShift, int shownOpacity) {
        // Without a shift, a strip shows the part of the picture that lies at its own place.
        canvas.drawBitmap(*meterImage_, region(along, 0.0f), region(along, sourceShift).topLeft(), shownOpacity);
    };
    const LitParts lit = litPartsOf(bar);
    reveal(lit.bar, 0.0f, gui::mul255(meterOpacity, barOpacity));
    // Leaves out `barOpacity`, so the hold mark of a secondary bar is as strong as that of a
    // primary one.
    reveal(lit.hold, lit.holdSourceShift, meterOpacity);
}
