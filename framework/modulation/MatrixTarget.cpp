#include "framework/modulation/MatrixTarget.h"

#include "framework/modulation/MatrixSlot.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

/// A target without a class runs from 0 to 1 and takes every source as it is.
const ModulationLayout::Target& classOrDefault(const ModulationLayout& layout, int target) {
    static const ModulationLayout::Target defaultClass{};
    const ModulationLayout::Target* targetClass = layout.classOf(target);
    return targetClass ? *targetClass : defaultClass;
}

} // namespace

ModulationMatrix::Target::Target(ModulationMatrix& matrix, int index)
    : matrix(matrix), targetClass(classOrDefault(matrix.layout, index)), audioRate(targetClass.audioRate), index(index),
      smoothed(matrix.environment(), 0, wave::OwnBuffer::no) {
    // The audio thread may aim every slot at one target.
    slots.reserve(static_cast<std::size_t>(matrix.layout.numSlots));
    updateRange();
}

void ModulationMatrix::Target::setBaseValue(float value) {
    baseValue = value;
    setSmoothed(FloatParameter::automaticRamp);
}

void ModulationMatrix::Target::setScale(float newScale) {
    scale = newScale;
    updateRange();
    setSmoothed(0);
}

void ModulationMatrix::Target::updateRange() {
    const auto [lowerBound, upperBound] = std::minmax({scale * targetClass.minValue, scale * targetClass.maxValue});
    smoothed.setRange(lowerBound, upperBound);
    if (const float rampRange = std::abs(scale) * targetClass.rampRange; rampRange > 0)
        smoothed.setRampRange(rampRange);
    smoothed.period = std::abs(scale) * targetClass.wrapPeriod;
}

void ModulationMatrix::Target::setSmoothed(float rampMs) {
    // A value at rest is heard without being rendered, and would jump if it took that for a pause. While the graph
    // only lets time pass, nobody hears it.
    if (std::exchange(baseAtRest, false) && smoothed.environment().computedLastBlock())
        smoothed.catchUp(0);
    smoothed.setValue(baseValue * scale, rampMs);
    matrix.invalidateTargets();
    if (listener)
        listener->targetChanged(*this);
}

void ModulationMatrix::Target::prepareToRender() {
    if (!audioRate)
        smoothed.allocateBuffer();
}

wave::Block ModulationMatrix::Target::pullBase(int numSamples) {
    const wave::Block base = smoothed.pull(numSamples);
    baseAtRest = base.isConstant;
    return base;
}

bool ModulationMatrix::Target::hasPerVoiceSlot() const {
    return std::ranges::any_of(slots, [](const Slot* slot) { return slot->getState() == Slot::State::perVoice; });
}
