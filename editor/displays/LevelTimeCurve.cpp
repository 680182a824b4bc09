/*
 * Reduces captured audio to one value per pixel column and turns those values into the heights of
 * a scrolling line. Samples gather in an accumulator, finished columns wait in a queue, and a
 * frame takes as many as it draws, so audio may arrive in bursts while drawing goes on evenly. A
 * curve first waits for a reserve and is then primed; until then it shows its initial value. The
 * display calls pull, advance and drawInto in that order.
 */
#include "editor/displays/LevelTimeCurve.h"

#include "core/math/Rounding.h"
#include "dsp/kernels/ScanKernels.h"
#include "dsp/math/Decibels.h"
#include "dsp/metering/AudioSource.h"
#include "gui/drawing/Curve.h"

#include <algorithm>
#include <cmath>

namespace {

/// A line needs this many points on each side of the columns drawn, so drawing lags the newest point by as many.
constexpr int marginPoints = 2;
constexpr int carriedPoints = 2 * marginPoints;

/// Display refreshes' worth of columns held back against an irregular host: drawing starts once they have arrived.
constexpr int reserveRefreshes = 2;

constexpr int longestFlatRun = 100000;
/// Stands in for an infinite sample: far off any scale, and still a number to draw with.
constexpr float offScaleValue = 1e9f;

} // namespace

void LevelTimeDisplay::Curve::propertyChanged(AbstractProperty& property) {
    if (&property == &initialValue) {
        accumulator = smoothedValue = initialValue;
        accumulated = 0;
    } else {
        drawn = fillColor.get().alpha > 0 || aboveColor.get().alpha > 0 || lineColor.get().alpha > 0;
    }
}

// From samples to columns

void LevelTimeDisplay::Curve::pull(int samplesPerColumn) {
    const AudioSource& source = *audioSource.get();
    const int waitingBefore = waitingColumns();
    for (int block = 0; block < source.numBlocks(); ++block) {
        for (int offset = 0; offset < source.blockLength();) {
            // The lower bound of 1 matters when samplesPerColumn has shrunk since the last pull:
            // with 390 samples gathered and 367 now wanted, the difference is -23, so one more
            // sample is taken and the column ends at 391.
            const int chunk = std::clamp(samplesPerColumn - accumulated, 1, source.blockLength() - offset);
            for (int channel = 0; channel < source.numChannels(); ++channel)
                fold(source.data(block, channel) + offset, chunk);
            offset += chunk;
            accumulated += chunk;
            if (accumulated >= samplesPerColumn)
                finishColumn();
        }
    }

    if (const int finished = waitingColumns() - waitingBefore; finished > 0) {
        std::shift_left(recentPulls.begin(), recentPulls.end(), 1);
        recentPulls.back() = finished;
    }
}

void LevelTimeDisplay::Curve::fold(const float* samples, int count) {
    const bool largest = operation == RealTimeOperation::maximum;
    if (display.levelDomain == LevelDomain::scale)
        accumulator = (largest ? peakMagnitudeKernel : minMagnitudeKernel)(samples, count, accumulator);
    else
        accumulator = (largest ? maxValueKernel : minValueKernel)(samples, count, accumulator);
}

void LevelTimeDisplay::Curve::finishColumn() {
    if (std::isfinite(accumulator)) {
        // With smoothing at 0.75, a maximum falling from 1.0 to 0.2 shows 0.25 * 0.2 + 0.75 * 1.0
        // = 0.8. For a minimum it is the rise that lags. An infinite column skips this step, as it
        // would spoil the smoothing of later ones.
        const float smoothed = (1.0f - smoothing) * accumulator + smoothing * smoothedValue;
        smoothedValue =
            operation == RealTimeOperation::maximum ? std::max(smoothed, accumulator) : std::min(smoothed, accumulator);
        columnValues.push_back(smoothedValue);
    } else {
        columnValues.push_back(std::copysign(offScaleValue, accumulator));
    }
    accumulator = initialValue;
    accumulated = 0;
}

// From columns to points

void LevelTimeDisplay::Curve::advance(int columns) {
    drawnUntil = std::max(drawnUntil - columns, -1);
    if (!drawn) {
        primed = false;
        return;
    }

    const bool continues = primed;
    // Must precede the resize, which could cut off the newest points when this frame has fewer
    // columns than the last.
    if (continues)
        std::shift_left(points.begin(), points.end(), std::ssize(points) - carriedPoints);
    points.resize(static_cast<std::size_t>(carriedPoints) + columns);

    primed = primed || waitingColumns() > reserveRefreshes * columns;
    dropBacklog(columns);
    std::generate(points.begin() + carriedPoints, points.end(), [this] { return takeNextPoint(); });
    // A fresh start has no earlier points to join, so the margin repeats the first new ones; with
    // 2 columns it holds the first, then the second three times.
    if (!continues)
        for (int i = 0; i < carriedPoints; ++i)
            points[i] = points[carriedPoints + std::min(i, columns - 1)];
    updateFlatRun(columns);
}

/// Keeps this frame's columns, the reserve, and what bridges the gap to the host's next block.
void LevelTimeDisplay::Curve::dropBacklog(int columns) {
    // With 2 columns a frame, a largest recent pull of 8 and 20 waiting, 20 - 6 - 8 leaves 6 to
    // drop, oldest first.
    const int excess = waitingColumns() - (1 + reserveRefreshes) * columns - std::ranges::max(recentPulls);
    if (excess > 0)
        columnValues.erase(columnValues.begin(), columnValues.begin() + excess);
}

float LevelTimeDisplay::Curve::takeNextPoint() {
    float value = initialValue;
    if (primed && !columnValues.empty()) {
        value = columnValues.front();
        columnValues.pop_front();
    }
    return display.levelToPosition(display.levelDomain == LevelDomain::scale ? gainToDb(value) : value);
}

void LevelTimeDisplay::Curve::updateFlatRun(int columns) {
    const float newest = points.back();
    const auto differs = [newest](float point) { return gui::coordinatesDiffer(point, newest); };
    const auto fromNewest = points.rbegin();
    const auto run = static_cast<int>(std::find_if(fromNewest, fromNewest + columns, differs) - fromNewest);
    // A step within this frame, or a move away from flatValue, ends the earlier run. Comparing
    // with flatValue, not with the previous point, lets a slow drift add up until it counts as
    // movement.
    if (run < columns || differs(flatValue))
        flatRun_ = 0;
    if (differs(flatValue))
        flatValue = newest;
    flatRun_ = std::min(flatRun_ + run, longestFlatRun);
}

void LevelTimeDisplay::Curve::drawInto(gui::Canvas& tile, const gui::Rect& columns) {
    if (!drawn)
        return;
    const gui::Graph graph(points, marginPoints);
    gui::Gradient gradient(graph, lineColor, aboveColor, fillColor, lineWidth);
    gradient.bottomColor = bottomColor;

    const auto top = static_cast<float>(topInset.get());
    const float bottom = columns.bottom - static_cast<float>(bottomInset.get());
    tile.fillGradient(gradient, {columns.left, top, columns.right, bottom}, {0.0f, top});
    drawnUntil = truncateToInt(columns.right);
}
