#include "hosts/vst2/Vst2Interface.h"
#include "tools/host/HostedPlugin.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <stdexcept>

namespace {

using vst2::EffectOpcode;
using vst2::HostOpcode;

class HostedVst2 final : public HostedPlugin {
public:
    explicit HostedVst2(const std::string& path)
        : HostedPlugin(path), effect(findExport<vst2::EntryPoint>("VSTPluginMain")(hostCallback)) {
        if (!effect || effect->magic != vst2::effectMagic)
            throw std::runtime_error("the module made no effect");
        effect->user = this;
        dispatch(EffectOpcode::open);
    }

    ~HostedVst2() override { dispatch(EffectOpcode::close); }

    std::string name() const override { return askText(EffectOpcode::getEffectName); }
    std::int32_t uniqueId() const override { return effect->uniqueId; }
    int numInputs() const override { return effect->numInputs; }
    int numOutputs() const override { return effect->numOutputs; }
    int latency() const override { return effect->initialDelay; }

    void start(double sampleRate, int maxFrames) override {
        dispatch(EffectOpcode::setSampleRate, 0, 0, nullptr, static_cast<float>(sampleRate));
        dispatch(EffectOpcode::setBlockSize, 0, maxFrames);
        dispatch(EffectOpcode::mainsChanged, 0, 1);
        dispatch(EffectOpcode::startProcess);
    }

    void stop() override {
        dispatch(EffectOpcode::stopProcess);
        dispatch(EffectOpcode::mainsChanged, 0, 0);
    }

    void process(std::span<float*> inputs, std::span<float*> outputs, int frames,
                 std::span<const MidiMessage> midi) override {
        for (const MidiMessage& message : midi) {
            const vst2::Event event{.deltaFrames = message.offset,
                                    .midiData = {message.status, message.key, message.value}};
            vst2::EventBuffer<1> list{{.numEvents = 1}, {&event}};
            dispatch(EffectOpcode::processEvents, 0, 0, &list);
        }
        effect->processReplacing(effect, inputs.data(), outputs.data(), frames);
    }

    void idle() override { dispatch(EffectOpcode::editIdle); }

    int numParameters() const override { return effect->numParams; }
    std::string parameterName(int index) const override { return askText(EffectOpcode::getParameterName, index); }
    std::string parameterText(int index) const override { return askText(EffectOpcode::getParameterDisplay, index); }
    float getParameter(int index) const override { return effect->getParameter(effect, index); }
    void setParameter(int index, float value, int /*offset*/) override { effect->setParameter(effect, index, value); }

    bool setParameterText(int index, const std::string& text) override {
        // The answer is always yes. A text was understood if it leads to the same value from either end.
        const float before = getParameter(index);
        const auto readFrom = [&](float start) {
            std::string copy = text;
            setParameter(index, start, 0);
            dispatch(EffectOpcode::stringToParameter, index, 0, copy.data());
            return getParameter(index);
        };
        const float fromBelow = readFrom(0.0f);
        if (readFrom(1.0f) == fromBelow)
            return true;
        setParameter(index, before, 0);
        return false;
    }

    std::string saveState() override {
        std::vector<float> values(numParameters());
        for (int index = 0; index < numParameters(); ++index)
            values[index] = getParameter(index);
        return {reinterpret_cast<const char*>(values.data()), values.size() * sizeof(float)};
    }

    bool loadState(const std::string& state) override {
        std::vector<float> values(numParameters());
        if (state.size() != values.size() * sizeof(float))
            return false;
        std::memcpy(values.data(), state.data(), state.size());
        dispatch(EffectOpcode::beginSetProgram);
        for (int index = 0; index < numParameters(); ++index)
            setParameter(index, values[index], 0);
        dispatch(EffectOpcode::endSetProgram);
        return true;
    }

    SIZE openEditor(HWND parent) override {
        const vst2::EditorRect* area = nullptr;
        if (!dispatch(EffectOpcode::editOpen, 0, 0, parent) || !dispatch(EffectOpcode::editGetRect, 0, 0, &area) ||
            !area)
            throw std::runtime_error("the editor did not open");
        return {area->right - area->left, area->bottom - area->top};
    }

    void closeEditor() override { dispatch(EffectOpcode::editClose); }

    void setEditorScale(float scale) override {
        dispatch(EffectOpcode::vendorSpecific, vst2::contentScaleIndex, vst2::contentScaleValue, nullptr, scale);
    }

private:
    static std::intptr_t hostCallback(vst2::AEffect* effect, HostOpcode opcode, std::int32_t index, std::intptr_t value,
                                      void* pointer, float option) {
        if (opcode == HostOpcode::version)
            return vst2::interfaceVersion;
        if (opcode == HostOpcode::canDo)
            return std::strcmp(static_cast<const char*>(pointer), "sizeWindow") == 0 ? vst2::canDoYes
                                                                                     : vst2::canDoUnknown;
        auto* self = effect ? static_cast<HostedVst2*>(effect->user) : nullptr;
        return self && self->handle(opcode, index, value, option) ? 1 : 0;
    }

    bool handle(HostOpcode opcode, int index, std::intptr_t value, float option) {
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
            ++latencyChanges;
            return true;
        case HostOpcode::sizeWindow:
            if (onEditorResize)
                onEditorResize({index, static_cast<LONG>(value)});
            return true;
        default:
            return false;
        }
    }

    std::intptr_t dispatch(EffectOpcode opcode, int index = 0, std::intptr_t value = 0, void* pointer = nullptr,
                           float option = 0.0f) const {
        return effect->dispatcher(effect, opcode, index, value, pointer, option);
    }

    std::string askText(EffectOpcode opcode, int index = 0) const {
        std::array<char, 256> text{};
        dispatch(opcode, index, 0, text.data());
        return text.data();
    }

    vst2::AEffect* effect;
};

} // namespace

std::unique_ptr<HostedPlugin> loadVst2(const std::string& path) {
    return std::make_unique<HostedVst2>(path);
}
