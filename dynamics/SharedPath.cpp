#include "dynamics/SharedPath.h"

#include "dsp/wave/SubEnvironment.h"
#include "dynamics/Layout.h"
#include "dynamics/Processor.h"
#include "dynamics/StereoLinker.h"
#include "dynamics/modules/Detector.h"
#include "dynamics/modules/VCA.h"
#include "dynamics/parameters/Parameters.h"
#include "framework/modulation/MatrixSlot.h"
#include "framework/modulation/MatrixTarget.h"

#include <algorithm>

namespace {

/// While nothing can be shared, the analysis runs again after this many blocks, for a link that has come to rest
/// or states that have come to agree.
constexpr int retryBlocks = 16;

constexpr float fullLink = 1.0f;
constexpr int peakMode = 0;

} // namespace

DynamicsEngine::SharedPath::SharedPath(DynamicsEngine& engine)
    : engine(engine), targetVerdicts(static_cast<std::size_t>(numTargets(engine.layout()))),
      sourceVerdicts(static_cast<std::size_t>(numSources(engine.layout()))), sourceModules(sourceVerdicts.size()) {
    const Layout& layout = engine.layout();
    int numModules = 0;
    for (const ModuleKindInfo& info : moduleKinds) {
        numModules += layout.numModules[info.kind];
        for (int set = 0; set < layout.numSets[info.kind]; ++set) {
            for (int output = 0; output < info.numSources; ++output) {
                const int source = firstSourceIndex(layout, info.kind, set) + output;
                sourceModules[static_cast<std::size_t>(source)] = {info.kind, set};
            }
        }
    }
    for (Finding* finding : {&found, &shared}) {
        finding->modules.reserve(static_cast<std::size_t>(numModules));
        finding->vcas.resize(static_cast<std::size_t>(layout.numModules[ModuleKind::vca]));
        finding->factors.resize(finding->vcas.size());
    }

    fullScaleSwitches.reserve(static_cast<std::size_t>(layout.numModules[ModuleKind::detector]));
    for (int index = 0; index < layout.numModules[ModuleKind::detector]; ++index)
        bindings.bind(engine.parameterSets().detectors.getSet(index).mode, detectorModes.emplace_back(peakMode));
}

// Inlined into `update`, which asks in every block that shares.
[[gnu::always_inline]] inline bool DynamicsEngine::SharedPath::linkersStillAgree() {
    // A linker's answer stands until a setting changes, and every such change ends the shortcuts.
    if (engine.environment->shortcutEra() != linkersAgreedEra && !linkersAgreeInNewEra())
        return false;
    for (const auto& [leading, following] : fullScaleSwitches) {
        if (leading->get() != following->get())
            return false;
    }
    return true;
}

bool DynamicsEngine::SharedPath::linkersAgreeInNewEra() {
    for (int index = 0; index < engine.layout().numModules[ModuleKind::detector]; ++index) {
        if (!engine.stereoLinkers[static_cast<std::size_t>(index)]->givesEveryChannelTheSame())
            return false;
    }
    linkersAgreedEra = engine.environment->shortcutEra();
    return true;
}

void DynamicsEngine::SharedPath::update() {
    if (engine.processors.size() != 2 || !enabled) {
        stop();
        retryMayFind = true; // the next pair may fade or glide where this one did not
        return;
    }
    if (!stale) {
        if (sharing && linkersStillAgree()) {
            if (factorsWaiting && blocksUntilRetry-- <= 0)
                takeGainFactors();
            return;
        }
        if (!sharing && (!retryMayFind || blocksUntilRetry-- > 0))
            return;
    }

    stale = false;
    blocksUntilRetry = retryBlocks;
    analyse();
    const bool anyGainSame = std::ranges::find(found.vcas, true) != found.vcas.end();
    retryMayFind = verdictsMayChange || anyGainSame;
    // Automation changes parameters in every block, and most changes leave the routing as it was.
    if (sharing && found == shared && linkersAgree()) {
        takeGainFactors(); // a VCA computes its own factor again after a change of its properties
        return;
    }

    const bool handedOver = stop();
    if (anyGainSame && linkersAgree() && statesAgree(handedOver))
        start();
}

void DynamicsEngine::SharedPath::forget(const Processor& leaving) {
    if (&leaving == leader || &leaving == follower)
        release();
    else
        stop();
}

void DynamicsEngine::SharedPath::release() {
    if (!sharing)
        return;
    for (std::size_t vca = 0; vca < shared.vcas.size(); ++vca) {
        follower->vca(static_cast<int>(vca)).computeOwnGainFactor(false);
        follower->followGainOf(nullptr, static_cast<int>(vca));
    }
    sharing = false;
    stale = true;
}

void DynamicsEngine::SharedPath::analyse() {
    std::ranges::fill(targetVerdicts, Verdict::unknown);
    std::ranges::fill(sourceVerdicts, Verdict::unknown);
    found.modules.clear();
    verdictsMayChange = false;

    const Layout& layout = engine.layout();
    for (std::size_t vca = 0; vca < found.vcas.size(); ++vca) {
        const ModuleTargets targets{firstTargetIndex(layout, ModuleKind::vca, static_cast<int>(vca))};
        found.vcas[vca] = targetIsSame(targets[VCATarget::gainChange]);
        found.factors[vca] = found.vcas[vca] && targetIsSame(targets[VCATarget::lookAhead]);
    }

    // Every module found the same takes part, whether or not a shared VCA is its only listener: one that still runs
    // in both channels stays the same in both.
    for (std::size_t source = 0; source < sourceVerdicts.size(); ++source) {
        const ModuleRef module = sourceModules[source];
        const bool stateful = module.kind == ModuleKind::detector || module.kind == ModuleKind::capacitor ||
                              module.kind == ModuleKind::peakHold;
        if (sourceVerdicts[source] == Verdict::same && stateful && module.index < layout.numModules[module.kind])
            found.modules.push_back(module);
    }
}

void DynamicsEngine::SharedPath::start() {
    shared = found; // within the capacity reserved
    leader = engine.processors.front();
    follower = engine.processors.back();
    fullScaleSwitches.clear(); // within the capacity reserved
    for (int index = 0; index < engine.layout().numModules[ModuleKind::detector]; ++index)
        fullScaleSwitches.emplace_back(&leader->detector(index).fullScaleInput,
                                       &follower->detector(index).fullScaleInput);
    linkersAgreedEra = engine.environment->shortcutEra();
    for (std::size_t vca = 0; vca < shared.vcas.size(); ++vca) {
        if (shared.vcas[vca])
            follower->followGainOf(leader, static_cast<int>(vca));
    }
    sharing = true;
    takeGainFactors();
}

void DynamicsEngine::SharedPath::takeGainFactors() {
    factorsWaiting = false;
    blocksUntilRetry = retryBlocks;
    for (std::size_t index = 0; index < shared.factors.size(); ++index) {
        const int vca = static_cast<int>(index);
        if (shared.factors[index] && !follower->vca(vca).takeGainFactorOf(leader->vca(vca)))
            factorsWaiting = true;
    }
}

bool DynamicsEngine::SharedPath::stop() {
    if (!sharing)
        return false;
    bool handedOver = true;
    for (std::size_t vca = 0; vca < shared.factors.size(); ++vca)
        handedOver = follower->vca(static_cast<int>(vca)).computeOwnGainFactor(true) && handedOver;
    for (const ModuleRef& module : shared.modules)
        handedOver = follower->copyStateFrom(*leader, module.kind, module.index) && handedOver;
    release();
    return handedOver;
}

bool DynamicsEngine::SharedPath::statesAgree(bool handedOver) const {
    // What `stop` has just handed over agrees; a peak hold's history is long to compare.
    const Processor& second = *engine.processors.back();
    return std::ranges::all_of(found.modules, [&](const ModuleRef& module) {
        return (handedOver && std::ranges::find(shared.modules, module) != shared.modules.end()) ||
               second.hasSameStateAs(*engine.processors.front(), module.kind, module.index);
    });
}

bool DynamicsEngine::SharedPath::linkersAgree() const {
    const Processor& first = *engine.processors.front();
    const Processor& second = *engine.processors.back();
    for (int index = 0; index < engine.layout().numModules[ModuleKind::detector]; ++index) {
        if (!engine.stereoLinkers[static_cast<std::size_t>(index)]->givesEveryChannelTheSame() ||
            first.detector(index).fullScaleInput != second.detector(index).fullScaleInput)
            return false;
    }
    return true;
}

template <typename Decide>
bool DynamicsEngine::SharedPath::remembered(Verdict& verdict, Decide decide) {
    if (verdict != Verdict::unknown)
        return verdict == Verdict::same;
    verdict = Verdict::visiting;
    const bool same = decide();
    verdict = same ? Verdict::same : Verdict::differs;
    return same;
}

bool DynamicsEngine::SharedPath::targetIsSame(int target) {
    return remembered(targetVerdicts[static_cast<std::size_t>(target)], [&] {
        bool same = true;
        for (const ModulationMatrix::Slot* slot : engine.matrix().getTarget(target).getSlots()) {
            if (slot->getState() == ModulationMatrix::Slot::State::perVoice)
                same = same && sourceIsSame(slot->getSource()) && targetIsSame(slot->getLevelTarget().getIndex());
        }
        return same;
    });
}

bool DynamicsEngine::SharedPath::sourceIsSame(int source) {
    return remembered(sourceVerdicts[static_cast<std::size_t>(source)], [&] {
        const ModuleRef module = sourceModules[static_cast<std::size_t>(source)];
        if (module.index < 0)
            return source >= firstMainSource; // the main values are global; audio and trigger inputs differ
        if (module.index >= engine.layout().numModules[module.kind])
            return true; // a module that is not built is silent in every channel
        return moduleIsSame(module.kind, module.index);
    });
}

bool DynamicsEngine::SharedPath::moduleIsSame(ModuleKind kind, int index) {
    const ModuleTargets targets{firstTargetIndex(engine.layout(), kind, index)};
    const auto allTargetsSame = [&] {
        for (int target = 0; target < infoOf(kind).numTargets(); ++target) {
            if (!targetIsSame(targets.first + target))
                return false;
        }
        return true;
    };

    switch (kind) {
    case ModuleKind::detector:
        return detectorIsSame(index);
    case ModuleKind::capacitor: {
        // Where a capacitor rests depends on the controls of its channel's detectors.
        for (int detector = 0; detector < engine.layout().numModules[ModuleKind::detector]; ++detector) {
            using enum DetectorTarget;
            if (!controlsAreSame(ModuleKind::detector, detector,
                                 {static_cast<int>(threshold), static_cast<int>(knee), static_cast<int>(ratio),
                                  static_cast<int>(limit)}))
                return false;
        }
        return allTargetsSame();
    }
    case ModuleKind::peakHold:
    case ModuleKind::binaryOperator:
    case ModuleKind::constant:
    case ModuleKind::converter:
    case ModuleKind::mixer:
        return allTargetsSame();
    default:
        return false; // its state cannot be compared or handed over
    }
}

bool DynamicsEngine::SharedPath::detectorIsSame(int index) {
    // The RMS filter has a state of its own.
    if (detectorModes[static_cast<std::size_t>(index)].get() != peakMode)
        return false;
    // A linker's paths come to agree once their gains stop gliding, and a fade or a ramp ends, all by themselves.
    if (!engine.stereoLinkers[static_cast<std::size_t>(index)]->givesEveryChannelTheSame()) {
        verdictsMayChange = true;
        return false;
    }

    // While the switch from RMS fades, the RMS filter runs in a channel that computes, and not in one that rests.
    if (std::ranges::any_of(engine.processors,
                            [index](const Processor* processor) { return processor->isSwitchingLevel(index); })) {
        verdictsMayChange = true;
        return false;
    }

    // At a full link the detector hears the linker alone, and its own input not at all.
    const ModuleTargets targets{firstTargetIndex(engine.layout(), ModuleKind::detector, index)};
    const ModulationMatrix::Target& linkTarget = engine.matrix().getTarget(targets[DetectorTarget::link]);
    const bool restsAtFullLink = linkTarget.restsAt(fullLink);
    verdictsMayChange = verdictsMayChange || linkTarget.glidesTo(fullLink);
    const bool linked = restsAtFullLink && std::ranges::all_of(linkTarget.getSlots(), [](const auto* slot) {
                            return slot->getState() == ModulationMatrix::Slot::State::inactive;
                        });
    using enum DetectorTarget;
    return linked && controlsAreSame(ModuleKind::detector, index,
                                     {static_cast<int>(rmsWindow), static_cast<int>(knee), static_cast<int>(threshold),
                                      static_cast<int>(hysteresis), static_cast<int>(ratio), static_cast<int>(limit)});
}

bool DynamicsEngine::SharedPath::controlsAreSame(ModuleKind kind, int index, std::initializer_list<int> targets) {
    const int first = firstTargetIndex(engine.layout(), kind, index);
    return std::ranges::all_of(targets, [&](int target) { return targetIsSame(first + target); });
}
