/*
 * Wires one module at a time into a processor's signal graph. The build method picks a wiring
 * routine by kind; that routine creates nodes, connects them to the voice's target controllers
 * through signalOf, and binds their settings to the parameter set with the module's index. The
 * nodes are handed to the processor, so the builder itself keeps nothing alive. Stereo linkers,
 * convolver kernels and the curve table come from the engine instead. The processor's voice must
 * exist before a module is built, since every input is taken from it.
 */
#include "dynamics/ModuleBuilder.h"

#include "dsp/convolution/Convolver.h"
#include "dsp/delays/DelayLine.h"
#include "dsp/filters/EQFilter.h"
#include "dsp/levels/DBConverter.h"
#include "dsp/levels/RMSFilter.h"
#include "dsp/levels/TransferCurveProcessor.h"
#include "dsp/mixing/EffectMixer.h"
#include "dsp/shapers/Saturator.h"
#include "dynamics/ConvolverKernels.h"
#include "dynamics/Layout.h"
#include "dynamics/StereoLinker.h"
#include "dynamics/modules/AveragingFilter.h"
#include "dynamics/modules/Capacitor.h"
#include "dynamics/modules/CrossoverFilter.h"
#include "dynamics/modules/Detector.h"
#include "dynamics/modules/PeakHold.h"
#include "dynamics/modules/VCA.h"
#include "dynamics/parameters/Parameters.h"
#include "framework/modulation/VoiceMatrix.h"

#include <stdexcept>
#include <utility>

// Keeps references into the processor and its engine, so a builder is meant for use while both
// exist.
DynamicsEngine::Processor::ModuleBuilder::ModuleBuilder(Processor& processor, ModuleKind kind, int index)
    : processor(processor), kind(kind), index(index), layout(processor.engine.layout()),
      sets(processor.engine.parameterSets()), bindings(processor.bindings) {}

template <typename Node, typename... Arguments>
Node& DynamicsEngine::Processor::ModuleBuilder::make(Arguments&&... arguments) {
    auto node = std::make_unique<Node>(processor.environment(), std::forward<Arguments>(arguments)...);
    // The list takes over the pointer, not the node, so the returned reference stays valid when
    // the list grows. The cast restores the type that was lost on storing it.
    return static_cast<Node&>(*processor.nodes.emplace_back(std::move(node)));
}

// Both signals stay connected and the parameter only moves the selection, so switching needs no
// rebuild. The first signal is input 0 and the second input 1, an order that has to agree with the
// parameter's values.
template <typename Parameter>
Router& DynamicsEngine::Processor::ModuleBuilder::makeSwitch(Parameter& selection, wave::Producer& first,
                                                             wave::Producer& second) {
    auto& router = make<Router>(2);
    router.setInput(0, &first);
    router.setInput(1, &second);
    bindings.bind(selection, router.selection);
    return router;
}

template <typename Target>
wave::Producer* DynamicsEngine::Processor::ModuleBuilder::signalOf(Target target) const {
    // The enumerator is the offset from the module's first target. Nothing checks that the enum
    // belongs to this kind: a wrong one compiles and reads another target, perhaps one of a
    // neighbouring module.
    const ModuleTargets targets{firstTargetIndex(layout, kind, index)};
    return &processor.voice->getTargetController(targets[target]);
}

// Handles the kinds listed in moduleKinds; the fixed parts reach the default and throw.
wave::Producer& DynamicsEngine::Processor::ModuleBuilder::build() {
    switch (kind) {
    case ModuleKind::filter:
        return buildFilter();
    case ModuleKind::saturator:
        return buildSaturator();
    case ModuleKind::crossover:
        return buildCrossover();
    case ModuleKind::detector:
        return buildDetector();
    case ModuleKind::converter:
        return buildConverter();
    case ModuleKind::peakHold:
        return buildPeakHold();
    case ModuleKind::averagingFilter:
        return buildAveragingFilter();
    case ModuleKind::convolver:
        return buildConvolver();
    case ModuleKind::capacitor:
        return buildCapacitor();
    case ModuleKind::transferCurve:
        return buildTransferCurve();
    case ModuleKind::mixer:
        return buildMixer();
    case ModuleKind::binaryOperator:
        return buildOperator();
    case ModuleKind::delay:
        return buildDelay();
    case ModuleKind::constant:
        // A constant needs no node: the modulated value of its only target is already its output.
        return *signalOf(ConstantTarget::value);
    case ModuleKind::vca:
        return buildVCA();
    default:
        throw std::invalid_argument("The engine's fixed parts have no modules");
    }
}

wave::Producer& DynamicsEngine::Processor::ModuleBuilder::buildFilter() {
    FilterParameterSet& set = sets.filters.getSet(index);
    // Makes one of the two stages. They differ in shape, frequency and input but share the set's
    // slope.
    const auto makeStage = [&](EQFilter::Shape shape, FilterParameterSet::FilterFreqTargetParameter& frequency,
                               FilterTarget frequencyTarget, wave::Producer* from) -> EQFilter& {
        auto& stage = make<EQFilter>();
        stage.coefficientCalculation = EQFilter::CoefficientCalculation::bilinear;
        stage.shape = shape;
        stage.input = from;
        stage.frequency.source = signalOf(frequencyTarget);
        bindings.bind(set.slope, stage.slope);
        // The frequency parameter outlives the stage, so the switch that it holds for the stage
        // must be taken back when the bindings are undone. The undo is registered first, so that
        // no added switch is left without one.
        bindings.undoLater([&frequency, &stage] { frequency.removeSwitch(stage.enabled); });
        frequency.addSwitch(stage.enabled);
        return stage;
    };
    EQFilter& highPass = makeStage(EQFilter::Shape::highPass, set.highPassFreq, FilterTarget::highPassFreq,
                                   signalOf(FilterTarget::input));
    // The stages run in series: the low-pass reads the high-pass, and its output is the module's.
    EQFilter& lowPass = makeStage(EQFilter::Shape::lowPass, set.lowPassFreq, FilterTarget::lowPassFreq, &highPass);
    processor.filterStages.insert(processor.filterStages.end(), {&highPass, &lowPass});

    // The solo mixer hears the filter after both stages, on the input with the module's index.
    processor.soloMixer.input(index).setSignal(&lowPass);
    bindings.bind(set.solo, processor.soloFlags.emplace_back(false, static_cast<PropertyOwner*>(&processor)));
    return lowPass;
}

wave::Producer& DynamicsEngine::Processor::ModuleBuilder::buildSaturator() {
    auto& saturator = make<Saturator>();
    saturator.input = signalOf(SaturatorTarget::input);
    saturator.drive.source = signalOf(SaturatorTarget::drive);
    bindings.bind(sets.saturators.getSet(index).transferFunction, saturator.transferFunction);
    return saturator;
}

wave::Producer& DynamicsEngine::Processor::ModuleBuilder::buildCrossover() {
    // Crossovers are kept in a list of their own instead of going through make.
    CrossoverFilter& crossover = *processor.crossovers.emplace_back(std::make_unique<CrossoverFilter>(
        processor.environment(), *signalOf(CrossoverTarget::input), *signalOf(CrossoverTarget::frequency)));
    bindings.bind(sets.crossovers.getSet(index).processingMode, crossover.processing);
    // Only one output can be returned, so the high band is registered with the voice here. The
    // band serves as the offset from the module's first source, and the low band is left for the
    // caller as the first output.
    processor.voice->setSource(firstSourceIndex(layout, kind, index) + CrossoverFilter::highBand,
                               &crossover.output(CrossoverFilter::highBand));
    return crossover.output(CrossoverFilter::lowBand);
}

//   linked level -- as it is, or its RMS -- as it is, or in dB -- detector
wave::Producer& DynamicsEngine::Processor::ModuleBuilder::buildDetector() {
    DetectorParameterSet& set = sets.detectors.getSet(index);
    wave::Producer& peak = buildLinkedLevel();

    // The RMS filter reads the linked level, so linking comes before averaging in both modes. Its
    // longest window is the limit that describeClasses gives the window target.
    auto& rms = make<RMSFilter>(layout.maxRmsWindowMs);
    rms.domain = RMSFilter::Domain::amplitude;
    rms.input = &peak;
    rms.window.source = signalOf(DetectorTarget::rmsWindow);
    Router& amplitude = makeSwitch(set.mode, peak, rms);
    // The processor also keeps the switch between peak and RMS; the switch between amplitude and
    // decibels below is not recorded.
    processor.levelSwitches.push_back(&amplitude);

    auto& decibels = make<DBConverter>(DBConverter::Conversion::amplToDb);
    decibels.input = &amplitude;
    Router& level = makeSwitch(set.domain, amplitude, decibels);

    auto& detector = make<Detector>();
    detector.input = &level;
    detector.knee.source = signalOf(DetectorTarget::knee);
    detector.threshold.source = signalOf(DetectorTarget::threshold);
    detector.hysteresis.source = signalOf(DetectorTarget::hysteresis);
    detector.ratio.source = signalOf(DetectorTarget::ratio);
    detector.limit.source = signalOf(DetectorTarget::limit);
    bindings.bind(set.purpose, detector.purpose);
    // The domain is bound twice, to the router above and to the detector, so that the detector
    // reads its level in the unit that the router delivers. Binding only one of them would let the
    // two disagree.
    bindings.bind(set.domain, detector.domain);
    bindings.bind(set.kneeStyle, detector.kneeStyle);
    return detector;
}

/// Blends the magnitude of this channel's input with what the stereo linker makes of all channels.
wave::Producer& DynamicsEngine::Processor::ModuleBuilder::buildLinkedLevel() {
    // The linker belongs to the engine and is shared by the processors of all channels, one linker
    // for each detector index.
    AbstractStereoLinker& linker = *processor.engine.stereoLinkers[static_cast<std::size_t>(index)];
    // Withdraws this channel's signal when the bindings are undone; otherwise the shared linker
    // would go on pointing at a controller of this processor's voice. The channel is captured by
    // value, so the undo doesn't depend on the builder.
    bindings.undoLater([&linker, channel = processor.channel] { linker.setInput(channel, nullptr); });
    linker.setInput(processor.channel, signalOf(DetectorTarget::input));

    // A mixer with a single input has nothing to combine, but its operation still turns the signal
    // into its magnitude. The blend then gets a level on the unlinked side.
    auto& rectifier = make<Mixer>(1);
    rectifier.operation = Mixer::Operation::maxMagnitude;
    rectifier.input(0).setSignal(signalOf(DetectorTarget::input));

    auto& link = make<EffectMixer>(&rectifier, &linker.output(processor.channel));
    link.panningLaw = EffectMixer::PanningLaw::linear;
    // The link target has the class balance, so it runs from -1 to 1 and not from 0 to 1.
    link.balance.source = signalOf(DetectorTarget::link);
    return link;
}

wave::Producer& DynamicsEngine::Processor::ModuleBuilder::buildConverter() {
    // The direction given here is only a starting value, as the parameter bound below sets it. The
    // converter inside a detector, by contrast, always goes from amplitude to decibels.
    auto& converter = make<DBConverter>(DBConverter::Conversion::dbToAmpl);
    converter.input = signalOf(ConverterTarget::input);
    bindings.bind(sets.converters.getSet(index).conversion, converter.conversion);
    return converter;
}

wave::Producer& DynamicsEngine::Processor::ModuleBuilder::buildPeakHold() {
    // The node is made for the layout's longest hold, which is also the upper limit of the hold
    // target's class. The averaging filter and the delay follow the same pattern, so the two uses
    // of each limit must stay together.
    auto& peakHold = make<PeakHold>(layout.maxHoldMs);
    peakHold.input = signalOf(PeakHoldTarget::input);
    peakHold.hold.source = signalOf(PeakHoldTarget::hold);
    return peakHold;
}

wave::Producer& DynamicsEngine::Processor::ModuleBuilder::buildAveragingFilter() {
    auto& filter = make<AveragingFilter>(layout.maxAveragingWindowMs);
    filter.input = signalOf(AveragingFilterTarget::input);
    filter.window.source = signalOf(AveragingFilterTarget::windowSize);
    bindings.bind(sets.averagingFilters.getSet(index).power, filter.power);
    return filter;
}

wave::Producer& DynamicsEngine::Processor::ModuleBuilder::buildConvolver() {
    // The kernel is the engine's and is chosen by the module's index, so processors with the same
    // module share it. Only the input target is connected here; the module's other four targets
    // are not read by this method.
    SmoothingKernel& kernel = (*processor.engine.convolverKernels)[index];
    Convolver& convolver =
        *processor.convolvers.emplace_back(std::make_unique<Convolver>(processor.environment(), kernel));
    convolver.input = signalOf(ConvolverTarget::input);
    return convolver;
}

wave::Producer& DynamicsEngine::Processor::ModuleBuilder::buildCapacitor() {
    // The curve table is shared through the engine, while all eight targets of the module feed
    // this node.
    auto& capacitor = make<Capacitor>(*processor.engine.curveTable);
    capacitor.input = signalOf(CapacitorTarget::input);
    capacitor.attack.source = signalOf(CapacitorTarget::attack);
    capacitor.attackCurve.source = signalOf(CapacitorTarget::attackCurve);
    capacitor.attackSmoothing.source = signalOf(CapacitorTarget::attackSmoothing);
    capacitor.release.source = signalOf(CapacitorTarget::release);
    capacitor.releaseCurve.source = signalOf(CapacitorTarget::releaseCurve);
    capacitor.releaseSmoothing.source = signalOf(CapacitorTarget::releaseSmoothing);
    capacitor.hold.source = signalOf(CapacitorTarget::hold);
    return capacitor;
}

wave::Producer& DynamicsEngine::Processor::ModuleBuilder::buildTransferCurve() {
    auto& curve = make<TransferCurveProcessor>();
    curve.input = signalOf(TransferCurveTarget::input);
    curve.strength.source = signalOf(TransferCurveTarget::strength);
    bindings.bind(sets.transferCurves.getSet(index).function, curve.function);
    return curve;
}

wave::Producer& DynamicsEngine::Processor::ModuleBuilder::buildMixer() {
    // Crossfades two signals with a linear law, as buildLinkedLevel does, with the mix target as
    // the balance.
    auto& mixer = make<EffectMixer>(signalOf(MixerTarget::input1), signalOf(MixerTarget::input2));
    mixer.panningLaw = EffectMixer::PanningLaw::linear;
    mixer.balance.source = signalOf(MixerTarget::mix);
    return mixer;
}

wave::Producer& DynamicsEngine::Processor::ModuleBuilder::buildOperator() {
    // Unlike buildMixer, this combines its two inputs by a selectable operation and has no
    // balance.
    auto& mixer = make<Mixer>(2);
    mixer.input(0).setSignal(signalOf(OperatorTarget::input1));
    mixer.input(1).setSignal(signalOf(OperatorTarget::input2));
    bindings.bind(sets.operators.getSet(index).operation, mixer.operation);
    return mixer;
}

wave::Producer& DynamicsEngine::Processor::ModuleBuilder::buildDelay() {
    auto& line = make<DelayLine>(layout.maxDelayMs);
    line.input = signalOf(DelayTarget::input);
    line.delay.source = signalOf(DelayTarget::delay);
    return line;
}

wave::Producer& DynamicsEngine::Processor::ModuleBuilder::buildVCA() {
    VCAParameterSet& set = sets.vcas.getSet(index);
    auto& vca = make<VCA>(layout);
    vca.input = signalOf(VCATarget::input);
    wave::Producer* gainChange = signalOf(VCATarget::gainChange);
    // The processor keeps the gain change as well as the VCA, so both look at the same controller
    // signal.
    processor.gainChanges.push_back(gainChange);
    vca.setGainInput(*gainChange);
    vca.lookAhead.source = signalOf(VCATarget::lookAhead);
    // The latency is the same constant for every VCA; how many convolvers count is a setting of
    // the set, bound below.
    vca.setConvolverLatency(ConvolverKernels::latency);
    bindings.bind(set.lookAheadEnabled, vca.lookAheadEnabled);
    bindings.bind(set.domain, vca.domain);
    bindings.bind(set.numConvolvers, vca.numConvolvers);
    // The number of stages comes from the parameters as a whole and not from this VCA's set, so
    // all VCAs follow one value.
    bindings.bind(sets.numLookAheadStages, vca.lookAheadStages);
    return vca;
}
