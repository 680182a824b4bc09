#pragma once

#include "framework/parameters/FloatParamPluginParameter.h"
#include "framework/parameters/ForwardPluginParameter.h"
#include "framework/parameters/PropPluginParameter.h"
#include "framework/processor/GenericPluginBase.h"

#include <vector>

/// The gate's 34 parameters. The model and the processor each carry their own copy.
///
/// The order of the members is the order of the indices, by which hosts and presets address them: only append.
class NoctaParameters {
public:
    /// Also the index of the style's algorithm block.
    enum class ExpanderStyle { classic, clean, vocal, guitar, upward, ducking };
    enum class ChannelMode { leftRight, midSide };

    static constexpr int numStyles = static_cast<int>(ExpanderStyle::ducking) + 1;
    /// +36 dB, the top of every level parameter.
    static constexpr float maxGain = 63.095734f;

    /// The level sources of each channel, in their order.
    enum class LevelSourceId { input, output, gain, detection };
    /// The signals that the processor captures for the editor, in their order.
    enum class AudioSourceId { input, output };

    using ForwardParameter = ForwardPluginParameter<FloatParamPluginParameter>;

    /// A control that converts its value into the range of the engine parameter that it drives.
    template <float (*toEngineValue)(float innerValue)>
    class ConvertingForwardParameter final : public ForwardParameter {
    public:
        using ForwardParameter::ForwardParameter;

    private:
        void forward(AbstractPluginParameter& target, float value, ChangeFlags /*flags*/) const override {
            target.setValue(toEngineValue(format.valueToInner(value)), ChangeFlags::none);
        }
    };

    static float toEngineRatio(float ratio);
    static float toEngineLimit(float rangeDb);
    static float toEngineAttack(float seconds);
    static float toEngineRelease(float seconds);
    static float toEngineHold(float ms);
    static float toEngineKnee(float db);
    static float toEngineLookahead(float ms);

    using RatioForwardParameter = ConvertingForwardParameter<toEngineRatio>;
    using RangeForwardParameter = ConvertingForwardParameter<toEngineLimit>;
    using AttackTimeForwardParameter = ConvertingForwardParameter<toEngineAttack>;
    using ReleaseTimeForwardParameter = ConvertingForwardParameter<toEngineRelease>;
    using HoldTimeForwardParameter = ConvertingForwardParameter<toEngineHold>;
    using KneeForwardParameter = ConvertingForwardParameter<toEngineKnee>;
    using LookaheadForwardParameter = ConvertingForwardParameter<toEngineLookahead>;

    /// The cut-off of a side-chain filter, 5 Hz to 30 kHz. At its open end it switches the filter out.
    class FilterFreqParameter final : public FloatParamPluginParameter {
    public:
        enum class FilterKind { lowPass, highPass };

        FilterFreqParameter(GenericParameterOwner& parameterOwner, std::string parameterName, FilterKind kind);

        /// The buses are borrowed. `frequency` gets the base-2 logarithm of Hz.
        void addFilter(FloatParameterBus& frequency, FloatParameterBus& mix);

        /// The value at which the filter is off.
        float getOpenValue() const { return filterKind == FilterKind::lowPass ? getMax() : getMin(); }

        void applyValue(float value) override;

    private:
        std::vector<FloatParameterBus*> enableTargets;
        FilterKind filterKind;
    };

    // The style and the controls that drive the engine.
    ForwardParameter threshold;
    ForwardParameter upwardThreshold;
    ForwardParameter ratio;
    RatioForwardParameter upwardRatio;
    RangeForwardParameter range;
    PropPluginParameter<ExpanderStyle> style;
    AttackTimeForwardParameter attack;
    ReleaseTimeForwardParameter release;
    HoldTimeForwardParameter hold;
    KneeForwardParameter knee;
    LookaheadForwardParameter lookahead;
    ForwardPluginParameter<PropPluginParameter<int>> lookaheadEnabled;

    // The graph around the engine.
    FloatParamPluginParameter leftSideChainLevel;
    FloatPropPluginParameter leftSideChainMix;
    FloatParamPluginParameter rightSideChainLevel;
    FloatPropPluginParameter rightSideChainMix;
    PropPluginParameter<GenericPluginBase::InputSignal> sideChainInputSignal;
    FilterFreqParameter lowPassFrequency;
    FilterFreqParameter highPassFrequency;
    PropPluginParameter<bool> auditionSideChain;
    FloatParamPluginParameter wetLevel;
    FloatParamPluginParameter wetPan;
    FloatParamPluginParameter dryLevel;
    FloatParamPluginParameter dryPan;
    PropPluginParameter<GenericPluginBase::MidiState> midiInputState;
    PropPluginParameter<int> oversampling; ///< The base-2 logarithm of the factor.
    PropPluginParameter<bool> expertMode;
    PropPluginParameter<ChannelMode> channelMode;
    FloatParamPluginParameter inputLevel;
    FloatParamPluginParameter inputPan;
    FloatParamPluginParameter outputLevel;
    FloatParamPluginParameter outputPan;
    PropPluginParameter<bool> bypass;
    PropPluginParameter<bool> showDisplay;

    /// The Upward style has a threshold and a ratio of its own.
    bool isUpward() const { return style.getRawValue() == ExpanderStyle::upward; }
    int getOversamplingFactor() const { return 1 << oversampling.getRawValue(); }

    bool drivesEngine(int index) const { return index <= lookaheadEnabled.getIndex(); }

    /// True for the parameters that `computeLatency` is asked about again, and for "all parameters".
    bool affectsLatency(int index) const;

    /// In frames, for the current settings. Any thread.
    int computeLatency(float sampleRate) const;

    /// The largest latency that any settings give.
    static int computeMaxLatency(float sampleRate);

    /// The converters' delay, and with look-ahead the gain stage's, in frames at the host's rate.
    static int gateLatency(float sampleRate, int factor, bool withLookahead);

protected:
    /// Registers the parameters with `owner` and tells it the product's features.
    explicit NoctaParameters(GenericPluginBase& owner);
    ~NoctaParameters();

    /// Sets ranges, defaults, formats and texts. The owner hears of the defaults, so it must be initialised.
    void setUp();

    /// Computes the latency and stores it; once more if another thread changed a setting or the rate meanwhile, so
    /// that the last word is never a stale one.
    template <typename GetSampleRate, typename Store>
    void publishLatency(GetSampleRate getSampleRate, Store store) const {
        for (int stored = -1, frames = 0; (frames = computeLatency(getSampleRate())) != stored; stored = frames)
            store(frames);
    }

private:
    void setUpDynamics();
    void setUpLevels();
    void setUpSwitches();
    void setUpHelpTexts();
};
