/*
 * Hosts a VST 2 plug-in behind the HostedPlugin interface. Calls go out through effect, many of
 * them as opcodes, and the plug-in's own requests come back through handle, which logs edits,
 * counts latency changes and passes on size requests. The state is nothing but the parameter
 * values, and setParameterText judges a text by what it does to the value.
 */
#include "tools/host/HostedPlugin.h"
#include "tools/host/Vst2Effect.h"

#include <cstring>
#include <stdexcept>
#include <vector>

namespace {

using vst2::EffectOpcode;
using vst2::HostOpcode;

class HostedVst2 final : public HostedPlugin, private Vst2Effect::Host {
public:
    // The base loads the module before effect looks up its export, and unloads it after effect is
    // gone. handle uses only members of the base, so these exist even if the plug-in calls back
    // while effect is being built.
    explicit HostedVst2(const std::string& path)
        : HostedPlugin(path), effect(findExport<vst2::EntryPoint>("VSTPluginMain"), this) {}

    std::string name() const override { return effect.askText(EffectOpcode::getEffectName); }
    std::int32_t uniqueId() const override { return effect.descriptor().uniqueId; }
    int numInputs() const override { return effect.descriptor().numInputs; }
    int numOutputs() const override { return effect.descriptor().numOutputs; }
    int latency() const override { return effect.descriptor().initialDelay; }

    void start(double sampleRate, int maxFrames) override {
        effect.resume(sampleRate, maxFrames);
        effect.dispatch(EffectOpcode::startProcess);
    }

    void stop() override {
        effect.dispatch(EffectOpcode::stopProcess);
        effect.suspend();
    }

    void process(std::span<float*> inputs, std::span<float*> outputs, int frames,
                 std::span<const MidiMessage> midi) override {
        // Each message goes out as a list of one, ahead of the block that it belongs to. Event and
        // list live on the stack for that single dispatch.
        for (const MidiMessage& message : midi) {
            const vst2::Event event{.deltaFrames = message.offset,
                                    .midiData = {message.status, message.key, message.value}};
            vst2::EventBuffer<1> list{{.numEvents = 1}, {&event}};
            effect.dispatch(EffectOpcode::processEvents, 0, 0, &list);
        }
        effect.process(inputs, outputs, frames);
    }

    void idle() override { effect.dispatch(EffectOpcode::editIdle); }

    int numParameters() const override { return effect.descriptor().numParams; }
    std::string parameterName(int index) const override {
        return effect.askText(EffectOpcode::getParameterName, index);
    }
    std::string parameterText(int index) const override {
        return effect.askText(EffectOpcode::getParameterDisplay, index);
    }
    float getParameter(int index) const override { return effect.getParameter(index); }
    void setParameter(int index, float value, int /*offset*/) override { effect.setParameter(index, value); }

    bool setParameterText(int index, const std::string& text) override {
        // A text was understood if the effect says so, and it leads to the same value from either end.
        const float before = getParameter(index);
        bool taken = true;
        const auto readFrom = [&](float start) {
            std::string copy = text;
            setParameter(index, start, 0);
            // taken stands last so that the dispatch runs on both attempts. Each attempt gets a
            // fresh copy, since the effect receives a writable pointer.
            taken = effect.dispatch(EffectOpcode::stringToParameter, index, 0, copy.data()) != 0 && taken;
            return getParameter(index);
        };
        // An effect that claims success but ignores the text leaves 0 and then 1, which differ, so
        // the text is refused. One that reaches 0.25 from both ends is believed, and that value
        // stays.
        const float fromBelow = readFrom(0.0f);
        if (readFrom(1.0f) == fromBelow && taken)
            return true;
        // Both attempts have moved the parameter, so a refusal has to put the old value back.
        setParameter(index, before, 0);
        return false;
    }

    std::string saveState() override {
        std::vector<float> values(numParameters());
        for (int index = 0; index < numParameters(); ++index)
            values[index] = getParameter(index);
        // Raw floats without a header: 100 parameters make 400 bytes.
        return {reinterpret_cast<const char*>(values.data()), values.size() * sizeof(float)};
    }

    bool loadState(const std::string& state) override {
        std::vector<float> values(numParameters());
        // Checked before anything is sent, so a state of the wrong length changes nothing.
        if (state.size() != values.size() * sizeof(float))
            return false;
        std::memcpy(values.data(), state.data(), state.size());
        effect.dispatch(EffectOpcode::beginSetProgram);
        for (int index = 0; index < numParameters(); ++index)
            setParameter(index, values[index], 0);
        effect.dispatch(EffectOpcode::endSetProgram);
        return true;
    }

    SIZE openEditor(HWND parent) override { return effect.openEditor(parent); }

    void closeEditor() override { effect.closeEditor(); }

    void setEditorScale(float scale) override {
        effect.dispatch(EffectOpcode::vendorSpecific, vst2::contentScaleIndex, vst2::contentScaleValue, nullptr, scale);
    }

private:
    bool handle(HostOpcode opcode, std::int32_t index, std::intptr_t value, float option) override {
        switch (opcode) {
        case HostOpcode::beginEdit:
            noteEdit({Edit::Kind::begin, index});
            return true;
        case HostOpcode::automate:
            noteEdit({Edit::Kind::change, index, option});
            return true;
        case HostOpcode::endEdit:
            noteEdit({Edit::Kind::end, index});
            return true;
        case HostOpcode::ioChanged:
            // The opcode also covers changes to the inputs and outputs, so the count is not of
            // latency alone.
            ++latencyChanges;
            return true;
        case HostOpcode::sizeWindow:
            // For this opcode, index carries the width and value the height.
            if (onEditorResize)
                onEditorResize({index, static_cast<LONG>(value)});
            return true;
        default:
            return false;
        }
    }

    Vst2Effect effect;
};

} // namespace

std::unique_ptr<HostedPlugin> loadVst2(const std::string& path) {
    return std::make_unique<HostedVst2>(path);
}
