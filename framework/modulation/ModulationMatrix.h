#pragma once

#include "dsp/wave/Component.h"
#include "dsp/wave/Environment.h"
#include "framework/modulation/ModulationLayout.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace wave {
class Producer;
}

/// Routes source signals to targets through a fixed number of slots, and keeps the routing free of feedback.
///
///     target = base value + sum over its slots of (source x level x scale)
///
/// A slot's level is itself a target, so one slot can set the depth of another. A source is either global or
/// exists once in each *voice* (one copy of a signal graph); what only global sources touch is computed once for
/// all voices.
///
/// Only wiring allocates: building the matrix, adding a voice, and asking for a target's node for the first time.
/// Everything else belongs to the audio thread, and neither allocates nor locks. A target that nobody asked for has
/// no block buffer, and one at rest is not computed again until something changes.
class ModulationMatrix : public wave::Component {
public:
    class Slot;
    class Target;
    class Controller;
    class VoiceMatrix;

    // The nodes that compute the targets.
    class Scope;
    class TargetProducer;
    class GlobalProducer;
    class GlobalTargetController;
    class VoiceTracker;

    /// Defers the re-evaluation of changed slots to the end of the outermost such scope. It is no mutual exclusion.
    class UpdateBatch {
    public:
        explicit UpdateBatch(ModulationMatrix& matrix) : matrix(matrix) { ++matrix.updateLock; }
        UpdateBatch(const UpdateBatch&) = delete;
        UpdateBatch& operator=(const UpdateBatch&) = delete;
        ~UpdateBatch() {
            if (--matrix.updateLock == 0 && matrix.pendingUpdate)
                matrix.flushUpdates();
        }

    private:
        ModulationMatrix& matrix;
    };

    /// The layout is borrowed.
    ModulationMatrix(wave::Environment& environment, const ModulationLayout& layout);
    ModulationMatrix(const ModulationMatrix&) = delete;
    ModulationMatrix& operator=(const ModulationMatrix&) = delete;
    ~ModulationMatrix();

    const ModulationLayout& getLayout() const { return layout; }
    Slot& getSlot(int slot) const { return *slots[static_cast<std::size_t>(slot)]; }
    Target& getTarget(int target) const { return *targets[static_cast<std::size_t>(target)]; }
    /// Reads and edits the routing directly, not through parameters.
    Controller& getController() const { return *internalController; }

    /// Makes a source global, in every bank or in one. Do so before adding voices and routing the source. The
    /// producer is borrowed.
    void setGlobalSource(int source, wave::Producer* producer);
    void setGlobalSource(int source, int bank, wave::Producer* producer);

    /// The value of a target for the plug-in as a whole. Created on first use.
    wave::Producer& getGlobalTargetController(int target);

    /// Adds a voice, which must be destroyed before the matrix. The first one is the current voice.
    std::unique_ptr<VoiceMatrix> addVoiceTracker();
    /// Null while there is no voice.
    VoiceMatrix* getCurrentVoice() const { return currentVoice; }
    /// The voices that are sounding or fading out.
    std::span<VoiceMatrix* const> getActiveVoices() const { return activeVoices; }

private:
    /// Makes every target at rest compute itself again.
    void invalidateTargets() { environment().endShortcuts(); }
    void flushUpdates();
    void removeVoice(const VoiceMatrix& voice);
    void setCurrentVoice(VoiceMatrix* voice);
    GlobalProducer& getGlobalProducer(int target) const { return *globalProducers[static_cast<std::size_t>(target)]; }

    const ModulationLayout& layout;
    int updateLock = 0;
    bool pendingUpdate = false;

    std::unique_ptr<Scope> globalScope;
    std::vector<std::unique_ptr<Target>> targets;
    std::vector<std::unique_ptr<Slot>> slots;
    std::unique_ptr<Controller> internalController;
    std::vector<std::unique_ptr<GlobalProducer>> globalProducers;
    std::vector<std::unique_ptr<GlobalTargetController>> globalTargetControllers;

    std::vector<VoiceMatrix*> voices;
    std::vector<VoiceMatrix*> activeVoices;
    VoiceMatrix* currentVoice = nullptr;
    std::unique_ptr<VoiceTracker> voiceTracker;
};
