/*
 * Builds the modules of one audio channel, enters them as sources of a matrix voice and renders
 * the channel by pulling a two-way output router. The constructor fixes the wiring around the
 * modules, fills a table per module kind and joins the engine's list of processors. The table then
 * serves the rest: typed look-up by index, restarting, comparing and copying module state, and the
 * parameter lists that listen through it. Soloing a filter goes through property changes, which
 * set the mixer gains and the router's selection before a block is pulled.
 */
#include "dynamics/Processor.h"

#include "dsp/convolution/Convolver.h"
#include "dsp/filters/BiquadFilter.h"
#include "dsp/wave/SubEnvironment.h"
#include "dynamics/Layout.h"
#include "dynamics/ModuleBuilder.h"
#include "dynamics/modules/Capacitor.h"
#include "dynamics/modules/CrossoverFilter.h"
#include "dynamics/modules/Detector.h"
#include "dynamics/modules/PeakHold.h"
#include "dynamics/modules/VCA.h"
#include "dynamics/parameters/Parameters.h"
#include "framework/modulation/VoiceMatrix.h"

namespace {

/// The inputs of the output router.
constexpr int algorithmOutput = 0;
constexpr int soloOutput = 1;

} // namespace

DynamicsEngine::Processor::Processor(DynamicsEngine& engine, int channel)
    : FilterBase(*engine.environment, wave::OwnBuffer::no), engine(engine), channel(channel),
      voice(engine.matrix().addVoiceTracker()), audioInput(environment(), input), triggerInput(environment()),
      soloMixer(environment(), engine.layout().numModules[ModuleKind::filter]), outputRouter(environment(), 2) {
    triggerInput.input = &audioInput;
    voice->setSource(static_cast<int>(FixedSource::audioInput), &audioInput);
    voice->setSource(static_cast<int>(FixedSource::triggerInput), &triggerInput);
    outputRouter.setInput(algorithmOutput, &voice->getTargetController(static_cast<int>(FixedTarget::output)));
    outputRouter.setInput(soloOutput, &soloMixer);

    // Modules are built in ascending index within each kind, since `addModule` takes a module's
    // number from how many its table already holds.
    for (const ModuleKindInfo& info : moduleKinds) {
        for (int index = 0; index < engine.layout().numModules[info.kind]; ++index)
            addModule(info.kind, ModuleBuilder{*this, info.kind, index}.build());

        AbstractParameterSetList& list = engine.parameterSets().listOf(info.kind);
        // The undo captures a reference to this processor's own table. `bindings` is the last
        // member declared, so it is destroyed first and the listener goes while the table still
        // exists.
        bindings.undoLater([&list, &table = modules[info.kind]] { list.removeListener(table); });
        list.addListener(modules[info.kind]);
    }
    engine.processors.push_back(this);
}

DynamicsEngine::Processor::~Processor() {
    // The destructor's body runs before any member is destroyed, so the modules can still be
    // reached during this call.
    engine.removeProcessor(*this);
}

Detector& DynamicsEngine::Processor::detector(int index) const {
    // The cast is unchecked, as in the other typed look-ups: it relies on the table of a kind
    // holding only nodes of that class, and on an index below the table's size.
    return static_cast<Detector&>(module(ModuleKind::detector, index));
}

Capacitor& DynamicsEngine::Processor::capacitor(int index) const {
    return static_cast<Capacitor&>(module(ModuleKind::capacitor, index));
}

DynamicsEngine::VCA& DynamicsEngine::Processor::vca(int index) const {
    return static_cast<VCA&>(module(ModuleKind::vca, index));
}

wave::Producer& DynamicsEngine::Processor::module(ModuleKind kind, int index) const {
    return *modules[kind][static_cast<std::size_t>(index)];
}

void DynamicsEngine::Processor::addModule(ModuleKind kind, wave::Producer& output) {
    // The size before the push is the new module's index: with two detectors entered, the third
    // gets the source index for number 2. Pushing first would shift every source by one.
    voice->setSource(firstSourceIndex(engine.layout(), kind, static_cast<int>(modules[kind].size())), &output);
    modules[kind].push_back(&output);
}

void DynamicsEngine::Processor::followGainOf(const Processor* leader, int vcaIndex) {
    // Null selects this processor's own entry in `gainChanges`, which following another leaves
    // untouched, so the way back is always at hand.
    const Processor& source = leader != nullptr ? *leader : *this;
    vca(vcaIndex).setGainInput(*source.gainChanges[static_cast<std::size_t>(vcaIndex)]);
}

bool DynamicsEngine::Processor::isSwitchingLevel(int detectorIndex) const {
    return !levelSwitches[static_cast<std::size_t>(detectorIndex)]->isSettled();
}

bool DynamicsEngine::Processor::hasSameStateAs(const Processor& other, ModuleKind kind, int index) const {
    switch (kind) {
    case ModuleKind::detector:
        return detector(index).hasSameStateAs(other.detector(index));
    case ModuleKind::capacitor:
        return capacitor(index).hasSameStateAs(other.capacitor(index));
    case ModuleKind::peakHold:
        return peakHold(index).hasSameStateAs(other.peakHold(index));
    default:
        // Kinds without a comparison count as equal, so a caller must rule out those whose state
        // matters. `SharedPath::moduleIsSame` does so by refusing them.
        return true;
    }
}

bool DynamicsEngine::Processor::copyStateFrom(const Processor& other, ModuleKind kind, int index) {
    switch (kind) {
    case ModuleKind::detector:
        detector(index).copyStateFrom(other.detector(index));
        return true;
    case ModuleKind::capacitor:
        capacitor(index).copyStateFrom(other.capacitor(index));
        return true;
    case ModuleKind::peakHold:
        // Only a peak hold can report that the state was not taken over; the other cases return
        // true.
        return peakHold(index).copyStateFrom(other.peakHold(index));
    default:
        return true;
    }
}

PeakHold& DynamicsEngine::Processor::peakHold(int index) const {
    return static_cast<PeakHold&>(module(ModuleKind::peakHold, index));
}

void DynamicsEngine::Processor::restartModules(HeldPeaks heldPeaks) {
    for (wave::Producer* detector : modules[ModuleKind::detector])
        detector->reset();
    // A filter that the algorithm before did not run still holds the sound of an earlier one, and would ring with it.
    // It starts as if its input had stood at its next sample, which a held tone passes through without a burst.
    for (std::size_t filter = 0; filter < modules[ModuleKind::filter].size(); ++filter) {
        if (!modules[ModuleKind::filter][filter]->wasPulledInLastBlock()) {
            // Stages lie in pairs, so filter 1 owns entries 2 and 3. Both restart together.
            filterStages[2 * filter]->restart();
            filterStages[2 * filter + 1]->restart();
        }
    }
    // At an unchanged rate this only empties the hold, without allocating.
    for (wave::Producer* hold : modules[ModuleKind::peakHold]) {
        if (heldPeaks == HeldPeaks::forget)
            hold->reset();
    }
    for (wave::Producer* envelope : modules[ModuleKind::capacitor])
        static_cast<Capacitor*>(envelope)->restartAtInput();
    for (wave::Producer* gainStage : modules[ModuleKind::vca])
        static_cast<VCA*>(gainStage)->glideToNewGain();
}

void DynamicsEngine::Processor::restartEnvelopesAtInputBetween(std::int64_t from, std::int64_t at) {
    for (wave::Producer* envelope : modules[ModuleKind::capacitor])
        static_cast<Capacitor*>(envelope)->restartAtInputBetween(from, at);
}

void DynamicsEngine::Processor::rebuildConvolvers() {
    constexpr ModuleKind kind = ModuleKind::convolver;
    // Emptying the table makes `addModule` count from 0 again, so the new convolvers take over the
    // source indices of the old ones. The plain pointers are dropped before their owners are
    // cleared.
    modules[kind].clear();
    convolvers.clear();
    for (int index = 0; index < engine.layout().numModules[kind]; ++index)
        addModule(kind, ModuleBuilder{*this, kind, index}.build());
}

void DynamicsEngine::Processor::produce(float* /*out*/, int numSamples, wave::Trigger /*trigger*/) {
    // The node has no buffer of its own and hands on the router's block, which is why `out` goes
    // unused.
    deliver(outputRouter.pullBlock(numSamples));
    relay(outputRouter); // The router's wiring is fixed, and it ends the shortcuts when it switches.
}

void DynamicsEngine::Processor::propertyChanged(AbstractProperty& /*property*/) {
    // Whichever flag changed, all gains are set anew. With the second of three filters soloed, the
    // mixer gets 0, 1, 0 and the router selects input 1; with none soloed it returns to input 0.
    bool anySoloed = false;
    int filter = 0;
    for (const Property<bool>& soloed : soloFlags) {
        soloMixer.input(filter++).assign(soloed ? 1.0f : 0.0f);
        anySoloed = anySoloed || soloed;
    }
    outputRouter.selection = anySoloed ? soloOutput : algorithmOutput;
}
