/*
 * Merges the voices' values of one target into one signal. It starts from the current voice, which
 * counts in full, and lets each other active voice raise the result according to its gain. Without
 * a current voice, or for an all-global target, the shared global part is passed on.
 */
#include "framework/modulation/producers/GlobalTargetController.h"

#include "dsp/kernels/Float4.h"
#include "dsp/smoothing/FloatParameterSource.h"
#include "framework/modulation/MatrixTarget.h"
#include "framework/modulation/producers/GlobalProducer.h"
#include "framework/modulation/producers/TargetController.h"

using simd::Float4;

ModulationMatrix::GlobalTargetController::GlobalTargetController(const ModulationMatrix& matrix, const Target& target)
    : TargetProducer(matrix), target(target), combined(matrix.environment().maxBlockSize()) {}

auto ModulationMatrix::GlobalTargetController::compute(int numSamples) -> Signal {
    const int index = target.getIndex();
    if (target.isAllGlobal() || !matrix.currentVoice)
        return matrix.getGlobalProducer(index).pullSignal(numSamples);

    // A voice can only raise the sum: from 0.2, another value of 0.6 at gain 0.5 gives 0.4, while
    // 0.1 changes nothing.
    const auto raise = [](Float4 sum, Float4 other, Float4 gain) { return sum + (simd::max(sum, other) - sum) * gain; };
    // `controllerOf` creates nothing, so each voice must have made its controller for this target
    // beforehand.
    Signal result = matrix.currentVoice->controllerOf(index).pullSignal(numSamples);
    for (const VoiceMatrix* voice : matrix.activeVoices) {
        if (voice == matrix.currentVoice)
            continue;
        const wave::Block gain = voice->gain().pullBlock(numSamples);
        const wave::Block other = voice->controllerOf(index).pullBlock(numSamples);
        simd::transform(combined.data(), numSamples, raise, result.block.samples, other.samples, gain.samples);
        result = {{combined.data(), false}, false};
    }
    return result;
}
