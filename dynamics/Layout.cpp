/*
 * Turns a layout into the index ranges and name lists of the matrix's sources and targets. Both
 * are derived from moduleKinds and the numbers of sets, so that a name's position in its list
 * equals the index computed for it. Fixed entries come first, then the modules kind by kind, and
 * for targets the slot levels at the end.
 */
#include "dynamics/Layout.h"

#include "core/text/NumberText.h"
#include "dsp/kernels/Float4.h"
#include "framework/modulation/parameters/ModulationMatrixParameterSet.h"

namespace {

// An empty name would still add a comma to a list that has entries, and so shift the later names.
void appendName(std::string& list, std::string_view name) {
    if (!list.empty())
        list += ',';
    list += name;
}

void appendMainValueNames(std::string& list) {
    for (const std::string_view name : mainValueNames)
        appendName(list, name);
}

} // namespace

int DynamicsEngine::Layout::lookAheadSamples(float sampleRate) const {
    // The fraction of a sample is dropped before padding: 10 ms at 44100 Hz is 441 samples, which
    // becomes 444.
    return simd::padded(static_cast<int>(maxLookAheadMs * 0.001 * sampleRate));
}

// Adds all sets of the earlier kinds and only the preceding sets of this one. In the gate's
// layout, detector set 2 gives 8 + 6 + 6 + 12 + 2 = 34, the crossovers counting double for their
// two outputs.
int DynamicsEngine::firstSourceIndex(const Layout& layout, ModuleKind kind, int set) {
    int index = numFixedSources;
    for (const ModuleKindInfo& info : moduleKinds) {
        if (info.kind <= kind)
            index += (info.kind < kind ? layout.numSets[info.kind] : set) * info.numSources;
    }
    return index;
}

// Works like firstSourceIndex with targets per module: detector set 2 in the gate's layout starts
// at 49 + 2 * 8 = 65.
int DynamicsEngine::firstTargetIndex(const Layout& layout, ModuleKind kind, int set) {
    int index = numFixedTargets;
    for (const ModuleKindInfo& info : moduleKinds) {
        if (info.kind <= kind)
            index += (info.kind < kind ? layout.numSets[info.kind] : set) * info.numTargets();
    }
    return index;
}

int DynamicsEngine::numSources(const Layout& layout) {
    const ModuleKind last = moduleKinds.back().kind;
    // Passing the number of sets as the set gives the index just past the last module, which is
    // the total. This needs the last entry of moduleKinds to have the highest kind.
    return firstSourceIndex(layout, last, layout.numSets[last]);
}

int DynamicsEngine::numTargets(const Layout& layout) {
    const ModuleKind last = moduleKinds.back().kind;
    return firstTargetIndex(layout, last, layout.numSets[last]) + layout.numSlots;
}

std::string DynamicsEngine::buildSourceNames(const Layout& layout) {
    std::string names = "Audio Input,Trigger Input";
    appendMainValueNames(names);
    for (const ModuleKindInfo& info : moduleKinds) {
        for (int number = 1; number <= layout.numSets[info.kind]; ++number) {
            const std::string name = std::string{info.sourceName} + ' ' + formatInt(number);
            // Only kinds with several outputs get a suffix, as in "Crossover 1 Output 2".
            for (int output = 1; output <= info.numSources; ++output)
                appendName(names, info.numSources > 1 ? name + " Output " + formatInt(output) : name);
        }
    }
    return names;
}

std::string DynamicsEngine::buildTargetNames(const Layout& layout) {
    std::string names;
    appendMainValueNames(names);
    appendName(names, "Output");
    for (const ModuleKindInfo& info : moduleKinds) {
        // Kinds without sets are skipped, because appending an empty list would leave a stray
        // comma.
        if (const int numSets = layout.numSets[info.kind]; numSets > 0)
            appendName(names, buildNumberedNameList(info.targetTag, numSets, info.targetNames));
    }
    for (int number = 1; number <= layout.numSlots; ++number)
        appendName(names, "Slot " + formatInt(number) + " Level");
    return names;
}
