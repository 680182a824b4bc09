#pragma once

#include "framework/model/Adapter.h"
#include "hosts/vst3/SdkSupport.h"
#include "hosts/vst3/controller/ThreadRelay.h"
#include "hosts/vst3/exchange/StateBlocks.h"

#include <pslextensions/ipslgainreduction.h>
#include <public.sdk/source/vst/vsteditcontroller.h>

#include <map>

class HostParameterMap;
class NoctaPlugin;
class Vst3PluginEditor;

/// The VST 3 edit controller: the model, as a host sees it.
///
/// Parameter values reach the component through the host, as edits. Everything else goes as messages, and those leave
/// on the user-interface thread alone, because hosts discard the others. The host calls on that thread too, so there
/// is no lock. Between `terminate` and the next `initialize` the controller has no model and no parameters.
class Vst3PluginController final : public Vst::EditController,
                                   public Vst::IMidiMapping,
                                   public Vst::IUnitInfo,
                                   public Presonus::IGainReductionInfo,
                                   private GenericPlugin::Adapter {
public:
    using int32 = Steinberg::int32;

    Vst3PluginController();
    ~Vst3PluginController() override;

    static Steinberg::FUnknown* createInstance();

    tresult PLUGIN_API initialize(Steinberg::FUnknown* context) override;
    tresult PLUGIN_API terminate() override;

    tresult PLUGIN_API queryInterface(const Steinberg::TUID interfaceId, void** object) override;
    Steinberg::uint32 PLUGIN_API addRef() override { return EditController::addRef(); }
    Steinberg::uint32 PLUGIN_API release() override { return EditController::release(); }

    // Parameters: those of the host map, by host index, and then the hidden ones

    tresult PLUGIN_API getParameterInfo(int32 index, Vst::ParameterInfo& info) override;
    tresult PLUGIN_API getParamStringByValue(Vst::ParamID id, Vst::ParamValue value, Vst::String128 text) override;
    tresult PLUGIN_API getParamValueByString(Vst::ParamID id, Vst::TChar* text, Vst::ParamValue& value) override;
    Vst::ParamValue PLUGIN_API normalizedParamToPlain(Vst::ParamID id, Vst::ParamValue value) override;
    Vst::ParamValue PLUGIN_API plainParamToNormalized(Vst::ParamID id, Vst::ParamValue plain) override;
    tresult PLUGIN_API setParamNormalized(Vst::ParamID id, Vst::ParamValue value) override;

    tresult PLUGIN_API getMidiControllerAssignment(int32 bus, Steinberg::int16 channel, Vst::CtrlNumber controller,
                                                   Vst::ParamID& id) override;
    /// 0 or below.
    double PLUGIN_API getGainReductionValueInDb() override;

    // State

    tresult PLUGIN_API setComponentState(Steinberg::IBStream* stream) override;
    tresult PLUGIN_API getState(Steinberg::IBStream* stream) override;
    tresult PLUGIN_API setState(Steinberg::IBStream* stream) override;

    // Units: one for each parameter set, and no program lists

    int32 PLUGIN_API getUnitCount() override;
    tresult PLUGIN_API getUnitInfo(int32 index, Vst::UnitInfo& info) override;
    tresult PLUGIN_API getUnitByBus(Vst::MediaType type, Vst::BusDirection direction, int32 bus, int32 channel,
                                    Vst::UnitID& unit) override;
    Vst::UnitID PLUGIN_API getSelectedUnit() override { return Vst::kRootUnitId; }
    tresult PLUGIN_API selectUnit(Vst::UnitID) override { return notOffered; }
    int32 PLUGIN_API getProgramListCount() override { return 0; }
    tresult PLUGIN_API getProgramListInfo(int32, Vst::ProgramListInfo&) override { return notOffered; }
    tresult PLUGIN_API getProgramName(Vst::ProgramListID, int32, Vst::String128) override { return notOffered; }
    tresult PLUGIN_API getProgramInfo(Vst::ProgramListID, int32, Vst::CString, Vst::String128) override {
        return notOffered;
    }
    tresult PLUGIN_API hasProgramPitchNames(Vst::ProgramListID, int32) override { return notOffered; }
    tresult PLUGIN_API getProgramPitchName(Vst::ProgramListID, int32, Steinberg::int16, Vst::String128) override {
        return notOffered;
    }
    tresult PLUGIN_API setUnitProgramData(int32, int32, Steinberg::IBStream*) override { return notOffered; }

    // The component

    tresult PLUGIN_API connect(Vst::IConnectionPoint* peer) override;
    tresult PLUGIN_API disconnect(Vst::IConnectionPoint* peer) override;
    tresult PLUGIN_API notify(Vst::IMessage* message) override;

    // The editor's views. They are detached before the model goes. A model has one editor, whose lock guards its
    // display data, so the view attached last takes the editor over, and hands it back when it is removed.

    Steinberg::IPlugView* PLUGIN_API createView(Steinberg::FIDString name) override;
    void editorAttached(Vst::EditorView* view) override;
    void editorRemoved(Vst::EditorView* view) override;
    void removeEditor(const Vst3PluginEditor& view);

    NoctaPlugin& getPlugin() const { return *plugin; }
    const HostParameterMap& getHostMap() const { return *hostMap; }

    /// The scale that the editor last had, or `ControllerState::noScale`.
    float getContentScale() const { return state.contentScale; }
    void setContentScale(float scale) { state.contentScale = scale; }
    /// A scale that the host named, which holds over the monitor's from then on.
    void setHostContentScale(float scale) {
        state.contentScale = scale;
        hostNamedScale = true;
    }
    bool hasHostContentScale() const { return hostNamedScale; }

    /// Gestures nest, and the host hears of the outermost.
    tresult beginEdit(Vst::ParamID id) override;
    tresult endEdit(Vst::ParamID id) override;
    /// Sets the model's parameter `index` to `value`, in its own units, and tells the host.
    void performHostEdit(int index, float value);

private:
    /// What the model may ask for on another thread.
    enum class Errand { controllerMap, latency, midi, presetName, realTimeData };

    static constexpr tresult notOffered = Steinberg::kNotImplemented;

    void createModel();
    void releaseModel();
    void setupParameters();
    void handEditorBack();
    bool isHostId(Vst::ParamID id) const;
    std::string formatValue(Vst::ParamID id, Vst::ParamValue value) const;
    std::string_view getUnitName(int index) const;

    /// Shows a value in the SDK's parameter object, and nowhere else.
    void showValue(Vst::ParamID id, Vst::ParamValue value) { EditController::setParamNormalized(id, value); }
    /// Inside a gesture of its own, unless one is open.
    void reportEdit(Vst::ParamID id, float value);
    void markStateChanged();

    bool request(Errand errand, std::int64_t data = 0) { return relay.run(static_cast<int>(errand), data); }
    void runErrand(Errand errand, std::int64_t data);
    void sendDefaultParameterState();
    void sendPresetName();
    void sendControllerMapping();
    void takeProcessState(Vst::IMessage& message);
    /// From the processor's hidden output: a MIDI controller for the editor, or a new latency for the host.
    void takeProcessorEvent(int code);

    void controllerMapChanged() override;
    void latencyChanged() override;
    void sendMidiMessage(const MidiEvent& message) override;
    void parameterChanged(int index, bool presetLoaded) override;
    void presetNameChanged() override;
    void exchangeRealTimeData() override;

    ThreadRelay relay{[this](int code, std::int64_t data) { runErrand(static_cast<Errand>(code), data); }};
    std::atomic<bool> exchangeRequested{false}; ///< So that frames do not pile up behind a busy thread.

    std::unique_ptr<NoctaPlugin> plugin;
    std::unique_ptr<HostParameterMap> hostMap;
    std::vector<Vst3PluginEditor*> editors;
    std::map<Vst::ParamID, int> gestureDepths;
    ControllerState state;
    bool hostNamedScale = false;
};
