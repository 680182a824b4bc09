/*
 * Drives one effect through its life: started in the constructor, suspended in the destructor,
 * with an optional editor inside a window that the caller owns.
 */
#include "benchmarks/windows/ModuleInstance.h"

#include "benchmarks/Workload.h"

#include <array>
#include <stdexcept>

ModuleInstance::ModuleInstance(vst2::EntryPoint entryPoint) : effect(entryPoint) {
    // Throwing here skips the destructor's `suspend`, which suits an effect that was never
    // resumed.
    if (effect.descriptor().numOutputs != Workload::numChannels)
        throw std::runtime_error("the module gave no stereo instance");
    effect.resume(Workload::sampleRate, Workload::usualBlockFrames);
}

ModuleInstance::~ModuleInstance() {
    effect.suspend();
}

void ModuleInstance::process(std::span<const float* const, 2> inputs, std::span<float* const, 2> outputs,
                             int numFrames) {
    const std::array withSideChain{inputs[0], inputs[1], inputs[0], inputs[1]};
    effect.process(withSideChain, outputs, numFrames);
}

void ModuleInstance::openEditor(HWND parent) {
    effect.openEditor(parent);
    if (GetWindow(parent, GW_CHILD) == nullptr)
        throw std::runtime_error("the editor did not open");
    // Paints before returning, so a caller that times the opening also counts the first drawing.
    RedrawWindow(parent, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
}

void ModuleInstance::closeEditor() {
    effect.closeEditor();
}

void ModuleInstance::idle() {
    effect.dispatch(vst2::EffectOpcode::editIdle);
    // A null window filter takes messages for every window of this thread, until the queue is
    // empty.
    for (MSG message; PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE);)
        DispatchMessageW(&message);
}
