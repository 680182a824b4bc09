/*
 * Runs the scrolling display: a frame works out how many columns are due, has the curves read
 * their sources and advance, and draws the new columns into the current tile. Painting copies the
 * tiles, with the newest placed so that its last filled column meets the right edge. A new size,
 * scale or background makes the tiles' contents invalid and leads to restart, which clears them
 * and makes the curves wait for their reserve again. While inactive, the display still empties its
 * sources.
 */
#include "editor/displays/LevelTimeDisplay.h"

#include "core/math/Rounding.h"
#include "dsp/metering/AudioSource.h"
#include "editor/displays/LevelTimeCurve.h"
#include "editor/frame/GenericPluginInterface.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int tileWidth = 32;

/// The weight of the newest frame in the two smoothed figures.
constexpr float estimateWeight = 0.1f;
constexpr float rateWeight = 0.2f;
/// A stalled frame counts as no more than this many usual ones.
constexpr float longestFrame = 4.0f;
// Above one half, so an estimate hovering near 2.5 doesn't flip between 2 and 3: from 2 columns it
// must pass 2.7 or drop below 1.3.
constexpr float columnHysteresis = 0.7f;
/// The float just below 1000.
constexpr float millisecondsPerSecond = 999.99994f;

/// Wider columns use up a backlog, and narrower ones build one before the display runs dry.
float columnStretch(int waitingColumns, int columnsPerFrame) {
    // At 2 columns a frame, 7 waiting give 1.25, 5 give 1.1, 3 give 1.0, and 2 or fewer give
    // 0.909.
    if (waitingColumns > 3 * columnsPerFrame)
        return 1.25f;
    if (waitingColumns > 2 * columnsPerFrame)
        return 1.1f;
    return waitingColumns > columnsPerFrame ? 1.0f : 0.9090909f;
}

} // namespace

LevelTimeDisplay::LevelTimeDisplay(GenericPluginInterface& owner)
    : LevelDisplay(owner.ui(), owner.animator()), editor(owner), backgroundImage_(ui().createBitmap()) {
    backgroundImage_->pixelsChanged.setPrimaryHandler(this, &LevelTimeDisplay::backgroundImageChanged);
}

LevelTimeDisplay::~LevelTimeDisplay() = default;

int LevelTimeDisplay::addCurve(AudioSource* source, gui::Color lineColor, gui::Color aboveColor,
                               gui::Color belowColor) {
    Curve& added = *curves.emplace_back(std::make_unique<Curve>(*this));
    added.audioSource = source;
    added.lineColor = lineColor;
    added.aboveColor = aboveColor;
    added.fillColor = belowColor;
    added.bottomColor = belowColor;
    return static_cast<int>(curves.size()) - 1;
}

LevelTimeDisplay::Curve& LevelTimeDisplay::curve(int index) const {
    return *curves.at(static_cast<std::size_t>(index));
}

// A frame

bool LevelTimeDisplay::isActive() const {
    return enabled && tileOpacity > 0 && opacity > 0 && !tiles.empty() &&
           std::ranges::any_of(curves, [](const auto& each) { return each->hasSomethingToShow(); });
}

void LevelTimeDisplay::animate() {
    if (!isActive()) {
        // The audio keeps coming, and would be stale by the time the display returns.
        consumeSources([](Curve&) {});
        needsRestart = true;
        opaque = false;
        return;
    }
    if (needsRestart)
        restart();

    updatePace();
    if (columnsPerFrame < 1)
        return;

    pullSamples();
    for (const auto& each : curves)
        each->advance(columnsPerFrame);
    drawColumns(columnsPerFrame);
    if (std::ranges::any_of(curves, [&](const auto& each) { return static_cast<float>(each->flatRun()) < width(); }))
        invalidate();
}

void LevelTimeDisplay::updatePace() {
    const auto elapsedMs = static_cast<float>(std::max<std::uint32_t>(frameTimer.getElapsed(), 1));
    frameTimer.restart();

    const auto wantedRate = static_cast<float>(columnsPerSecond.get());
    // At 120 columns a second, a 16 ms frame is due 1.92 columns. The cap relative to the estimate
    // keeps one long stall from throwing it off.
    const float due = std::min({wantedRate * elapsedMs * 0.001f, width(), longestFrame * columnEstimate});
    columnEstimate = std::lerp(columnEstimate, due, estimateWeight);
    if (std::abs(columnEstimate - static_cast<float>(columnsPerFrame)) > columnHysteresis)
        columnsPerFrame = roundToInt(columnEstimate);

    // Columns are drawn in whole numbers, so the real rate strays from the wanted one: 2 columns
    // every 16 ms make about 125 a second, not 120. Sizing columns by the wanted rate would let
    // the queues slowly fill up or run dry.
    const float measuredRate = millisecondsPerSecond / elapsedMs * static_cast<float>(columnsPerFrame);
    columnRate = std::lerp(columnRate != 0.0f ? columnRate : wantedRate, measuredRate, rateWeight);
}

int LevelTimeDisplay::samplesPerColumn(const Curve& leader) const {
    const float stretch = leader.isPrimed() ? columnStretch(leader.waitingColumns(), columnsPerFrame) : 1.0f;
    return truncateToInt(editor.plugin().getSampleRate() / columnRate * stretch);
}

/// Calls `read` with each curve that has a source. Unlocking the sources discards their audio.
template <typename Read>
void LevelTimeDisplay::consumeSources(Read read) {
    const auto forEachFed = [this](auto action) {
        for (const auto& each : curves)
            if (each->audioSource.get())
                action(*each);
    };
    // All sources are locked before the first is read and unlocked after the last, which keeps the
    // curves' readings in step.
    forEachFed([](Curve& fed) { fed.audioSource.get()->lock(); });
    forEachFed(read);
    forEachFed([](Curve& fed) { fed.audioSource.get()->unlock(); });
}

void LevelTimeDisplay::pullSamples() {
    // One figure for all, which keeps the curves aligned.
    const auto leader = std::ranges::find_if(curves, [](const auto& each) { return each->audioSource != nullptr; });
    if (leader != curves.end())
        consumeSources([samples = samplesPerColumn(**leader)](Curve& fed) { fed.pull(samples); });
}

// The tiles

void LevelTimeDisplay::drawColumns(int count) {
    // With 30 columns in the tile and 5 to draw, they span 30 to 35, and two fit. The next tile
    // then gets the same five at -2 to 3, so that its first three are filled.
    auto columns = gui::Rect::fromSize({static_cast<float>(tileFill), 0.0f}, static_cast<float>(count), height());
    for (int remaining = count; remaining > 0;) {
        for (const auto& each : curves)
            each->drawInto(tiles[currentTile]->canvas(), columns);
        const int drawn = std::min(remaining, tileWidth - tileFill);
        remaining -= drawn;
        tileFill += drawn;
        if (tileFill == tileWidth) {
            // Steps one index back without dropping below zero. The tile found there is the
            // oldest; its history is given up and it becomes the newest.
            currentTile = (currentTile + tiles.size() - 1) % tiles.size();
            clearTile(*tiles[currentTile]);
            tileFill = 0;
            columns = columns.moved({-tileWidth, 0.0f});
        }
    }
}

void LevelTimeDisplay::clearTile(gui::Bitmap& tile) const {
    tile.clear();
    tile.canvas().drawBitmapAt(*backgroundImage_, {});
    // Lets software drawing copy the tile instead of blending it.
    tile.hasTransparency = !opaque;
}

void LevelTimeDisplay::restart() {
    // Has to be set before clearTile, which reads it.
    opaque = !backgroundImage_->hasTransparency && backgroundHasOwnSize();
    for (const auto& each : curves)
        each->unprime();
    for (const auto& tile : tiles)
        clearTile(*tile);
    frameTimer.restart();
    currentTile = 0;
    tileFill = 0;
    needsRestart = false;
    invalidate();
}

void LevelTimeDisplay::paint(gui::Canvas& canvas) {
    if (needsRestart)
        return;
    // With a width of 100 and 10 columns filled, tiles go to 90, 58, 26 and -6. With none filled,
    // the newest lies wholly beyond the edge at 100 and a fifth is needed at -28, which is why
    // resized makes one extra.
    int x = truncateToInt(width()) - tileFill;
    for (std::size_t age = 0; age < tiles.size() && x > -tileWidth; ++age, x -= tileWidth)
        canvas.drawBitmapAt(*tiles[(currentTile + age) % tiles.size()], {static_cast<float>(x), 0.0f}, tileOpacity);
}

void LevelTimeDisplay::resized() {
    LevelDisplay::resized();

    // Enough to cover the width, and the one that is scrolling in.
    const int count = (std::max(truncateToInt(width()), 0) + tileWidth - 1) / tileWidth + 1;
    tiles.resize(static_cast<std::size_t>(count));
    for (auto& tile : tiles) {
        if (!tile)
            tile = ui().createBitmap();
        tile->setSize(tileWidth, height());
    }
    restart();
}

bool LevelTimeDisplay::backgroundHasOwnSize() const {
    return propertyValuesEqual(backgroundImage_->bounds(), localBounds());
}

void LevelTimeDisplay::backgroundImageChanged() {
    // The tiles hold copies of the old background, so a picture of the same size still calls for a
    // restart.
    if (fitToImage && !backgroundHasOwnSize())
        setSize(backgroundImage_->width(), backgroundImage_->height());
    else
        restart();
}

void LevelTimeDisplay::backingScaleChanged() {
    LevelDisplay::backingScaleChanged();
    restart();
}

void LevelTimeDisplay::propertyChanged(AbstractProperty& property) {
    LevelDisplay::propertyChanged(property);
    // This opacity is applied while painting, so the tiles needn't be drawn again.
    if (&property == &tileOpacity)
        invalidate();
}
