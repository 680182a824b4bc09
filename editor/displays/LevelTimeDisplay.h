#pragma once

#include "core/platform/IntervalTimer.h"
#include "editor/displays/LevelDisplay.h"
#include "gui/drawing/Bitmap.h"

#include <memory>
#include <vector>

class AudioSource;
class GenericPluginInterface;

/// The levels of captured signals over time, scrolling to the left at a steady speed however irregular the frames are.
///
/// It draws into a ring of narrow tiles, so a frame costs its few new columns and painting a handful of copies. While
/// every curve is flat from edge to edge, nothing is repainted.
class LevelTimeDisplay final : public LevelDisplay {
public:
    class Curve;

    /// Which extreme of its samples a column shows.
    enum class RealTimeOperation { maximum, minimum };

    /// The editor's model gives the sample rate.
    explicit LevelTimeDisplay(GenericPluginInterface& owner);
    ~LevelTimeDisplay() override;

    /// The control takes the size of its background image.
    Property<bool> fitToImage{true};
    Property<int> tileOpacity{gui::fullOpacity, this};
    Property<int> columnsPerSecond{120};

    /// Every tile starts as a copy of its left end.
    gui::Bitmap& backgroundImage() const { return *backgroundImage_; }

    /// The source is borrowed, and may be null. Later curves are drawn over earlier ones. Returns the curve's index.
    int addCurve(AudioSource* source, gui::Color lineColor, gui::Color aboveColor, gui::Color belowColor);
    Curve& curve(int index) const;

    /// Empties the history.
    void restart();

    void animate() override;
    void paint(gui::Canvas& canvas) override;
    void resized() override;
    void backingScaleChanged() override;
    void propertyChanged(AbstractProperty& property) override;

private:
    bool isActive() const;
    void updatePace();
    int samplesPerColumn(const Curve& leader) const;
    void pullSamples();
    template <typename Read>
    void consumeSources(Read read);
    void drawColumns(int count);
    void clearTile(gui::Bitmap& tile) const;
    bool backgroundHasOwnSize() const;
    void backgroundImageChanged();

    GenericPluginInterface& editor;
    std::unique_ptr<gui::Bitmap> backgroundImage_;
    std::vector<std::unique_ptr<Curve>> curves;

    IntervalTimer frameTimer;
    /// Columns a frame: smoothed, and then rounded with hysteresis.
    float columnEstimate = 2.0f;
    int columnsPerFrame = 0;
    /// Columns a second as drawn, smoothed; 0 before the first frame.
    float columnRate = 0.0f;

    /// The next index holds the next older tile.
    std::vector<std::unique_ptr<gui::Bitmap>> tiles;
    std::size_t currentTile = 0;
    /// The columns already in the current tile.
    int tileFill = 0;
    bool needsRestart = false;
};
