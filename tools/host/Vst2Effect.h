#pragma once

#include "hosts/vst2/Vst2Interface.h"

#include <cstdint>
#include <span>
#include <string>

#include <windows.h>

/// One VST 2 effect, held as a host holds it: made by the module's entry point and opened, and closed when it goes.
///
///     Vst2Effect effect{entryPoint};
///     effect.resume(48000, 512);
///     effect.process(inputs, outputs, 512);
///
/// The effect's calls back are answered here where they ask for the interface's version or what the host can do, and
/// passed to the `Host` otherwise. Failures throw `std::runtime_error`.
class Vst2Effect {
public:
    /// Does what the effect asks of its host, on whichever thread asks. True where it did so.
    class Host {
    public:
        virtual bool handle(vst2::HostOpcode opcode, std::int32_t index, std::intptr_t value, float option) = 0;

    protected:
        ~Host() = default;
    };

    /// Without a host, the effect's other requests are refused.
    explicit Vst2Effect(vst2::EntryPoint entryPoint, Host* host = nullptr);
    Vst2Effect(const Vst2Effect&) = delete;
    Vst2Effect& operator=(const Vst2Effect&) = delete;
    ~Vst2Effect();

    const vst2::AEffect& descriptor() const { return *effect; }

    std::intptr_t dispatch(vst2::EffectOpcode opcode, std::int32_t index = 0, std::intptr_t value = 0,
                           void* pointer = nullptr, float option = 0.0f) const;
    /// What the request writes into a buffer of the host's.
    std::string askText(vst2::EffectOpcode opcode, std::int32_t index = 0) const;

    /// Sets the rate and the longest block, then switches the effect on.
    void resume(double sampleRate, int maxFrames);
    void suspend();

    /// As many channels as the effect has inputs and outputs. Replaces what the outputs held.
    void process(std::span<const float* const> inputs, std::span<float* const> outputs, int numFrames);
    float getParameter(std::int32_t index) const;
    void setParameter(std::int32_t index, float value);

    /// Returns the editor's size in pixels.
    SIZE openEditor(HWND parent);
    void closeEditor();

private:
    static std::intptr_t answer(vst2::AEffect* effect, vst2::HostOpcode opcode, std::int32_t index, std::intptr_t value,
                                void* pointer, float option);

    vst2::AEffect* effect;
};
