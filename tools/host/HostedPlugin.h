#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <windows.h>

/// One instance of a plug-in module, reached through its exports as any host would reach it.
///
///     const auto api = HostedPlugin::Api::vst3;
///     const auto plugin = HostedPlugin::load(api, HostedPlugin::modulePath("dist", api));
///     plugin->setByName("Threshold", "-30 dB");
///     plugin->start(48000, 512);
///     plugin->process(inputs, outputs, 512);
///
/// Functions run on the thread that loaded it, unless they say otherwise. Failures throw `std::runtime_error`.
class HostedPlugin {
public:
    enum class Api { vst2, vst3 };

    struct MidiMessage {
        int offset;
        std::uint8_t status;
        std::uint8_t key;
        std::uint8_t value;
    };

    /// Something that the plug-in told the host about a parameter.
    struct Edit {
        enum class Kind { begin, change, end };

        Kind kind;
        int index;
        float value = 0.0f;
    };

    /// The file that `api` loads for 1 or 2 channels, in a folder laid out like dist/.
    static std::string modulePath(const std::string& folder, Api api, int numChannels = 2);

    /// VST 2 takes its number of channels from the file's name instead.
    static std::unique_ptr<HostedPlugin> load(Api api, const std::string& path, int numChannels = 2);

    virtual ~HostedPlugin() = default;

    HMODULE module() const { return module_.get(); }
    virtual std::string name() const = 0;
    /// VST 2's four-character code; 0 under VST 3.
    virtual std::int32_t uniqueId() const { return 0; }
    /// The main inputs, then those of the side chain.
    virtual int numInputs() const = 0;
    virtual int numOutputs() const = 0;
    virtual int latency() const = 0;

    /// Neither may overlap `process`.
    virtual void start(double sampleRate, int maxFrames) = 0;
    virtual void stop() = 0;

    /// On one thread at a time, between `start` and `stop`.
    virtual void process(std::span<float*> inputs, std::span<float*> outputs, int frames,
                         std::span<const MidiMessage> midi = {}) = 0;

    /// Does what a host does on a timer, such as telling a VST 3 controller of its processor's changes.
    virtual void idle() = 0;

    // Parameters go by their index in the host's list, and their values run from 0 to 1.
    virtual int numParameters() const = 0;
    virtual std::string parameterName(int index) const = 0;
    virtual std::string parameterText(int index) const = 0;
    virtual float getParameter(int index) const = 0;
    /// Any thread. VST 3 applies the value at `offset` in the next block; VST 2 has no such thing.
    virtual void setParameter(int index, float value, int offset = 0) = 0;
    /// False, and nothing changes, when the plug-in cannot read the text.
    virtual bool setParameterText(int index, const std::string& text) = 0;

    /// In any letter case.
    std::optional<int> findParameter(const std::string& wanted) const;
    /// Also finds a value that lies on the parameter's "Ex" companion.
    void setByName(const std::string& wanted, const std::string& text);

    /// Any thread. For VST 2 the state is the parameters' values.
    virtual std::string saveState() = 0;
    virtual bool loadState(const std::string& state) = 0;

    /// Returns the editor's size in pixels.
    virtual SIZE openEditor(HWND parent) = 0;
    /// Does nothing without an open editor.
    virtual void closeEditor() = 0;
    virtual void setEditorScale(float scale) = 0;
    /// Called when the editor asks for another size.
    std::function<void(SIZE)> onEditorResize;

    /// The edits since the last call, of which only the newest are kept. Any thread.
    std::vector<Edit> takeEdits();
    int numLatencyChanges() const { return latencyChanges; }
    /// The last value of the VST 3 output parameter.
    float reportedGainReduction() const { return gainReduction; }

protected:
    explicit HostedPlugin(const std::string& path);

    template <typename Function>
    Function findExport(const char* exportName) const {
        return reinterpret_cast<Function>(findExportAddress(exportName));
    }

    /// Allocates nothing.
    void noteEdit(const Edit& edit);

    std::atomic<int> latencyChanges{0};
    std::atomic<float> gainReduction{0.0f};

private:
    static constexpr std::size_t maxEdits = 4096;

    void* findExportAddress(const char* exportName) const;

    std::unique_ptr<std::remove_pointer_t<HMODULE>, decltype(&FreeLibrary)> module_;
    std::mutex editsMutex;
    std::vector<Edit> edits;
};

std::unique_ptr<HostedPlugin> loadVst2(const std::string& path);
std::unique_ptr<HostedPlugin> loadVst3(const std::string& path, int numChannels);
