/*
 * Defines how the gate's controls behave: their names, ranges, defaults and display formats, the
 * conversion of their values for the engine, and the latency that the settings cause. The
 * constructor names the parameters and passes the features to the owner; setUp must follow before
 * a value is read. A format maps a control's value to an inner value, and that to the plain value
 * shown. The toEngine functions start from the inner value, not from the knob's position. Both
 * latency queries go through gateLatency, so they cannot disagree about a setting.
 */
#include "product/NoctaParameters.h"

#include "dsp/math/Mapping.h"
#include "dsp/smoothing/FloatParameterBus.h"
#include "dsp/sr/ConverterStyle.h"
#include "dynamics/GateLayout.h"
#include "dynamics/modules/Detector.h"
#include "dynamics/parameters/ValueCurves.h"
#include "framework/parameters/ParameterUnits.h"

#include <algorithm>

namespace {

// Taken from the engine's own constants, so that a control's range and the conversion for the
// engine share one limit.
constexpr float maxRatio = Detector::maxRatio;
constexpr float maxKneeDb = Detector::maxKneeDb;
constexpr float maxHoldMs = gateLayout.maxHoldMs;
constexpr float maxLookaheadMs = gateLayout.maxLookAheadMs;
constexpr float maxSideChainLevelDb = 36.0f;
// The floor that toEngineRelease puts under the release time; the knob itself goes down to 0.
constexpr float shortestReleaseSeconds = 0.005f;

/// A knob from 0 to 1 whose inner value runs along a curve from 0 to `innerMaximum`.
struct CurvedKnob {
    FloatPluginParameter& parameter;
    FloatParameterFormat::MapFunction curve;
    FloatParameterFormat::MapFunction inverseCurve;
    float innerMaximum;
    // True if the curve yields seconds while the user reads milliseconds; setUpKnob then puts a
    // factor of a thousand between the two.
    bool innerValueIsSeconds;
    const FloatPluginParameterUnit& unit;
    const char* numberFormat; ///< Null for the unit's own.
    // In the unit that the user reads, not the inner one: 150 for the release means 150 ms, which
    // is 0.15 s inside.
    float plainDefault;
};

// The order matters: plainToValue in the last line works backwards through the curve, range and
// plain curve, so these must be in place before the default is computed. For the release, 150 ms
// becomes 0.15 s, then 0.03 of the 5 s maximum, and the inverse curve turns that into the knob's
// position.
void setUpKnob(const CurvedKnob& knob) {
    FloatParameterFormat& format = knob.parameter.format;
    format.setValueCurve(knob.curve, knob.inverseCurve);
    format.setRange(0.0f, knob.innerMaximum);
    if (knob.innerValueIsSeconds)
        format.setPlainCurve(timesThousand, divideByThousand);
    format.setUnit(knob.unit);
    if (knob.numberFormat)
        format.setFormat(knob.numberFormat);
    knob.parameter.setRange(0.0f, 1.0f, format.plainToValue(knob.plainDefault));
}

/// The inner value is a linear gain, shown in decibels.
void setUpGain(FloatPluginParameter& parameter, FloatParameterFormat::MapFunction toGain,
               FloatParameterFormat::MapFunction fromGain) {
    parameter.format.setValueCurve(toGain, fromGain);
    parameter.format.setPlainCurve(gainToDb, dbToGain);
    parameter.format.setUnit(DBParameterUnit::instance());
}

// Values run from zero to `last` inclusive, and the comma-separated names follow them in order, so
// there must be one name more than the number of `last`: oversampling ends at 2 and has three
// names.
template <typename T>
void setUpChoice(IndexedPluginParameter<T>& parameter, T last, T defaultValue, std::string_view names) {
    parameter.setRange(last, defaultValue);
    parameter.setValueNames(names);
}

} // namespace

// The look-ahead is counted in samples at the oversampled rate, so it is divided by the factor to
// give host frames; the division rounds down. At factor 2, 960 samples would add 480 frames. It
// depends on the layout and the rate, not on the Lookahead knob, so turning that knob leaves the
// latency alone.
int NoctaParameters::gateLatency(float sampleRate, int factor, bool withLookahead) {
    const int lookahead = withLookahead ? gateLayout.lookAheadSamples(static_cast<float>(factor) * sampleRate) : 0;
    return sr::firLatency(factor, sampleRate, sr::ConverterStyle::defaultAttenuationDb,
                          sr::ConverterStyle::defaultPassbandHz) +
           lookahead / factor;
}

// Puts 1:1 at 0 and maxRatio at 1 before the curve is undone. The Upward ratio needs this because
// its knob runs straight from 1 to 3; the knob of the normal ratio already has the engine's range
// and curve.
float NoctaParameters::toEngineRatio(float ratio) {
    return segmentedCurveToNormalized((ratio - 1.0f) / (maxRatio - 1.0f));
}

// The engine takes decibels as they are. The function is still needed, as it makes the converting
// parameter send the inner value and not the knob's position from 0 to 1.
float NoctaParameters::toEngineLimit(float rangeDb) {
    return rangeDb;
}

// The knob ends at 1 s, but the engine's curve is scaled to longestEnvelopeSeconds, so the time is
// normalised again here.
float NoctaParameters::toEngineAttack(float seconds) {
    return powerOfFourCurveInverse(seconds / longestEnvelopeSeconds);
}

// Times under 5 ms reach the engine as 5 ms: 0.002 s becomes 0.005 s, while 0.15 s passes
// unchanged.
float NoctaParameters::toEngineRelease(float seconds) {
    return releaseTimeCurveInverse(std::max(seconds, shortestReleaseSeconds) / longestEnvelopeSeconds);
}

// Linear, unlike the knob: half of maxHoldMs gives 0.5, wherever the knob stands for it.
float NoctaParameters::toEngineHold(float ms) {
    return ms / maxHoldMs;
}

float NoctaParameters::toEngineKnee(float db) {
    return db / maxKneeDb;
}

float NoctaParameters::toEngineLookahead(float ms) {
    return curveToNormalized(ms / longestShortTimeMs);
}

NoctaParameters::FilterFreqParameter::FilterFreqParameter(GenericParameterOwner& parameterOwner,
                                                          std::string parameterName, FilterKind kind)
    : FloatParamPluginParameter(parameterOwner, std::move(parameterName)), filterKind(kind) {}

// Only stores the mix bus; it gets its first value from here at the next applyValue. Both buses
// must outlive this parameter.
void NoctaParameters::FilterFreqParameter::addFilter(FloatParameterBus& frequency, FloatParameterBus& mix) {
    addTarget(frequency);
    enableTargets.push_back(&mix);
}

// The comparison is exact, so only the very end of the travel switches the filter out: a low-pass
// at 1.0 sets its mix to 0, and at 0.99 to 1. The high-pass does the same at 0.0.
void NoctaParameters::FilterFreqParameter::applyValue(float value) {
    FloatParamPluginParameter::applyValue(value);
    for (FloatParameterBus* mix : enableTargets)
        mix->assign(value == getOpenValue() ? 0.0f : 1.0f);
}

// clang-format off
NoctaParameters::NoctaParameters(GenericPluginBase& owner)
    : threshold(owner, "Threshold"),
      upwardThreshold(owner, "Threshold (Upward)"),
      ratio(owner, "Ratio"),
      upwardRatio(owner, "Ratio (Upward)"),
      range(owner, "Range"),
      style(owner, "Style"),
      attack(owner, "Attack"),
      release(owner, "Release"),
      hold(owner, "Hold"),
      knee(owner, "Knee"),
      lookahead(owner, "Lookahead"),
      lookaheadEnabled(owner, "Lookahead Enabled"),
      leftSideChainLevel(owner, "Left Side Chain Level"),
      leftSideChainMix(owner, "Left Side Chain Mix"),
      rightSideChainLevel(owner, "Right Side Chain Level"),
      rightSideChainMix(owner, "Right Side Chain Mix"),
      sideChainInputSignal(owner, "Side Chain Input Signal"),
      lowPassFrequency(owner, "Low Pass Frequency", FilterFreqParameter::FilterKind::lowPass),
      highPassFrequency(owner, "High Pass Frequency", FilterFreqParameter::FilterKind::highPass),
      auditionSideChain(owner, "Audition Side Chain"),
      wetLevel(owner, "Wet Level"),
      wetPan(owner, "Wet Pan"),
      dryLevel(owner, "Dry Level"),
      dryPan(owner, "Dry Pan"),
      midiInputState(owner, "Midi State"),
      oversampling(owner, "Oversampling"),
      expertMode(owner, "Expert Mode"),
      channelMode(owner, "Channel Mode"),
      inputLevel(owner, "Input Level"),
      inputPan(owner, "Input Pan"),
      outputLevel(owner, "Output Level"),
      outputPan(owner, "Output Pan"),
      bypass(owner, "Bypass"),
      showDisplay(owner, "Interface: Show Display") {
    // clang-format on
    GenericPluginBase::Features features;
    features.monoSupported = true;
    features.hasSideChain = true;
    // A count is the last enumerator plus one, here 2. A source added after `output` has to be
    // used here instead.
    features.displaySourceCounts.audio = static_cast<int>(AudioSourceId::output) + 1;
    features.displaySourceCounts.levelsPerChannel = static_cast<int>(LevelSourceId::detection) + 1;
    features.gainReductionSource = features.displaySourceCounts.levelIndex(0, static_cast<int>(LevelSourceId::gain));
    features.midiStateParameter = &midiInputState;
    features.bypassParameter = &bypass;
    owner.setFeatures(features);

    // The host's list has two parts: every parameter, and then the styles that come after Upward.
    owner.appendParameterNumber(showDisplay);
    owner.appendParameterNumber(showDisplay);
}

NoctaParameters::~NoctaParameters() = default;

// Both owners call this after their own base class is set up and before they first read a setting,
// such as the look-ahead for the latency.
void NoctaParameters::setUp() {
    setUpDynamics();
    setUpLevels();
    setUpSwitches();
    setUpHelpTexts();
}

void NoctaParameters::setUpDynamics() {
    threshold.setRange(-60.0f, 0.0f, -18.0f);
    threshold.format.setUnit(DBParameterUnit::instance());
    upwardThreshold.setRange(-30.0f, 0.0f, -6.0f);
    upwardThreshold.format.setUnit(DBParameterUnit::instance());

    ratio.setRange(0.0f, 1.0f, 0.8f); // 8:1
    ratio.format.setValueCurve(segmentedCurveFromNormalized, segmentedCurveToNormalized);
    ratio.format.setRange(1.0f, maxRatio);
    ratio.format.setUnit(RatioParameterUnit::instance());
    upwardRatio.setRange(0.0f, 1.0f, 0.25f); // 1.5:1
    // No curve is set, so the default follows a straight line: 1 + 0.25 * (3 - 1) = 1.5.
    upwardRatio.format.setRange(1.0f, 3.0f);
    upwardRatio.format.setUnit(RatioParameterUnit::instance());

    const FloatPluginParameterUnit& db = DBRangeParameterUnit::instance();
    const FloatPluginParameterUnit& ms = MsParameterUnit::instance();
    knee.setRange(0.0f, maxKneeDb, 0.0f);
    knee.format.setUnit(db);

    const CurvedKnob knobs[] = {
        {range, curveFromNormalized, curveToNormalized, 100.0f, false, db, nullptr, 30.0f},
        {attack, powerOfFourCurve, powerOfFourCurveInverse, 1.0f, true, ms, "*3f", 0.1f},
        {release, releaseTimeCurve, releaseTimeCurveInverse, 5.0f, true, ms, "*3f", 150.0f},
        {hold, curveFromNormalized, curveToNormalized, maxHoldMs, false, ms, "*3f", 20.0f},
        {lookahead, curveFromNormalized, curveToNormalized, maxLookaheadMs, false, ms, "%.2f", 0.0f},
    };
    std::ranges::for_each(knobs, setUpKnob);

    for (FilterFreqParameter* cutOff : {&lowPassFrequency, &highPassFrequency}) {
        // getOpenValue is evaluated before setRange takes effect, so it reads the range from
        // construction; the default relies on that range having the same ends.
        cutOff->setRange(0.0f, 1.0f, cutOff->getOpenValue());
        // The inner value is the logarithm, so equal turns of the knob are equal numbers of
        // octaves. Between 5 Hz and 30 kHz the middle is about 387 Hz.
        cutOff->format.setRange(log2Map(lowestFilterHz), log2Map(highestFilterHz));
        cutOff->format.setPlainCurve(exp2Map, log2Map);
        cutOff->format.setUnit(HzParameterUnit::instance());
    }
}

void NoctaParameters::setUpLevels() {
    for (FloatPluginParameter* level : {&leftSideChainLevel, &rightSideChainLevel}) {
        level->setRange(-maxSideChainLevelDb, maxSideChainLevelDb, 0.0f);
        // The value is already in decibels; it becomes a gain inside and is turned back for
        // display, so 0 gives a gain of 1 and reads 0 dB.
        setUpGain(*level, dbToGain, gainToDb);
    }
    for (FloatPluginParameter* fader : {&wetLevel, &dryLevel, &inputLevel, &outputLevel}) {
        // The dry fader starts at the bottom of its travel, the others in the middle.
        fader->setRange(-1.0f, 1.0f, fader == &dryLevel ? -1.0f : 0.0f);
        setUpGain(*fader, faderPositionToGain, faderGainToPosition);
    }
    FloatPluginParameter* const balances[] = {&leftSideChainMix, &rightSideChainMix, &wetPan,
                                              &dryPan,           &inputPan,          &outputPan};
    for (FloatPluginParameter* balance : balances)
        balance->setRange(-1.0f, 1.0f, 0.0f);
}

void NoctaParameters::setUpSwitches() {
    using InputSignal = GenericPluginBase::InputSignal;
    using MidiState = GenericPluginBase::MidiState;

    setUpChoice(style, ExpanderStyle::ducking, ExpanderStyle::classic, "Classic,Clean,Vocal,Guitar,Upward,Ducking");
    setUpChoice(lookaheadEnabled, 1, 1, "Disabled,Enabled");
    setUpChoice(sideChainInputSignal, InputSignal::sideChain, InputSignal::normal, "Normal input,Side chain input");
    setUpChoice(auditionSideChain, true, false, "Off,On");
    setUpChoice(midiInputState, MidiState::disabled, MidiState::enabled, "Enabled,Disabled");
    // The value is an exponent: 0, 1 and 2 give the factors 1, 2 and 4. A further step must also
    // be added to computeMaxLatency, which lists the factors.
    setUpChoice(oversampling, 2, 0, "Off,2x,4x");
    setUpChoice(expertMode, true, false, "Off,On");
    setUpChoice(channelMode, ChannelMode::midSide, ChannelMode::leftRight, "Left/Right,Mid/Side");
    setUpChoice(bypass, true, false, "Not Bypassed,Bypassed");
    setUpChoice(showDisplay, true, true, "Hide Display,Show Display");

    style.addHostPart(static_cast<int>(ExpanderStyle::upward), 0);
    showDisplay.setAutomatable(false);
}

// A setting that computeLatency comes to depend on must be added here, or the model goes on
// reporting the latency from before the change.
bool NoctaParameters::affectsLatency(int index) const {
    return index == GenericPluginBase::allParameters || index == style.getIndex() ||
           index == lookaheadEnabled.getIndex() || index == oversampling.getIndex();
}

int NoctaParameters::computeLatency(float sampleRate) const {
    return gateLatency(sampleRate, getOversamplingFactor(), lookaheadEnabled.getRawValue() != 0);
}

// Tries each factor instead of taking the highest to be the slowest. Look-ahead is on throughout,
// since it can only add frames.
int NoctaParameters::computeMaxLatency(float sampleRate) {
    return std::max(
        {gateLatency(sampleRate, 1, true), gateLatency(sampleRate, 2, true), gateLatency(sampleRate, 4, true)});
}
