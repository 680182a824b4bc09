/*
 * Wraps a VST 2 effect, turning method calls into dispatcher opcodes and passing the effect's own
 * requests to a Host. The constructor opens the effect and the destructor closes it. Calls in the
 * other direction all arrive at the static answer(), which finds its Host through the effect's
 * user pointer.
 */
#include "tools/host/Vst2Effect.h"

#include <array>
#include <cstring>
#include <stdexcept>

using vst2::EffectOpcode;
using vst2::HostOpcode;

// The effect can already call answer() from inside its entry point. The user pointer is set before
// `open`, so requests made while opening reach the host.
Vst2Effect::Vst2Effect(vst2::EntryPoint entryPoint, Host* host) : effect(entryPoint(answer)) {
    if (!effect || effect->magic != vst2::effectMagic)
        throw std::runtime_error("the module made no effect");
    effect->user = host;
    dispatch(EffectOpcode::open);
}

Vst2Effect::~Vst2Effect() {
    dispatch(EffectOpcode::close);
}

std::intptr_t Vst2Effect::dispatch(EffectOpcode opcode, std::int32_t index, std::intptr_t value, void* pointer,
                                   float option) const {
    return effect->dispatcher(effect, opcode, index, value, pointer, option);
}

std::string Vst2Effect::askText(EffectOpcode opcode, std::int32_t index) const {
    // Longer than any of the interface's texts.
    std::array<char, 256> text{};
    // The buffer starts as zeros, so an effect that writes nothing yields an empty string.
    dispatch(opcode, index, 0, text.data());
    return text.data();
}

void Vst2Effect::resume(double sampleRate, int maxFrames) {
    // The rate and the block size are announced before the effect is switched on, so it can
    // prepare for them. The interface carries the rate as a float.
    dispatch(EffectOpcode::setSampleRate, 0, 0, nullptr, static_cast<float>(sampleRate));
    dispatch(EffectOpcode::setBlockSize, 0, maxFrames);
    dispatch(EffectOpcode::mainsChanged, 0, 1);
}

void Vst2Effect::suspend() {
    dispatch(EffectOpcode::mainsChanged, 0, 0);
}

void Vst2Effect::process(std::span<const float* const> inputs, std::span<float* const> outputs, int numFrames) {
    // The interface knows no const, but an effect only reads its inputs and the two lists.
    effect->processReplacing(effect, const_cast<float**>(inputs.data()), const_cast<float**>(outputs.data()),
                             numFrames);
}

float Vst2Effect::getParameter(std::int32_t index) const {
    return effect->getParameter(effect, index);
}

void Vst2Effect::setParameter(std::int32_t index, float value) {
    effect->setParameter(effect, index, value);
}

SIZE Vst2Effect::openEditor(HWND parent) {
    const vst2::EditorRect* area = nullptr;
    // The effect keeps the rectangle and hands out a pointer to it, so the size is copied from
    // there. A zero from either call, or no rectangle, counts as failure.
    if (!dispatch(EffectOpcode::editOpen, 0, 0, parent) || !dispatch(EffectOpcode::editGetRect, 0, 0, &area) || !area)
        throw std::runtime_error("the editor did not open");
    return {area->right - area->left, area->bottom - area->top};
}

void Vst2Effect::closeEditor() {
    dispatch(EffectOpcode::editClose);
}

std::intptr_t Vst2Effect::answer(vst2::AEffect* effect, HostOpcode opcode, std::int32_t index, std::intptr_t value,
                                 void* pointer, float option) {
    // Needs no host, so it is answered even during the entry point.
    if (opcode == HostOpcode::version)
        return vst2::interfaceVersion;
    if (opcode == HostOpcode::canDo)
        return pointer != nullptr && std::strcmp(static_cast<const char*>(pointer), "sizeWindow") == 0
                   ? vst2::canDoYes
                   : vst2::canDoUnknown;
    // The effect may call before it has been given its host.
    auto* host = effect ? static_cast<Host*>(effect->user) : nullptr;
    // Everything else is the host's to decide: 1 if it handled the request, and 0 if it did not or
    // is not yet known.
    return host && host->handle(opcode, index, value, option) ? 1 : 0;
}
