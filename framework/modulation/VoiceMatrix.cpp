/*
 * Gathers what one voice adds to the matrix: a scope with its sources, a table of target
 * controllers filled on demand, and a gain that starts at 0. Construction makes the level
 * controllers the scope needs, and later requests fill in further targets. Activation puts the
 * voice in the matrix's active list; a fade-out keeps it there while its gain ramps from 1 to 0.
 * Destruction takes the voice out of the matrix.
 */
#include "framework/modulation/VoiceMatrix.h"

#include "dsp/smoothing/FloatParameterSource.h"
#include "framework/modulation/MatrixTarget.h"
#include "framework/modulation/producers/Scope.h"
#include "framework/modulation/producers/TargetController.h"

#include <algorithm>
#include <utility>

namespace {

constexpr float shortestFadeSeconds = 0.01f;
constexpr float msPerSecond = 1000;

} // namespace

ModulationMatrix::VoiceMatrix::VoiceMatrix(ModulationMatrix& matrix)
    : matrix(matrix), gain_(std::make_unique<FloatParameterSource>(matrix.environment(), 0.0f)),
      scope(std::make_unique<Scope>(matrix)) {
    scope->copySourcesFrom(*matrix.globalScope);
    targetControllers.resize(matrix.targets.size());
    for (int slot = 0; slot < matrix.layout.numSlots; ++slot)
        scope->setLevel(slot, makeController(matrix.layout.firstLevelTarget + slot));
    // A global controller reads the controllers of every voice.
    for (std::size_t target = 0; target < matrix.globalTargetControllers.size(); ++target) {
        if (matrix.globalTargetControllers[target])
            makeController(static_cast<int>(target));
    }
}

ModulationMatrix::VoiceMatrix::~VoiceMatrix() {
    matrix.removeVoice(*this);
}

void ModulationMatrix::VoiceMatrix::setSource(int source, wave::Producer* producer) {
    for (int bank = 0; bank < matrix.layout.sourceBanks; ++bank)
        setSource(source, bank, producer);
}

void ModulationMatrix::VoiceMatrix::setSource(int source, int bank, wave::Producer* producer) {
    scope->setSource(source, bank, producer);
}

wave::Producer& ModulationMatrix::VoiceMatrix::getTargetController(int target) {
    matrix.getTarget(target).prepareToRender();
    return makeController(target);
}

auto ModulationMatrix::VoiceMatrix::makeController(int target) -> TargetController& {
    // The `at` call throws for an index outside the target table; a negative one becomes huge in
    // the cast and throws too.
    auto& controller = targetControllers.at(static_cast<std::size_t>(target));
    if (!controller)
        controller = std::make_unique<TargetController>(matrix, matrix.getTarget(target), *scope);
    return *controller;
}

void ModulationMatrix::VoiceMatrix::activate(float fadeSeconds) {
    fadeTimeSeconds = fadeSeconds;
    enterActiveList();
}

void ModulationMatrix::VoiceMatrix::enterActiveList() {
    // The exchange keeps an active voice from being listed twice, but the targets are invalidated
    // in either case.
    if (!std::exchange(active, true))
        matrix.activeVoices.push_back(this);
    matrix.invalidateTargets();
}

void ModulationMatrix::VoiceMatrix::fadeOut(const VoiceMatrix& successor, int numSamples) {
    // Pulling the gain of a voice outside the list would fix it at its old value for this block.
    const float gainNow = active ? gain_->pullBlock(numSamples)[0] : gain_->parameter.target();
    const float askedSeconds = std::max(successor.fadeTimeSeconds, shortestFadeSeconds);
    // A voice that still sounds never gets a shorter fade than its last one: with 0.5 s before and
    // 0.02 s asked, it takes 0.5 s while its gain is above 0, and 0.02 s once it is 0.
    runningFadeSeconds = gainNow > 0 ? std::max(askedSeconds, runningFadeSeconds) : askedSeconds;
    fadeTimeSeconds = 0;

    // Starting at 1 without a ramp gives the following ramp its full height.
    gain_->parameter.setValue(1, 0);
    gain_->parameter.setValue(0, runningFadeSeconds * msPerSecond);
    enterActiveList();
}
