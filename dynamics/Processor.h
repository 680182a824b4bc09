#pragma once

#include "dsp/mixing/Mixer.h"
#include "dsp/mixing/Router.h"
#include "dsp/wave/Forwarder.h"
#include "dynamics/DynamicsEngine.h"
#include "dynamics/ScopedBindings.h"
#include "framework/modulation/ModulationMatrix.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

class BiquadFilter;
class Capacitor;
class Convolver;
class Detector;
class PeakHold;

/// One channel of an engine: the modules that the layout asks for, as one voice of the modulation matrix.
///
/// Every input of a module is a target and every output a source. The processor wires none of them to another;
/// that is the slots' doing, and a module that no slot leads away from is never computed. The node's input is the
/// channel's audio, its output the target "Output", or the sum of the soloed filters if there are any.
///
/// Build and destroy it while no audio runs, after `DynamicsEngine::setUp` and before the engine goes.
class DynamicsEngine::Processor : public wave::FilterBase, private PropertyOwner {
public:
    /// `channel` is 0 or 1.
    Processor(DynamicsEngine& engine, int channel);
    ~Processor() override;

    /// Where the source "Trigger Input" comes from; the processor's own input at first.
    void setTriggerInput(wave::Producer& trigger) {
        triggerInput.input = &trigger;
        environment().endShortcuts(); // `triggerInput` relays the old one.
    }

    /// The modules by their number, from 0 to below the layout's count for their kind.
    [[nodiscard]] Detector& detector(int index) const;
    [[nodiscard]] Capacitor& capacitor(int index) const;
    [[nodiscard]] VCA& vca(int index) const;
    [[nodiscard]] PeakHold& peakHold(int index) const;

    /// Closes the detectors, has the envelopes start again where their inputs stand, the filters that did not run
    /// start afresh, the peak holds forget what they hold if told to, and the VCAs glide to their new gains. See
    /// `DynamicsEngine::restartModules`.
    void restartModules(HeldPeaks heldPeaks);
    /// Has the envelopes alone start again where their inputs stand, for inputs that are whole again from the sample
    /// `from` of the environment on; see `Capacitor::restartAtInputBetween`. Between blocks.
    void restartEnvelopesAtInputBetween(std::int64_t from, std::int64_t at);

    /// Makes new convolver modules on the engine's present kernels. Allocates.
    void rebuildConvolvers();

    /// Has a VCA take its gain from the same VCA of `leader`, or from this processor's own modules again for null.
    /// Never allocates.
    void followGainOf(const Processor* leader, int vcaIndex);

    /// Whether a detector's switch between peak and RMS fades, as of the block last rendered. Its RMS filter runs
    /// only then and in RMS mode, so that filter's history depends on which blocks this processor has rendered.
    [[nodiscard]] bool isSwitchingLevel(int detectorIndex) const;

    /// Whether a module's state is the same as that of the same module of `other`. Modules without a state agree.
    [[nodiscard]] bool hasSameStateAs(const Processor& other, ModuleKind kind, int index) const;
    /// Gives a module the state of the same module of `other`, as if it had run alongside, and tells whether it
    /// could.
    [[nodiscard]] bool copyStateFrom(const Processor& other, ModuleKind kind, int index);

protected:
    void produce(float* out, int numSamples, wave::Trigger trigger) override;

private:
    class ModuleBuilder;

    struct SoloFlag final : Property<bool> {
        using Property::Property;
    };

    void propertyChanged(AbstractProperty& property) override;

    [[nodiscard]] wave::Producer& module(ModuleKind kind, int index) const;

    /// Enters the next module of a kind, as a source and as the node that its list enables.
    void addModule(ModuleKind kind, wave::Producer& output);

    DynamicsEngine& engine;
    int channel;
    std::unique_ptr<ModulationMatrix::VoiceMatrix> voice;

    wave::InputForwarder audioInput;
    wave::Forwarder triggerInput;
    Mixer soloMixer;
    Router outputRouter;
    std::deque<SoloFlag> soloFlags; ///< One for each filter module.

    std::vector<std::unique_ptr<wave::Producer>> nodes;
    std::vector<std::unique_ptr<CrossoverFilter>> crossovers;
    std::vector<std::unique_ptr<Convolver>> convolvers;

    /// The last node of each module.
    PerKind<std::vector<wave::Producer*>> modules;
    std::vector<BiquadFilter*> filterStages;  ///< Both stages of each filter module, in turn.
    std::vector<const Router*> levelSwitches; ///< Each detector's switch between its peak and its RMS.
    /// Each VCA's own gain change, kept from the wiring so that following another's gain never asks the matrix,
    /// which may allocate, on the audio thread.
    std::vector<wave::Producer*> gainChanges;
    ScopedBindings bindings;
};
