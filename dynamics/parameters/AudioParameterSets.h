/*
 * Declares what can be set on each module that handles audio. Members made by targetParameter()
 * supply the base value of a modulation target; those built from `*this` and nameOf() have no
 * target index. Both kinds use the name and the owner that the base class holds, which works
 * because a base class is initialised before the members. Moving a member, or inserting one,
 * shifts the values after it in algorithm blocks.
 */
#pragma once

#include "dsp/filters/EQFilter.h"
#include "dsp/shapers/WaveShaper.h"
#include "dynamics/modules/CrossoverFilter.h"
#include "dynamics/parameters/ModuleParameterSet.h"

#include <vector>

// The sets of the modules that work on audio.

/// A high-pass into a low-pass.
class DynamicsEngine::FilterParameterSet final : public ModuleParameterSet {
public:
    /// A cut-off frequency that switches its filters off at the end of its range where they would pass everything.
    class FilterFreqTargetParameter final : public ModulationTargetParameter {
    public:
        /// `side` is low-pass or high-pass.
        FilterFreqTargetParameter(GenericParameterOwner& owner, std::string name, ModulationMatrixOwner& matrixOwner,
                                  int targetIndex, EQFilter::Shape side);

        /// The on/off property of a filter, borrowed.
        void addSwitch(Property<bool>& enabled) { switches.push_back(&enabled); }
        // Has to be called before the property is destroyed, since applyValue() writes through the
        // stored pointers. One call undoes repeated additions, and a property that was not added
        // changes nothing.
        void removeSwitch(const Property<bool>& enabled) { std::erase(switches, &enabled); }

        void applyValue(float value) override;

    private:
        // Decides which end of the range counts as wide open in applyValue().
        EQFilter::Shape side;
        // Adding a property does not assign to it, so it keeps its state until the next
        // applyValue().
        std::vector<Property<bool>*> switches;
    };

    using ModuleParameterSet::ModuleParameterSet;

    // targetParameter() fills in the owner, name, matrix owner and target index; the shape is the
    // extra argument that it passes on.
    FilterFreqTargetParameter lowPassFreq = targetParameter<FilterFreqTargetParameter>(
        " Low Pass Freq", FilterTarget::lowPassFreq, EQFilter::Shape::lowPass);
    FilterFreqTargetParameter highPassFreq = targetParameter<FilterFreqTargetParameter>(
        " High Pass Freq", FilterTarget::highPassFreq, EQFilter::Shape::highPass);
    PropPluginParameter<EQFilter::Slope> slope{*this, nameOf(" Slope")};
    PropPluginParameter<bool> solo{*this, nameOf(" Solo")};

    void configureDefaults() override;
};

class DynamicsEngine::SaturatorParameterSet final : public ModuleParameterSet {
public:
    using ModuleParameterSet::ModuleParameterSet;

    ModulationTargetParameter drive = targetParameter(" Drive", SaturatorTarget::drive);
    PropPluginParameter<WaveShaper::TransferFunction> transferFunction{*this, nameOf(" Transfer Function")};

    void configureDefaults() override;
};

class DynamicsEngine::CrossoverParameterSet final : public ModuleParameterSet {
public:
    using ModuleParameterSet::ModuleParameterSet;

    ModulationTargetParameter frequency = targetParameter(" Frequency", CrossoverTarget::frequency);
    PropPluginParameter<CrossoverFilter::Processing> processingMode{*this, nameOf(" Processing Mode")};

    void configureDefaults() override;
};

class DynamicsEngine::DelayParameterSet final : public ModuleParameterSet {
public:
    using ModuleParameterSet::ModuleParameterSet;

    // The empty suffix leaves the parameter with the bare name of its set, such as "Delay 1".
    ModulationTargetParameter delay = targetParameter("", DelayTarget::delay);

    void configureDefaults() override;
};

class DynamicsEngine::VCAParameterSet final : public ModuleParameterSet {
public:
    static constexpr int maxConvolvers = 6;

    using ModuleParameterSet::ModuleParameterSet;

    ModulationTargetParameter lookAhead = targetParameter(" Look-ahead", VCATarget::lookAhead);
    PropPluginParameter<bool> lookAheadEnabled{*this, nameOf(" Look-ahead Enabled")};
    // An int whose meaning comes from the order of the names: 0 is amplitude, 1 dB and 2 amplitude
    // inverse.
    PropPluginParameter<int> domain{*this, nameOf(" Domain")};
    PropPluginParameter<int> numConvolvers{*this, nameOf(" Num Convolvers In Gain Path")};

    void configureDefaults() override;
};
