// The controller as the host sees it. What passes between it, the model and the component is in
// Vst3PluginControllerMessages.cpp.

#include "hosts/vst3/controller/Vst3PluginController.h"

#include "framework/model/PresetInfo.h"
#include "hosts/HostParameterMap.h"
#include "hosts/vst3/editor/Vst3WindowsEditor.h"
#include "hosts/vst3/exchange/HiddenParameters.h"
#include "product/NoctaPlugin.h"

#include <pluginterfaces/vst/ivstmidicontrollers.h>

#include <algorithm>
#include <cmath>
#include <utility>

using namespace Steinberg;

namespace {

// The value from which the text for the host's bypass reads "Bypassed"; exactly 0.5 already does.
constexpr Vst::ParamValue bypassedFrom = 0.5;

// The host index doubles as the parameter id, which lets `isHostId` and the map take an id
// straight back. `hostIndex` must be in the map, since the parameter found is used without a
// check.
Vst::ParameterInfo describeHostParameter(const HostParameterMap& map, int hostIndex) {
    const AbstractPluginParameter& parameter = *map.findParameter(hostIndex);
    Vst::ParameterInfo info{};
    info.id = static_cast<Vst::ParamID>(hostIndex);
    copyToHostText(map.getName(hostIndex), info.title);
    // Steps are counted between the values, so a switch has 1, a choice of three has 2, and 0
    // means continuous.
    info.stepCount = map.getStepCount(hostIndex);
    info.defaultNormalizedValue = map.getResetValue(hostIndex);
    // `getUnitInfo` gives each unit its index as its id, so a set's id has to be its index in
    // `getSetNames`.
    info.unitId = parameter.getOwner().getSetId();
    if (parameter.isAutomatable())
        info.flags |= Vst::ParameterInfo::kCanAutomate;
    if (info.stepCount > 0)
        info.flags |= Vst::ParameterInfo::kIsList;
    return info;
}

std::string_view titleOf(HiddenParameter parameter) {
    switch (parameter) {
    case HiddenParameter::hostBypass:
        return "Host Bypass";
    case HiddenParameter::processorEvent:
    case HiddenParameter::stateMark:
        return "Internal";
    case HiddenParameter::pitchBend:
        return "Pitch Bend";
    case HiddenParameter::channelPressure:
        return "Channel Pressure";
    default:
        return "MIDI CC";
    }
}

// Apart from the host's bypass, these keep their flags at 0, so none of them is offered for
// automation.
Vst::ParameterInfo describeHiddenParameter(HiddenParameter parameter) {
    Vst::ParameterInfo info{};
    info.id = idOf(parameter);
    copyToHostText(titleOf(parameter), info.title);
    if (parameter == HiddenParameter::hostBypass) {
        info.stepCount = 1;
        info.flags = Vst::ParameterInfo::kCanAutomate | Vst::ParameterInfo::kIsBypass;
    }
    return info;
}

} // namespace

Vst3PluginController::Vst3PluginController() {
    createModel();
}

Vst3PluginController::~Vst3PluginController() {
    // For a host that has not called `terminate`.
    releaseModel();
    // Lets go of the host's handler. The call is qualified because a destructor should not rely on
    // virtual dispatch.
    EditController::setComponentHandler(nullptr);
}

FUnknown* Vst3PluginController::createInstance() {
    // The class has several interface bases, so the cast settles which of them stands for the
    // object. The caller owns the first reference.
    return static_cast<IEditController*>(new Vst3PluginController);
}

tresult Vst3PluginController::initialize(FUnknown* context) {
    return guarded([&] {
        // The constructor has already made a model. One is missing here only after `terminate`,
        // when the host starts the same object again.
        if (!plugin)
            createModel();
        return EditController::initialize(context);
    });
}

tresult Vst3PluginController::terminate() {
    return guarded([&] {
        releaseModel();
        return EditController::terminate();
    });
}

void Vst3PluginController::createModel() {
    // The map is built while the model is still a local, so if that throws, `plugin` stays null
    // and `initialize` can see that there is no model. Moving the pointer leaves the model's
    // address as it was, so the map still refers to the right one.
    auto model = std::make_unique<NoctaPlugin>(GenericPlugin::maxChannels);
    hostMap = std::make_unique<HostParameterMap>(*model);
    plugin = std::move(model);
    plugin->setAdapter(this);
    // Comes last because it reads `hostMap`.
    setupParameters();
}

// Takes everything down in the reverse order of use: first the views, then the link to the host
// and the relay, and the model at the end. It may run twice, from `terminate` and again from the
// destructor, which is why `plugin` is checked.
void Vst3PluginController::releaseModel() {
    // The list is emptied before the loop, so a view that takes itself out of `editors` meanwhile
    // does not disturb the iteration.
    for (Vst3PluginEditor* view : std::exchange(editors, {}))
        view->detachFromController();

    // Both wait for the user-interface thread, should the host be calling on another.
    if (plugin)
        plugin->leaveHost();
    // Has to come before the model goes, since an errand still running might use it.
    relay.close();

    // The map was built on the model, so it goes first.
    hostMap.reset();
    plugin.reset();
    gestureDepths.clear();
}

tresult Vst3PluginController::queryInterface(const TUID interfaceId, void** object) {
    QUERY_INTERFACE(interfaceId, object, IMidiMapping::iid, IMidiMapping)
    QUERY_INTERFACE(interfaceId, object, IUnitInfo::iid, IUnitInfo)
    if (plugin && plugin->getFeatures().gainReductionSource >= 0) {
        // Offered only by a product that names a source for the gain reduction, so that hosts show
        // no meter for the others. The macro returns from the function on a match.
        QUERY_INTERFACE(interfaceId, object, IGainReductionInfo::iid, IGainReductionInfo)
    }
    return EditController::queryInterface(interfaceId, object);
}

// Parameters

void Vst3PluginController::setupParameters() {
    // The map's parameters come first, so their place in the host's list equals their host index.
    // With 50 of them, hidden number 0 is at place 50, although its id comes from `idOf`.
    for (int hostIndex = 0; hostIndex < hostMap->size(); ++hostIndex) {
        Vst::Parameter* parameter = parameters.addParameter(describeHostParameter(*hostMap, hostIndex));
        // A model may start with values other than the defaults, so the present value is set
        // separately.
        parameter->setNormalized(hostMap->getCachedValue(hostIndex));
    }
    for (int number = 0; number < numHiddenParameters; ++number)
        parameters.addParameter(describeHiddenParameter(static_cast<HiddenParameter>(number)));
}

// False for every id once the model is released. The methods that reach `hostMap` by an id ask
// this first and so never use a null map.
bool Vst3PluginController::isHostId(Vst::ParamID id) const {
    return hostMap && hostMap->contains(static_cast<int>(id));
}

tresult Vst3PluginController::getParameterInfo(int32 index, Vst::ParameterInfo& info) {
    // The SDK would throw.
    if (index < 0 || index >= getParameterCount())
        return kResultFalse;
    return EditController::getParameterInfo(index, info);
}

std::string Vst3PluginController::formatValue(Vst::ParamID id, Vst::ParamValue value) const {
    if (isHostId(id))
        return hostMap->formatValue(static_cast<int>(id), static_cast<float>(value));
    if (id == idOf(HiddenParameter::hostBypass))
        return value >= bypassedFrom ? "Bypassed" : "Not Bypassed";
    // The other hidden parameters have no readable value.
    return "-";
}

tresult Vst3PluginController::getParamStringByValue(Vst::ParamID id, Vst::ParamValue value, Vst::String128 text) {
    if (!text || !getParameterObject(id))
        return kResultFalse;
    return guarded([&] {
        copyToHostText(formatValue(id, value), text);
        return kResultOk;
    });
}

tresult Vst3PluginController::getParamValueByString(Vst::ParamID id, Vst::TChar* text, Vst::ParamValue& value) {
    if (!text || !getParameterObject(id))
        return kResultFalse;
    return guarded([&] {
        // A hidden parameter accepts whatever text comes and gives 0. For the others, `value`
        // stays untouched when the text cannot be parsed.
        const std::optional<float> parsed =
            isHostId(id) ? hostMap->parseText(static_cast<int>(id), fromHostText(text)) : 0.0f;
        if (parsed)
            value = *parsed;
        return toResult(parsed.has_value());
    });
}

// Hosts' values run from 0 to 1, and the map's `parseValue` turns them into plain ones, while
// `getValue` below goes the other way. Hidden parameters have no plain scale, so their values pass
// unchanged both ways.
Vst::ParamValue Vst3PluginController::normalizedParamToPlain(Vst::ParamID id, Vst::ParamValue value) {
    return isHostId(id) ? hostMap->parseValue(static_cast<int>(id), static_cast<float>(value)) : value;
}

Vst::ParamValue Vst3PluginController::plainParamToNormalized(Vst::ParamID id, Vst::ParamValue plain) {
    return isHostId(id) ? hostMap->getValue(static_cast<int>(id), static_cast<float>(plain)) : plain;
}

tresult Vst3PluginController::setParamNormalized(Vst::ParamID id, Vst::ParamValue value) {
    // NaN has to be stopped here, because `std::clamp` would let it through to the model.
    if (std::isnan(value) || !getParameterObject(id))
        return kResultFalse;

    return guarded([&] {
        const auto clamped = static_cast<float>(std::clamp(value, 0.0, 1.0));
        // Each event counts on, so a value that the host hands on again is no new event.
        const bool repeated = getParamNormalized(id) == value;
        // Must follow the comparison above, which would otherwise find the new value already in
        // place and take every event for a repeated one.
        showValue(id, value);
        if (isHostId(id))
            hostMap->setValue(static_cast<int>(id), clamped);
        else if (id == idOf(HiddenParameter::processorEvent) && !repeated)
            takeProcessorEvent(decodeProcessorEvent(clamped));
        return kResultOk;
    });
}

tresult Vst3PluginController::getMidiControllerAssignment(int32 /*bus*/, int16 /*channel*/, Vst::CtrlNumber controller,
                                                          Vst::ParamID& id) {
    // Bus and channel play no part, so a controller drives the same hidden parameter on each
    // channel. Controller 7, for instance, gets the id of `firstController` plus 7. Aftertouch and
    // pitch bend have numbers beyond the MIDI controllers and are matched one by one.
    if (controller >= 0 && controller < numMidiControllers)
        id = idOf(HiddenParameter::firstController) + static_cast<Vst::ParamID>(controller);
    else if (controller == Vst::kAfterTouch)
        id = idOf(HiddenParameter::channelPressure);
    else if (controller == Vst::kPitchBend)
        id = idOf(HiddenParameter::pitchBend);
    else
        return kResultFalse;
    return kResultOk;
}

double Vst3PluginController::getGainReductionValueInDb() {
    // The hidden parameter holds a share of the full range, and the reduction is reported as a
    // negative level: 0.5 becomes minus half of `fullGainReductionDb`.
    return -fullGainReductionDb * getParamNormalized(idOf(HiddenParameter::gainReduction));
}

// State

tresult Vst3PluginController::setComponentState(IBStream* stream) {
    if (!plugin)
        return kNotInitialized;

    return guarded([&] {
        // The whole state is decoded before anything is touched, so a stream that cannot be read
        // leaves the model as it was.
        const std::optional<ProcessorState> restored = readProcessorState(readWholeStream(stream));
        if (!restored)
            return kResultFalse;
        // Restored values are no edit. Whether the preset was modified comes with the controller's own state.
        GenericPlugin::PresetInfo& preset = plugin->getPresetInfo();
        // Remembered across `applyTo` and put back after it, so the restored values do not alter
        // the mark.
        const bool wasModified = preset.isModified();
        restored->applyTo(plugin->getParameters());
        preset.setModified(wasModified);

        // The host is not told: it restored the state itself.
        std::vector<int> changed;
        // The SDK's parameter objects hold a second copy of the values, which must follow the
        // model. The changes can be collected only after `applyTo` has made them.
        hostMap->collectChanges(&changed);
        for (const int hostIndex : changed)
            showValue(static_cast<Vst::ParamID>(hostIndex), hostMap->getCachedValue(hostIndex));
        showValue(idOf(HiddenParameter::hostBypass), restored->hostBypass);

        plugin->setPresetName(restored->presetName);
        plugin->postToListener(GenericPlugin::ListenerEvent::presetChanged);
        return kResultOk;
    });
}

tresult Vst3PluginController::getState(IBStream* stream) {
    return guarded([&] {
        // Without a model, the mark last stored in `state` is written.
        if (plugin)
            state.presetModified = plugin->getPresetInfo().isModified();
        return writeWholeStream(writeControllerState(state), stream);
    });
}

tresult Vst3PluginController::setState(IBStream* stream) {
    return guarded([&] {
        // Starts from the present scale and from no mark at all, so that whatever the stream does
        // not supply keeps the scale and leaves the preset's mark alone. `state` is replaced only
        // after the read has succeeded.
        ControllerState restored{state.contentScale, std::nullopt};
        if (!readControllerState(readWholeStream(stream), restored))
            return kResultFalse;
        state = restored;

        GenericPlugin::PresetInfo* preset = plugin ? &plugin->getPresetInfo() : nullptr;
        // Listeners are told only when the mark really changes.
        if (preset && restored.presetModified && *restored.presetModified != preset->isModified()) {
            preset->setModified(*restored.presetModified);
            plugin->postToListener(GenericPlugin::ListenerEvent::presetChanged);
        }
        return kResultOk;
    });
}

// Units

int32 Vst3PluginController::getUnitCount() {
    return plugin ? static_cast<int32>(plugin->getSetNames().size()) : 0;
}

// Index 0 is the root unit and is always called "Root", whatever the first set name says. An index
// out of range gets the same name.
std::string_view Vst3PluginController::getUnitName(int index) const {
    if (plugin && index > Vst::kRootUnitId && index < std::ssize(plugin->getSetNames()))
        return plugin->getSetNames()[static_cast<std::size_t>(index)];
    return "Root";
}

tresult Vst3PluginController::getUnitInfo(int32 index, Vst::UnitInfo& info) {
    info.id = index;
    // The tree is flat. With three set names, unit 0 has no parent, and units 1 and 2 both lie
    // under unit 0.
    info.parentUnitId = index == Vst::kRootUnitId ? Vst::kNoParentUnitId : Vst::kRootUnitId;
    copyToHostText(getUnitName(index), info.name);
    info.programListId = Vst::kNoProgramListId;
    return kResultOk;
}

tresult Vst3PluginController::getUnitByBus(Vst::MediaType /*type*/, Vst::BusDirection /*direction*/, int32 /*bus*/,
                                           int32 /*channel*/, Vst::UnitID& unit) {
    unit = Vst::kRootUnitId;
    return kResultOk;
}

// Views

IPlugView* Vst3PluginController::createView(FIDString name) {
    if (!plugin || !FIDStringsEqual(name, Vst::ViewType::kEditor))
        return nullptr;
    try {
        // Room is made before the view exists. Otherwise a failed allocation in `emplace_back`
        // would lose the view just created.
        editors.reserve(editors.size() + 1);
        // The host owns the view through the reference it gets. `editors` only lists it, until
        // `removeEditor` takes it out.
        return editors.emplace_back(new Vst3WindowsEditor(*this));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void Vst3PluginController::editorAttached(Vst::EditorView* /*view*/) {
    // Only one view at a time holds an editor, so the others give theirs up to the newly attached
    // one. The loop runs over a copy, in case closing changes the list.
    for (Vst3PluginEditor* view : std::vector(editors))
        view->closeEditor();

    // Whichever thread made the connection, this one is sure to dispatch its messages.
    relay.moveToThisThread();
    exchangeRequested = false;
}

void Vst3PluginController::removeEditor(const Vst3PluginEditor& view) {
    // Taken out before the handover, which could otherwise choose the very view that is going
    // away.
    std::erase(editors, &view);
    handEditorBack();
}

void Vst3PluginController::editorRemoved(Vst::EditorView* /*view*/) {
    handEditorBack();
}

// Gives the editor to a view that lost it. If A and B are both attached and B took the editor from
// A, A gets it again once B is gone. While some view still holds an editor, nothing happens, and
// among several waiting views the earliest created is chosen.
void Vst3PluginController::handEditorBack() {
    const auto waiting = std::ranges::find_if(editors, &Vst3PluginEditor::isAttached);
    if (waiting != editors.end() && std::ranges::none_of(editors, &Vst3PluginEditor::getEditor))
        (*waiting)->reopenEditor();
}
