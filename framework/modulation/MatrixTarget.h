#pragma once

#include "dsp/smoothing/FloatParameter.h"
#include "framework/modulation/ModulationMatrix.h"

#include <span>
#include <vector>

/// Something that slots can be aimed at: its smoothed base value, its limits, and those slots.
class ModulationMatrix::Target {
public:
    class Listener {
    public:
        /// The target's smoothed value was set.
        virtual void targetChanged(const Target& target) = 0;

    protected:
        ~Listener() = default;
    };

    Target(ModulationMatrix& matrix, int index);
    Target(const Target&) = delete;
    Target& operator=(const Target&) = delete;

    int getIndex() const { return index; }
    bool isAudioRate() const { return audioRate; }
    int getSourceBank() const { return targetClass.secondBank ? 1 : 0; }
    /// The listener is borrowed and may be null.
    void setListener(Listener* newListener) { listener = newListener; }

    float getBaseValue() const { return baseValue; }
    /// The smoothed value follows with the automatic ramp.
    void setBaseValue(float value);

    /// The factor from the base value and the class's range to the smoothed value and its limits. It is 1 except
    /// for a slot's level.
    float getScale() const { return scale; }
    /// The smoothed value jumps.
    void setScale(float newScale);
    /// Whether the smoothed base value stands still at `value`, as of the block last rendered.
    [[nodiscard]] bool restsAt(float value) const { return !smoothed.isRamping() && smoothed.target() == value; }
    /// Whether it is on its way to rest at `value`, by itself.
    [[nodiscard]] bool glidesTo(float value) const { return smoothed.isRamping() && smoothed.target() == value; }
    float getLowerBound() const { return smoothed.minimum(); }
    float getUpperBound() const { return smoothed.maximum(); }
    /// What one unit of a source of this group is worth here.
    float scaleForSource(int sourceGroup) const { return targetClass.scaleFor(sourceGroup) * scale; }

    /// Makes room to render the base value. Allocates the first time.
    void prepareToRender();
    /// The smoothed base value. At most once per block, but a constant one need not be pulled again.
    wave::Block pullBase(int numSamples);

    /// The slots aimed here, in the order in which they were aimed.
    std::span<Slot* const> getSlots() const { return slots; }
    void addSlot(Slot& slot) { slots.push_back(&slot); }
    void removeSlot(const Slot& slot) { std::erase(slots, &slot); }

    /// The slot whose level this target is, or null.
    Slot* getLevelSlot() const { return levelSlot; }
    void setLevelSlot(Slot& slot) { levelSlot = &slot; }

    bool hasPerVoiceSlot() const;
    /// Whether the target has the same value in every voice, as of the last `updateAllGlobal`.
    bool isAllGlobal() const { return allGlobal; }
    void updateAllGlobal() { allGlobal = !hasPerVoiceSlot(); }

private:
    void updateRange();
    void setSmoothed(float rampMs);

    ModulationMatrix& matrix;
    const ModulationLayout::Target& targetClass;
    std::vector<Slot*> slots;
    bool audioRate;
    bool allGlobal = true;
    bool baseAtRest = false;
    int index;
    float baseValue = 0;
    float scale = 1;
    Slot* levelSlot = nullptr;
    Listener* listener = nullptr;
    FloatParameter smoothed;
};
