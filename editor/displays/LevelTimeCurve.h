#pragma once

#include "editor/displays/LevelTimeDisplay.h"

#include <array>
#include <deque>
#include <vector>

/// One signal of a `LevelTimeDisplay`. `pull` reduces its samples to a queue of columns, `advance` takes a frame's
/// worth from the queue, and `drawInto` draws them.
class LevelTimeDisplay::Curve final : public PropertyOwner {
public:
    explicit Curve(const LevelTimeDisplay& owner) : display(owner) {}

    /// Borrowed. Its channels are folded together.
    Property<AudioSource*> audioSource{nullptr};
    Property<RealTimeOperation> operation{RealTimeOperation::maximum};
    /// The sample value that starts every column, and that an empty history shows.
    Property<float> initialValue{0.0f, this};
    /// 0..1: the weight of the previous column in one that falls back. A rise shows at once.
    Property<float> smoothing{0.0f};

    Property<gui::Color> aboveColor{{}, this};
    Property<gui::Color> lineColor{{255, 255, 255, gui::fullOpacity}, this};
    /// Below the line, running into `bottomColor`.
    Property<gui::Color> fillColor{{}, this};
    Property<gui::Color> bottomColor;
    Property<float> lineWidth{1.0f};
    /// Pixels left empty.
    Property<int> topInset{0};
    Property<int> bottomInset{0};

    /// The source must be locked.
    void pull(int samplesPerColumn);
    /// `columns` is at least 1.
    void advance(int columns);
    void drawInto(gui::Canvas& tile, const gui::Rect& columns);

    /// Shows `initialValue` until enough columns wait again.
    void unprime() { primed = false; }
    bool isPrimed() const { return primed; }
    int waitingColumns() const { return static_cast<int>(columnValues.size()); }

    bool hasSomethingToShow() const { return drawn || drawnUntil >= 0; }
    /// How many of the newest columns lie at the same height.
    int flatRun() const { return flatRun_; }

    void propertyChanged(AbstractProperty& property) override;

private:
    void fold(const float* samples, int count);
    void finishColumn();
    void dropBacklog(int columns);
    float takeNextPoint();
    void updateFlatRun(int columns);

    const LevelTimeDisplay& display;
    /// Some colour is not transparent.
    bool drawn = true;
    bool primed = false;
    /// The right end of the newest columns drawn, in the tile's coordinates.
    int drawnUntil = 0;

    /// The extreme of the column being collected, and how many samples it has seen.
    float accumulator = 0.0f;
    int accumulated = 0;
    float smoothedValue = 0.0f;
    std::deque<float> columnValues;
    /// The columns that each of the last fruitful pulls finished, the newest last.
    std::array<int, 4> recentPulls{};

    /// The heights of this frame's columns, after the last few of the previous frame.
    std::vector<float> points;
    int flatRun_ = 0;
    float flatValue = 0.0f;
};
