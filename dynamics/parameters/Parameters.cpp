/*
 * Assembles the complete parameter tree of an engine and then gives it its defaults in a second
 * pass. The constructor creates the lists from the layout, which decides how many sets each kind
 * of module gets. configureDefaults() then walks the lists, reaching those of the modules through
 * listOf(), and lets each set configure itself. It needs the finished tree, and the slots come
 * last because their level format is changed afterwards.
 */
#include "dynamics/parameters/Parameters.h"

#include "dynamics/parameters/ValueCurves.h"

#include <array>

namespace {

// Upper end for both the look-ahead stages and the output convolvers, which start at 0.
constexpr int maxStages = 6;

/// The factor of a slot at its highest level.
constexpr float largestSlotFactor = 100.0f;

// Goes by getNumSets() rather than by the active count, so sets that are not in use yet get their
// defaults too. An empty list is simply skipped.
void configureSets(const AbstractParameterSetList& list) {
    for (int set = 0; set < list.getNumSets(); ++set)
        list.getSet(set).configureDefaults();
}

} // namespace

// Members are built in the order of their declaration, whatever the order here. The two stage
// counts are missing from this list but have initialisers in the class, so they are numbered
// between the main values and the filters. The last argument for `slots` leaves one target index
// per slot above it: with 200 targets and 32 slots it is 168.
DynamicsEngine::Parameters::Parameters(const Layout& layout, GenericParameterOwner& owner,
                                       ModulationMatrixOwner& matrixOwner)
    : PluginParameterSet(owner), inputs(*this, matrixOwner), mainValues(*this, matrixOwner),
      filters(layout, *this, matrixOwner, ModuleKind::filter, "Filters", "Filter Set"),
      saturators(layout, *this, matrixOwner, ModuleKind::saturator, "Saturators", "Saturator"),
      crossovers(layout, *this, matrixOwner, ModuleKind::crossover, "Crossovers", "Crossover"),
      detectors(layout, *this, matrixOwner, ModuleKind::detector, "Detectors", "Detector"),
      converters(layout, *this, matrixOwner, ModuleKind::converter, "Converters", "Converter"),
      peakHolds(layout, *this, matrixOwner, ModuleKind::peakHold, "Peak Hold Sources", "Peak Hold"),
      averagingFilters(layout, *this, matrixOwner, ModuleKind::averagingFilter, "AveragingFilter Sources",
                       "AveragingFilter"),
      convolvers(layout, *this, matrixOwner, ModuleKind::convolver, "Convolver Sources", "Convolver"),
      capacitors(layout, *this, matrixOwner, ModuleKind::capacitor, "Capacitors", "Capacitor"),
      transferCurves(layout, *this, matrixOwner, ModuleKind::transferCurve, "Transfer Curves", "Transfer Curve"),
      mixers(layout, *this, matrixOwner, ModuleKind::mixer, "Mixers", "Mixer"),
      operators(layout, *this, matrixOwner, ModuleKind::binaryOperator, "Operators", "Operator"),
      delays(layout, *this, matrixOwner, ModuleKind::delay, "Delay Sources", "Delay"),
      constants(layout, *this, matrixOwner, ModuleKind::constant, "Constant Sources", "Constant"),
      vcas(layout, *this, matrixOwner, ModuleKind::vca, "VCAs", "VCA"),
      slots(*this, matrixOwner, buildSourceNames(layout), buildTargetNames(layout),
            numTargets(layout) - layout.numSlots) {}

AbstractParameterSetList& DynamicsEngine::Parameters::listOf(ModuleKind kind) {
    // Has to keep the order of moduleKinds, since positionOf() gives the index. The array takes
    // its size from moduleKinds, so a new kind without an entry here still compiles but leaves a
    // null pointer at the end, which the return would dereference.
    const std::array<AbstractParameterSetList*, moduleKinds.size()> lists{
        &filters,   &saturators,       &crossovers, &detectors,  &converters,
        &peakHolds, &averagingFilters, &convolvers, &capacitors, &transferCurves,
        &mixers,    &operators,        &delays,     &constants,  &vcas};
    return *lists.at(positionOf(kind));
}

void DynamicsEngine::Parameters::configureDefaults() {
    configureSets(inputs);
    configureSets(mainValues);
    numLookAheadStages.setRange(maxStages, 0);
    numOutputConvolvers.setRange(maxStages, 0);
    // Goes through the table of kinds, so a new kind is configured here as soon as listOf() knows
    // it.
    for (const ModuleKindInfo& info : moduleKinds)
        configureSets(listOf(info.kind));

    // Comes before the loop so that the level settings below have the last word over the slots'
    // own defaults.
    configureSets(slots);
    for (int slot = 0; slot < slots.getNumSets(); ++slot) {
        // A reference, so the calls below change the slot's own format and not a copy. The factor
        // runs from 0 to 100.
        FloatParameterFormat& level = slots.getSet(slot).level.format;
        level.setValueCurve(slotLevelCurve, slotLevelCurveInverse);
        level.setRange(0.0f, largestSlotFactor);
        level.setFormat("%.5f");
    }
}
