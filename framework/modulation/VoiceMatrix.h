#pragma once

#include "framework/modulation/ModulationMatrix.h"

#include <memory>
#include <vector>

class FloatParameterSource;

/// One signal graph's side of the matrix: where it enters its sources, and where it reads its targets.
///
///     voice = matrix.addVoiceTracker();
///     filter.input = &voice->getTargetController(filterInputTarget);
///     voice->setSource(filterSource, &filter);
class ModulationMatrix::VoiceMatrix {
public:
    class TargetController;

    /// Use `ModulationMatrix::addVoiceTracker`.
    explicit VoiceMatrix(ModulationMatrix& matrix);
    VoiceMatrix(const VoiceMatrix&) = delete;
    VoiceMatrix& operator=(const VoiceMatrix&) = delete;
    ~VoiceMatrix();

    /// Names this voice's producer of a source, in every bank or in one. It is borrowed; a source without a
    /// producer is silent.
    void setSource(int source, wave::Producer* producer);
    void setSource(int source, int bank, wave::Producer* producer);

    /// The node that gives a target's value in this voice. Allocates the first time.
    wave::Producer& getTargetController(int target);

    /// The voice's weight when voices are combined, 0 at first.
    FloatParameterSource& gain() const { return *gain_; }

    /// Enters the active list. With a steady gain of 1 the voice then becomes the current one, and the one before
    /// it fades out over `fadeSeconds`, or 10 ms if that is more. With a steady gain of 0 it leaves the list.
    void activate(float fadeSeconds = 0);
    bool isActive() const { return active; }

private:
    friend class ModulationMatrix;
    friend class ModulationMatrix::GlobalTargetController;
    friend class ModulationMatrix::VoiceTracker;

    /// A target's controller is made when the target is first asked for, here or through the matrix's global
    /// controller of it: a voice then holds controllers only for what is wired, and those lie together in memory, in
    /// the order of wiring, beside the nodes that read them. Allocates the first time.
    TargetController& makeController(int target);
    /// One that has been made.
    TargetController& controllerOf(int target) const { return *targetControllers[static_cast<std::size_t>(target)]; }
    /// Makes way for `successor`.
    void fadeOut(const VoiceMatrix& successor, int numSamples);
    void enterActiveList();

    ModulationMatrix& matrix;
    std::unique_ptr<FloatParameterSource> gain_;
    std::unique_ptr<Scope> scope;
    std::vector<std::unique_ptr<TargetController>> targetControllers; ///< By target; null until made.
    bool active = false;
    float fadeTimeSeconds = 0;
    float runningFadeSeconds = 0;
};
