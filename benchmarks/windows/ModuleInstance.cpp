#include "benchmarks/windows/ModuleInstance.h"

#include "benchmarks/Workload.h"

#include <array>
#include <stdexcept>

using vst2::EffectOpcode;

namespace {

std::intptr_t answerEffect(vst2::AEffect* /*effect*/, vst2::HostOpcode opcode, std::int32_t /*index*/,
                           std::intptr_t /*value*/, void* /*pointer*/, float /*option*/) {
    return opcode == vst2::HostOpcode::version ? vst2::interfaceVersion : 0;
}

} // namespace

ModuleInstance::ModuleInstance(vst2::EntryPoint entryPoint) : effect(entryPoint(answerEffect)) {
    if (effect == nullptr || effect->numOutputs != Workload::numChannels)
        throw std::runtime_error("the module gave no stereo instance");
    dispatch(EffectOpcode::open);
    dispatch(EffectOpcode::setSampleRate, 0, nullptr, Workload::sampleRate);
    dispatch(EffectOpcode::setBlockSize, Workload::usualBlockFrames);
    dispatch(EffectOpcode::mainsChanged, 1);
}

ModuleInstance::~ModuleInstance() {
    dispatch(EffectOpcode::mainsChanged, 0);
    dispatch(EffectOpcode::close);
}

void ModuleInstance::process(std::span<const float* const, 2> inputs, std::span<float* const, 2> outputs,
                             int numFrames) {
    std::array withSideChain{inputs[0], inputs[1], inputs[0], inputs[1]};

    // The interface knows no const, but an effect only reads its inputs and the two lists.
    effect->processReplacing(effect, const_cast<float**>(withSideChain.data()), const_cast<float**>(outputs.data()),
                             numFrames);
}

void ModuleInstance::openEditor(HWND parent) {
    dispatch(EffectOpcode::editOpen, 0, parent);
    if (GetWindow(parent, GW_CHILD) == nullptr)
        throw std::runtime_error("the editor did not open");
    RedrawWindow(parent, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
}

void ModuleInstance::closeEditor() {
    dispatch(EffectOpcode::editClose);
}

void ModuleInstance::idle() {
    dispatch(EffectOpcode::editIdle);
    for (MSG message; PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE);)
        DispatchMessageW(&message);
}

void ModuleInstance::dispatch(EffectOpcode opcode, std::intptr_t value, void* pointer, float option) {
    effect->dispatcher(effect, opcode, 0, value, pointer, option);
}
