#pragma once

#include "core/object/EventForwarderList.h"
#include "framework/parameters/ParameterList.h"

#include <atomic>
#include <span>
#include <string>
#include <vector>

class ControllerTarget;

/// What the two halves of a plug-in, the model and the processor, have in common: the product's parameters, of which
/// each half has its own copy, and the facts about the product.
class GenericPluginBase : public GenericParameterOwner {
public:
    /// The values of a product's "Midi State" parameter.
    enum class MidiState { enabled, disabled };
    /// The values of a product's side-chain switch.
    enum class InputSignal { normal, sideChain };

    static constexpr int maxChannels = 2;
    /// As a parameter index in a notification.
    static constexpr int allParameters = -1;

    /// How many sources of display data the processor has.
    struct DisplaySourceCounts {
        int audio = 0;
        int levelsPerChannel = 0;
        int furtherLevels = 0;
        int spectrum = 0;

        /// Level sources are listed with the further ones first, then channel by channel.
        int levelIndex(int channel, int source) const { return furtherLevels + channel * levelsPerChannel + source; }
        int numLevels(int numChannels) const { return levelIndex(numChannels, 0); }
    };

    struct Features {
        bool hasAudioInput = true; ///< False for an instrument.
        bool monoSupported = false;
        bool hasSideChain = false;
        bool editorMidiEnabled = false; ///< The editor gets to see the incoming MIDI.
        DisplaySourceCounts displaySourceCounts{};
        int gainReductionSource = -1; ///< An index into the level sources; negative without one.
        AbstractPluginParameter* midiStateParameter = nullptr;
        AbstractPluginParameter* bypassParameter = nullptr;
    };

    const Features& getFeatures() const { return features; }
    /// For the product's construction, before `setUp` or `initialize`.
    void setFeatures(const Features& newFeatures) { features = newFeatures; }

    const std::string& getName() const { return name; }
    void setName(std::string newName) { name = std::move(newName); }

    /// 1 or 2. Any thread.
    int getNumChannels() const { return numChannels; }

    /// A host adapter turns this off when it offers no side-chain input. Any thread.
    void setSideChainEnabled(bool enabled) { sideChainEnabled = enabled; }
    bool isSideChainEnabled() const { return sideChainEnabled; }
    bool isSideChainOn() const { return features.hasSideChain && sideChainEnabled; }

    /// False while the product's "Midi State" says so. Any thread.
    bool isMidiEnabled() const;

    int getNumParameters() const override { return parameters.size(); }
    AbstractPluginParameter& getParameter(int index) const override { return parameters[index]; }
    int addParameter(AbstractPluginParameter& parameter) override { return parameters.appendParameter(parameter); }
    bool isParameterIndex(int index) const { return index >= 0 && index < parameters.size(); }

    /// Every parameter, in index order.
    ParameterList& getParameters() { return parameters; }
    const ParameterList& getParameters() const { return parameters; }

    /// Appends the parameter's index + 1: one more part of the host's parameter list, which ends with it.
    void appendParameterNumber(const AbstractPluginParameter& parameter);
    std::span<const int> getParameterNumbers() const { return parameterNumbers; }

    /// Returns the index that stands for the target in a `ControllerMapping`. For the product's construction.
    int addControllerTarget(ControllerTarget& target);
    std::span<ControllerTarget* const> getControllerTargets() const { return controllerTargets; }
    /// Null when that entry of a `ControllerMapping` names no target.
    ControllerTarget* findControllerTarget(int mapEntry) const;

    /// The processor locks this while it applies a batch of changes, so what is posted to it runs once, afterwards.
    EventForwarderList& getUpdateList() { return updateList; }

protected:
    explicit GenericPluginBase(int numChannels);

    void storeNumChannels(int count) { numChannels = count; }

private:
    Features features;
    std::string name;
    std::atomic<int> numChannels;
    std::atomic<bool> sideChainEnabled{true};
    ParameterList parameters{*this};
    std::vector<int> parameterNumbers;
    std::vector<ControllerTarget*> controllerTargets;
    EventForwarderList updateList;
};
