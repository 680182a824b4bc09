/*
 * Looks up how a target's class scales a source and sizes the tables that map targets to classes.
 */
#include "framework/modulation/ModulationLayout.h"

#include <algorithm>

float ModulationLayout::Target::scaleFor(int sourceGroup) const {
    const auto scale = std::ranges::find(scales, sourceGroup, &Scale::sourceGroup);
    return scale != scales.end() ? scale->factor : width;
}

void ModulationLayout::resizeTargets(int count) {
    numTargets = count;
    targetClasses.resize(numTargetClasses);
    // Only added entries become `none`; mappings made before a further call stay.
    targetClassTable.resize(static_cast<std::size_t>(count), none);
}

const ModulationLayout::Target* ModulationLayout::classOf(int target) const {
    const int number = classNumberOf(target);
    return number != none ? &targetClasses[static_cast<std::size_t>(number)] : nullptr;
}
