/*
 * Keeps the matrix's list of active voices up to date as a side effect of being pulled; its own
 * output is silence. Voices whose gain is 0 throughout the block leave first, then the first
 * remaining voice with a gain of 1 throughout becomes current.
 */
#include "framework/modulation/producers/VoiceTracker.h"

#include "dsp/smoothing/FloatParameterSource.h"
#include "framework/modulation/VoiceMatrix.h"

#include <algorithm>

ModulationMatrix::VoiceTracker::VoiceTracker(ModulationMatrix& matrix)
    : Source(matrix.environment(), wave::OwnBuffer::no), matrix(matrix) {
    setOutput();
}

void ModulationMatrix::VoiceTracker::produce(float* /*out*/, int numSamples, wave::Trigger /*trigger*/) {
    deliver(environment().silence());
    if (matrix.activeVoices.empty())
        return;
    retireSilentVoices(numSamples);
    switchVoice(numSamples);
}

void ModulationMatrix::VoiceTracker::retireSilentVoices(int numSamples) {
    for (VoiceMatrix* voice : matrix.activeVoices)
        voice->active = !voice->gain().pullBlock(numSamples).isConstantAt(0);
    std::erase_if(matrix.activeVoices, [](const VoiceMatrix* voice) { return !voice->active; });
}

void ModulationMatrix::VoiceTracker::switchVoice(int numSamples) {
    // A voice whose gain is still ramping up does not qualify yet.
    const auto successor = std::ranges::find_if(matrix.activeVoices, [numSamples](const VoiceMatrix* voice) {
        return voice->gain().pullBlock(numSamples).isConstantAt(1);
    });
    if (successor == matrix.activeVoices.end())
        return;
    // This may be the current voice itself, which then leaves the list by fading out, and stays current.
    VoiceMatrix& voice = **successor;
    // The fade is asked of the old current voice, so it must come before the pointer is replaced.
    matrix.currentVoice->fadeOut(voice, numSamples);
    matrix.setCurrentVoice(&voice);
}
