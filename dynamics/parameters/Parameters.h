#pragma once

#include "dynamics/parameters/AudioParameterSets.h"
#include "dynamics/parameters/EnvelopeParameterSets.h"
#include "dynamics/parameters/LevelParameterSets.h"
#include "dynamics/parameters/ParameterSetLists.h"
#include "framework/modulation/parameters/ModulationSlotParameterSetList.h"

/// Every parameter of an engine.
///
/// Parameters are numbered as they are constructed, so the order of the members here, and of the members of each
/// set, is the order of the values in an algorithm block. Each list has its count first, then its sets.
///
///     parameters.mainValues[FixedTarget::mainThreshold].setValue(-24.0f, ChangeFlags::none);
///     parameters.detectors.getSet(0).limit.setValue(30.0f, ChangeFlags::none);
class DynamicsEngine::Parameters final : public PluginParameterSet {
public:
    Parameters(const Layout& layout, GenericParameterOwner& owner, ModulationMatrixOwner& matrixOwner);

    InputParameterSetList inputs;
    MainParameterSetList mainValues;

    /// Above 0, the VCAs that have look-ahead enabled use it.
    PropPluginParameter<int> numLookAheadStages{*this, "Num Look-ahead Stages"};
    /// For the engine's owner, to work out its latency from.
    PropPluginParameter<int> numOutputConvolvers{*this, "Num Output Convolvers"};

    ModuleParameterSetList<FilterParameterSet> filters;
    ModuleParameterSetList<SaturatorParameterSet> saturators;
    ModuleParameterSetList<CrossoverParameterSet> crossovers;
    ModuleParameterSetList<DetectorParameterSet> detectors;
    ModuleParameterSetList<ConverterParameterSet> converters;
    ModuleParameterSetList<PeakHoldParameterSet> peakHolds;
    ModuleParameterSetList<AveragingFilterParameterSet> averagingFilters;
    ModuleParameterSetList<ConvolverParameterSet> convolvers;
    ModuleParameterSetList<CapacitorParameterSet> capacitors;
    ModuleParameterSetList<TransferCurveParameterSet> transferCurves;
    ModuleParameterSetList<MixerParameterSet> mixers;
    ModuleParameterSetList<OperatorParameterSet> operators;
    ModuleParameterSetList<DelayParameterSet> delays;
    ModuleParameterSetList<ConstantParameterSet> constants;
    ModuleParameterSetList<VCAParameterSet> vcas;

    ModulationSlotParameterSetList slots;

    /// Not for the fixed parts.
    [[nodiscard]] AbstractParameterSetList& listOf(ModuleKind kind);

    void configureDefaults() override;
};
