#pragma once

#include "framework/model/VariantId.h"
#include "hosts/HostParameterMap.h"
#include "hosts/UnifiedPluginAdapter.h"
#include "hosts/vst2/Vst2Host.h"

#include <array>
#include <atomic>
#include <optional>
#include <vector>

class Vst2PluginEditor;

/// The product as a VST 2.4 effect. `Vst2Dispatcher` turns the host's calls into these functions.
///
/// Every single change of a parameter, whoever makes it, takes one road: through the host parameter map into both
/// halves, and then, unless it came from the host (`setParameter`), to the host.
class Vst2PluginAdapter final : public UnifiedPluginAdapter {
public:
    /// Throws when the product cannot be built.
    Vst2PluginAdapter(vst2::HostCallback callback, VariantFlags variant);
    ~Vst2PluginAdapter() override;

    vst2::AEffect& descriptor() { return descriptor_; }
    const Vst2Host& host() const { return host_; }
    const HostParameterMap& parameterMap() const { return *parameterMap_; }
    /// Null for a product without one.
    Vst2PluginEditor* editor() const { return editor_.get(); }

    // What the effect is

    /// Such as "Orvendale Nocta (Mono SC)".
    std::string getDisplayName() const;
    int getVendorVersion() const;
    vst2::PlugCategory getPlugCategory() const;
    static std::intptr_t canDo(std::string_view ability);
    std::optional<vst2::PinProperties> getInputProperties(int pin) const;
    std::optional<vst2::PinProperties> getOutputProperties(int pin) const;
    bool vendorSpecific(std::int32_t index, std::intptr_t value, void* pointer, float option);

    // While no block is being processed

    /// A rate that no audio has is ignored.
    void setSampleRate(float rate);
    void setBlockSize(std::intptr_t frames);
    void resume();
    void startProcess();

    // On the audio thread. Blocks may have any length, and null buffers are silence.

    void processEvents(const vst2::EventList& list);
    void processReplacing(const float* const* inputs, float* const* outputs, int frames);
    /// Adds to what the outputs hold.
    void process(const float* const* inputs, float* const* outputs, int frames);

    // Parameters and the one program

    /// Any thread, without allocating or locking.
    void setParameter(int hostIndex, float hostValue);
    bool canParameterBeAutomated(int hostIndex) const;
    /// A text that names no value of that host parameter changes nothing, and gives false.
    [[nodiscard]] bool string2parameter(int hostIndex, std::string_view text);

    std::string getProgramName() const;
    void setProgramName(const std::string& name);

    /// If the host sets any parameter between these two, it is restoring a program, and those that the program leaves
    /// out return to their defaults.
    void beginSetProgram();
    void endSetProgram();

    // For the model, the processor and the editor

    void automateHostParameter(int index, float value) override;
    void latencyChanged() override;
    void parameterChanged(int index, bool presetLoaded) override;
    void presetNameChanged() override { updateDisplay(); }

private:
    /// The events of the host's block that fall after this piece wait for the next.
    void processPiece(const float* const* inputs, float* const* outputs, int frames, bool isLastPiece);
    void setUpPins();
    bool answerMakerQuery(std::int32_t query, void* answer, float option) const;
    void updateDisplay() const;
    void sendEachChange();

    vst2::AEffect descriptor_;
    const Vst2Host host_;
    const VariantFlags variant;
    const HostQuirks quirks;
    std::unique_ptr<HostParameterMap> parameterMap_;

    std::vector<std::atomic<bool>> setByHost; ///< By host index, since the last `beginSetProgram`.
    std::atomic<bool> settingProgram{false};
    int sendingCount = 0; ///< Above 0 during `sendEachChange`. The user-interface thread's own.

    std::array<std::vector<float>, GenericPluginBase::maxChannels> scratch; ///< For `process`.
    std::unique_ptr<Vst2PluginEditor> editor_;
};
