#pragma once

#include "tools/host/Vst2Effect.h"

#include <span>

#include <windows.h>

/// One stereo instance of the built module, made and started through VST 2 as a host would. Its side chain hears the
/// main input.
class ModuleInstance {
public:
    /// Throws if the module refuses.
    explicit ModuleInstance(vst2::EntryPoint entryPoint);
    ModuleInstance(const ModuleInstance&) = delete;
    ModuleInstance& operator=(const ModuleInstance&) = delete;
    ~ModuleInstance();

    void process(std::span<const float* const, 2> inputs, std::span<float* const, 2> outputs, int numFrames);

    /// Returns once the editor has been drawn.
    void openEditor(HWND parent);
    void closeEditor();
    /// Gives the editor its idle call, and delivers the thread's messages.
    void idle();

private:
    Vst2Effect effect;
};
