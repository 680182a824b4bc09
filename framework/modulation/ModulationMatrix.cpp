/*
 * Builds the targets, slots and producers of a matrix and manages its voices. Targets come first,
 * then the slots that use the last of them as levels, and then voices as they are added. Nodes for
 * a target's overall value are made on demand, for the matrix and for the voices it has at that
 * time. When the outermost batch closes, `flushUpdates` has the slots catch up.
 */
#include "framework/modulation/ModulationMatrix.h"

#include "framework/modulation/InternalController.h"
#include "framework/modulation/MatrixSlot.h"
#include "framework/modulation/MatrixTarget.h"
#include "framework/modulation/VoiceMatrix.h"
#include "framework/modulation/producers/GlobalProducer.h"
#include "framework/modulation/producers/GlobalTargetController.h"
#include "framework/modulation/producers/Scope.h"
#include "framework/modulation/producers/VoiceTracker.h"

ModulationMatrix::ModulationMatrix(wave::Environment& environment, const ModulationLayout& layout)
    : Component(environment), layout(layout), globalScope(std::make_unique<Scope>(*this)),
      internalController(std::make_unique<InternalController>(*this)),
      globalTargetControllers(static_cast<std::size_t>(layout.numTargets)) {
    for (int index = 0; index < layout.numTargets; ++index) {
        Target& target = *targets.emplace_back(std::make_unique<Target>(*this, index));
        globalProducers.push_back(std::make_unique<GlobalProducer>(*this, target));
    }
    for (int index = 0; index < layout.numSlots; ++index) {
        Target& level = slots.emplace_back(std::make_unique<Slot>(*this, index))->getLevelTarget();
        // Levels get their buffers at once, while other targets wait until their node is asked
        // for.
        level.prepareToRender();
        globalScope->setLevel(index, getGlobalProducer(level.getIndex()));
    }
}

// Defined here, where the node types are complete, as `std::unique_ptr` needs that to delete them.
ModulationMatrix::~ModulationMatrix() = default;

void ModulationMatrix::setGlobalSource(int source, wave::Producer* producer) {
    for (int bank = 0; bank < layout.sourceBanks; ++bank)
        setGlobalSource(source, bank, producer);
}

void ModulationMatrix::setGlobalSource(int source, int bank, wave::Producer* producer) {
    globalScope->setSource(source, bank, producer);
}

wave::Producer& ModulationMatrix::getGlobalTargetController(int target) {
    // Checked access: a number outside the layout throws.
    auto& controller = globalTargetControllers.at(static_cast<std::size_t>(target));
    if (!controller) {
        getTarget(target).prepareToRender();
        controller = std::make_unique<GlobalTargetController>(*this, getTarget(target));
        // These voices were added before the target had a node, so each is told to make its own
        // controller.
        for (VoiceMatrix* voice : voices)
            voice->makeController(target);
    }
    return *controller;
}

std::unique_ptr<ModulationMatrix::VoiceMatrix> ModulationMatrix::addVoiceTracker() {
    auto voice = std::make_unique<VoiceMatrix>(*this);
    voices.push_back(voice.get());
    // Leaves room for all voices to be active together without allocating later.
    activeVoices.reserve(voices.size());
    if (!currentVoice)
        setCurrentVoice(voice.get());
    if (!voiceTracker)
        voiceTracker = std::make_unique<VoiceTracker>(*this);
    return voice;
}

void ModulationMatrix::removeVoice(const VoiceMatrix& voice) {
    // The voice leaves both lists before a successor is chosen, or `front` could return the one
    // being removed.
    std::erase(voices, &voice);
    std::erase(activeVoices, &voice);
    if (currentVoice == &voice)
        setCurrentVoice(voices.empty() ? nullptr : voices.front());
}

void ModulationMatrix::setCurrentVoice(VoiceMatrix* voice) {
    currentVoice = voice;
    invalidateTargets();
}

void ModulationMatrix::flushUpdates() {
    pendingUpdate = false;
    // Visits unmarked slots too, since an edit elsewhere may have opened the cycle that held one
    // back. The lock count is zero by now, so the updates are carried out and not deferred again.
    for (const auto& slot : slots)
        slot->flushUpdate();
}
