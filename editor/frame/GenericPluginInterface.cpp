/*
 * Connects the model to the window and passes work on to the service objects. Notifications enter
 * through `postEvent`, wait in the window's event hub and come back through `handleEvent`, which
 * sends them to the editor's or the model's handler; from there they reach a service or an
 * overridable hook. `frameTick` runs beside that path and pulls display data and MIDI from the
 * model. The constructor attaches to the model, `afterOpen` fills in the finished controls, and
 * `shutDown` has to precede destruction. Many methods only forward, so that a derived editor can
 * override them.
 */
#include "editor/frame/GenericPluginInterface.h"

#include "core/platform/Desktop.h"
#include "editor/frame/HelpHints.h"
#include "editor/frame/InterfaceSizer.h"
#include "editor/frame/MakerAddresses.h"
#include "editor/frame/NumChannelsDelegate.h"
#include "editor/frame/midi/MidiLearnSession.h"
#include "editor/frame/parameters/ParameterBindings.h"
#include "editor/frame/parameters/ValueDisplayPresenter.h"
#include "editor/frame/presets/ComponentPresetHandler.h"
#include "editor/frame/presets/PresetCommands.h"
#include "editor/frame/topbar/TopBar.h"
#include "editor/frame/topbar/TopBarMenus.h"
#include "framework/model/Adapter.h"
#include "framework/model/CompareStates.h"
#include "framework/model/ComponentGroup.h"
#include "framework/model/UndoHistory.h"
#include "gui/animation/Animator.h"
#include "gui/controls/RootControl.h"
#include "gui/widgets/Light.h"

#include <utility>

namespace {

constexpr int disabledOpacity = 90;

void openUnlessEmpty(const std::string& pathOrAddress) {
    if (!pathOrAddress.empty())
        shellOpen(pathOrAddress);
}

} // namespace

// Life

GenericPluginInterface::GenericPluginInterface(std::unique_ptr<gui::UserInterface> window, GenericPlugin& model,
                                               InterfaceListener* listener, std::string backgroundName)
    : plugin_(model), interfaceListener_(listener), backgroundImageName(std::move(backgroundName)),
      userInterface(std::move(window)), placer_(*this), bindings_(std::make_unique<ParameterBindings>(*this)),
      topBar_(std::make_unique<TopBar>(*this)), presetCommands_(std::make_unique<PresetCommands>(*this)),
      helpHints_(std::make_unique<HelpHints>(*this)), sizer_(std::make_unique<InterfaceSizer>(*this)),
      midiLearn_(std::make_unique<MidiLearnSession>(*this)), menus_(std::make_unique<TopBarMenus>(*this)),
      valueDisplayPresenter_(std::make_unique<ValueDisplayPresenter>(*this)) {
    createComponentPresetHandlers();
    plugin_.getUndoHistory().captureInitialState();
    plugin_.getCompareStates().captureFirstState();

    // Last, so that a constructor that throws leaves nobody pointing here.
    ui().eventHub()->addListener(*this);
    ui().backing().addListener(*this);
    plugin_.setListener(this);
}

// Pending changes are not flushed here: `flushPendingChanges` is virtual, and the derived layers
// that override it are already gone. `disconnect` does nothing if `shutDown` has run.
GenericPluginInterface::~GenericPluginInterface() {
    disconnect();
    lifetime.end();
    // The listeners leave while the window still exists, since it is destroyed with the members
    // after this body.
    ui().backing().removeListener(*this);
    ui().eventHub()->removeListener(*this);
}

void GenericPluginInterface::createComponentPresetHandlers() {
    for (const auto& components : plugin_.getComponentGroups()) {
        // Read before the new row is added, so the first group gets 0. A group without items still
        // gets an empty row, which keeps the row numbers in step with the model's groups.
        const auto group = static_cast<int>(componentPresetHandlers.size());
        auto& handlers = componentPresetHandlers.emplace_back();
        for (int item = 0; item < std::ssize(components->items); ++item)
            handlers.push_back(std::make_unique<ComponentPresetHandler>(*this, group, item));
    }
}

// Call this before animated controls are placed. `ControlPlacer` hands out the pointer it finds at
// that moment, and nothing here goes back to controls that were given null.
void GenericPluginInterface::setAnimator(std::unique_ptr<gui::Animator> newAnimator) {
    animator_ = std::move(newAnimator);
}

// Calls virtual hooks, so the derived editor must be far enough constructed for its overrides to
// run. Called from a constructor, it reaches the overrides of that class and its bases, not those
// of classes derived further.
void GenericPluginInterface::afterOpen() {
    drawBackground();
    // The value display has to lie above the controls that have been built by now.
    rootControl().bringToFront(valueDisplay());
    buildHelpMenu();
    refreshAllParameters();
    numChannelsChanged();
    interfaceResized();
    updateLayout();
    stateRestored();
    hideHelpHint();
    helpHints_->showWelcomeHint();
}

void GenericPluginInterface::shutDown() {
    // Flushing comes first, while the window and the link to the model still work. On a second
    // call nothing is flushed again.
    if (connected)
        flushPendingChanges();
    disconnect();
}

void GenericPluginInterface::disconnect() {
    // Both `shutDown` and the destructor come here, and the exchange lets only the first call
    // through. The flag falls before the work starts, so a nested call returns at once too.
    if (!std::exchange(connected, false))
        return;

    // In this order: the model waits for calls that may themselves be waiting for the root lock.
    rootControl().shutdown();

    // A later editor of the same model may have taken this one's place.
    if (isAttached())
        plugin_.setListener(nullptr);
}

// Events

LockedObject* GenericPluginInterface::getInterfaceLock() {
    return &rootControl();
}

void GenericPluginInterface::postEvent(std::int32_t code, std::int32_t argument) {
    // Values are shown by the very next frame, so that automation moves a knob smoothly.
    const bool showsValue = code == static_cast<std::int32_t>(GenericPlugin::ListenerEvent::parameterChanged);
    // A failed post is only noted, since the caller may be the audio thread and must not wait. The
    // flag does not record which event was lost, so the catch-up has to refresh broadly.
    if (!ui().eventHub()->post(code, argument, showsValue ? gui::EventQueue::frame : gui::EventQueue::uiThread))
        eventsDropped = true;
}

void GenericPluginInterface::catchUpAfterDroppedEvents() {
    // The queues have been drained since, so there is room again. Should there not be, the next frame tries again.
    if (!eventsDropped.exchange(false))
        return;
    // The flag is already clear here, so a post that fails again can set it for the next frame.
    // Clearing it after the posts would wipe out that mark.
    postEvent(static_cast<std::int32_t>(GenericPlugin::ListenerEvent::parameterChanged), GenericPlugin::allParameters);
    postEvent(static_cast<std::int32_t>(GenericPlugin::ListenerEvent::channelCountChanged), 0);
}

void GenericPluginInterface::handleEvent(int code, int argument) {
    // Codes from -1024 upwards count as editor events and lower ones as model events: -5 is a
    // resize. A new `EditorEvent` therefore needs a value of at least -1024.
    if (code >= static_cast<int>(EditorEvent::plugin))
        handleEditorEvent(static_cast<EditorEvent>(code), argument);
    else
        handleModelEvent(static_cast<GenericPlugin::ListenerEvent>(code), argument);
}

void GenericPluginInterface::handleEditorEvent(EditorEvent event, int argument) {
    switch (event) {
    case EditorEvent::openWebAddress:
        openUnlessEmpty(std::exchange(pendingWebAddress, {}));
        break;
    case EditorEvent::openHelp:
        openUnlessEmpty(plugin_.getHelpFileName());
        break;
    case EditorEvent::dialogClosed:
        dialogClosed();
        break;
    case EditorEvent::refreshLearnOverlay:
        midiLearn_->refreshOverlay();
        break;
    case EditorEvent::resize:
        resizeInterface();
        break;
    case EditorEvent::presetLoaded:
        recordUndoPoint();
        break;
    case EditorEvent::viewOption: {
        // Undoes `packViewOption`: panel 3 shown travels as 3 * 2 + 1 = 7, and 7 gives back 7 / 2
        // = 3 with a remainder of 1, so shown.
        const auto [panel, shown] = unpackViewOption(argument);
        setViewOption(panel, shown);
        break;
    }
    case EditorEvent::plugin:
        // The hook takes no argument, so the one posted with the event goes no further.
        pluginEvent();
        break;
    }
}

void GenericPluginInterface::handleModelEvent(GenericPlugin::ListenerEvent event, int argument) {
    using enum GenericPlugin::ListenerEvent;
    switch (event) {
    case parameterChanged:
        // The value for all parameters is tested first, as it is not an ordinary index. An index
        // that the model does not recognise is ignored.
        if (argument == GenericPlugin::allParameters)
            refreshAllParameters();
        else if (plugin_.isParameterIndex(argument))
            parametersChanged(argument);
        break;
    case presetChanged:
        presetStateChanged();
        break;
    case midiReceived:
        // The learn session hears of the controller first, so that the overlay update that follows
        // can show whatever the session changed.
        midiLearn_->controllerMoved(argument);
        midiMappingChanged();
        break;
    case stateRestored:
        // The preset may differ in its modified flag alone, of which nothing else tells.
        presetStateChanged();
        // `this->` is needed: `using enum` brings in an enumerator of the same name, which hides
        // the method inside this function.
        this->stateRestored();
        break;
    case controllerMapChanged:
        // The map is saved whether or not an overlay is there to be told.
        plugin_.saveControllerMap();
        if (auto* overlay = midiLearn_->overlay())
            overlay->controllerMapChanged();
        break;
    case channelCountChanged:
        numChannelsChanged();
        break;
    }
}

void GenericPluginInterface::propertyChanged(AbstractProperty& property) {
    if (&property != &midiLearnMode)
        return;
    if (midiLearnMode)
        midiLearn_->begin();
    else
        midiLearn_->end();
    // Fired after the session has begun or ended, so handlers find it in its new state.
    learnModeChanged.fire(this);
}

void GenericPluginInterface::frameTick() {
    // Display data is guarded by the lock of the model's own listener, and by no other editor's.
    if (!isAttached())
        return;
    catchUpAfterDroppedEvents();
    if (auto* adapter = plugin_.getAdapter())
        adapter->exchangeRealTimeData();
    // Takes events until none are left, even with no receiver registered, so that none pile up for
    // a later frame. Each event goes to all receivers before the next is taken.
    while (const auto event = plugin_.takeEditorMidiEvent())
        for (auto* receiver : midiReceivers)
            receiver->receive(*event);
}

// Parameters

int GenericPluginInterface::findParameterAt(gui::Point point) const {
    return bindings_->findParameterAt(point);
}

void GenericPluginInterface::bindControl(AbstractPluginParameter& parameter, gui::ValueControl* control) {
    bindings_->bindControl(parameter, control);
}

void GenericPluginInterface::releaseControl(gui::ValueControl& control) {
    // Goes through the virtual `bindControl` rather than straight to the bindings, so that an
    // override also learns of the release. A control without a parameter is left alone.
    if (control.parameterIndex != noParameter)
        bindControl(plugin_.getParameter(control.parameterIndex), nullptr);
}

void GenericPluginInterface::linkParameter(AbstractPluginParameter& parameter, gui::ValueControl& control,
                                           LinkKind kind) {
    bindings_->linkParameter(parameter, control, kind);
}

void GenericPluginInterface::unlinkParameter(AbstractPluginParameter& parameter, gui::ValueControl* control) {
    bindings_->unlinkParameter(parameter, control);
}

gui::ValueControl* GenericPluginInterface::boundControl(const AbstractPluginParameter& parameter) const {
    return bindings_->boundControl(parameter.getIndex());
}

void GenericPluginInterface::parametersChanged(int index) {
    if (index == GenericPlugin::allParameters) {
        for (int each = 0; each < plugin_.getNumParameters(); ++each)
            bindings_->refreshControl(each);
    } else if (!bindings_->refreshControl(index)) {
        // For a single parameter, a false result from `refreshControl` leads here, and the
        // difference shown by a linked control is updated instead.
        bindings_->updateLinkedDifference(index);
    }
    valueDisplay().parameterChanged(index);
    presetStateChanged();
}

// With 100 parameters the default makes 100 calls, and each also updates the value display and the
// preset name; `refreshAllAtOnce` does that once. An editor that turns the feature on must have a
// `parametersChanged` that copes with `allParameters`.
void GenericPluginInterface::refreshAllParameters() {
    if (features_.refreshAllAtOnce) {
        parametersChanged(GenericPlugin::allParameters);
        return;
    }
    for (int index = 0; index < plugin_.getNumParameters(); ++index)
        parametersChanged(index);
}

void GenericPluginInterface::registerValueControl(gui::ValueControl& control) {
    valueDisplayPresenter_->registerValueControl(control);
    bindings_->offerHostContextMenu(control);
}

ParameterValueDisplay& GenericPluginInterface::valueDisplay() const {
    return valueDisplayPresenter_->display();
}

void GenericPluginInterface::showValueDisplay(gui::ValueControl& control) {
    valueDisplayPresenter_->showValueDisplay(control);
}

void GenericPluginInterface::hideValueDisplay() {
    valueDisplay().dismiss();
}

void GenericPluginInterface::setControlEnabled(gui::Control& control, bool enabled) {
    control.enabled = enabled;
    control.opacity = enabled ? gui::fullOpacity : disabledOpacity;
}

void GenericPluginInterface::addNumChannelsDelegate(std::unique_ptr<NumChannelsDelegate> delegate) {
    // Set before the delegate is stored, so it knows its frame by the first notification. Adding
    // it does not notify it; that waits for the next `numChannelsChanged`, such as the one in
    // `afterOpen`.
    delegate->frame_ = this;
    numChannelsDelegates.push_back(std::move(delegate));
}

void GenericPluginInterface::numChannelsChanged() {
    const int count = plugin_.getNumChannels();
    // A delegate may set off a call to the host that destroys this editor, and the vector being
    // walked goes with it. The check after each call stops the loop before it touches the vector
    // again. A delegate must not add another during the call, since growing the vector would
    // invalidate the iteration.
    const gui::SafePointer self(this);
    for (const auto& delegate : numChannelsDelegates) {
        delegate->numChannelsChanged(count);
        if (!self)
            return;
    }
}

// The top bar and its menus

void GenericPluginInterface::registerTopBarControl(TopBarControl role, gui::Button& control) {
    topBar_->registerControl(role, control);
}

void GenericPluginInterface::recordUndoPoint() {
    topBar_->recordUndoPoint();
}

void GenericPluginInterface::presetStateChanged() {
    topBar_->refreshPresetName();
}

void GenericPluginInterface::buildHelpMenu() {
    menus_->buildHelpMenu();
}

void GenericPluginInterface::buildMidiMenu() {
    menus_->buildMidiMenu();
}

void GenericPluginInterface::buildPresetMenu() {
    menus_->buildPresetMenu();
}

std::string GenericPluginInterface::getWebAddress(WebPage page) const {
    const std::string scheme = "https://";
    switch (page) {
    case WebPage::home:
        return scheme + makerAddress::webSite;
    case WebPage::support:
        return scheme + makerAddress::supportPage;
    }
    // Reached only with a value outside the enumeration. `openWebAddress` opens nothing for an
    // empty string.
    return {};
}

// An event carries only an integer, so the address waits in a member. There is room for one: a
// second call before the event is handled replaces the first address. Two events are then queued;
// the first opens the newer address and empties the member, and the second finds nothing to open.
void GenericPluginInterface::openWebAddress(std::string address) {
    pendingWebAddress = std::move(address);
    postEvent(EditorEvent::openWebAddress);
}

void GenericPluginInterface::closeDialog(gui::Control& dialog) {
    dialogToDelete = &dialog;
    postEvent(EditorEvent::dialogClosed);
}

void GenericPluginInterface::dialogClosed() {
    // The safe pointer is null if the dialog has gone in the meantime, so closing the same dialog
    // twice destroys it once.
    if (dialogToDelete)
        ui().destroy(*dialogToDelete);
    helpHints_->showWelcomeHint();
}

// Presets

void GenericPluginInterface::savePreset() {
    presetCommands_->savePreset();
}

void GenericPluginInterface::savePresetAs() {
    presetCommands_->savePresetAs();
}

void GenericPluginInterface::saveAsDefault() {
    presetCommands_->saveAsDefault();
}

void GenericPluginInterface::choosePresetFolder() {
    presetCommands_->choosePresetFolder();
}

// Neither index is checked. Both must fit the table, which was built once from the model's groups
// during construction.
ComponentPresetHandler& GenericPluginInterface::componentPresetHandler(int group, int item) const {
    return *componentPresetHandlers[group][item];
}

bool GenericPluginInterface::loadComponentPreset(const PresetEntry& entry, int version, int group, int item) {
    return plugin_.getComponentGroups()[group]->items[item].loadPresetFile(entry, version);
}

// MIDI

std::unique_ptr<AbstractMidiLearnController> GenericPluginInterface::createMidiLearnController() {
    return nullptr;
}

void GenericPluginInterface::setMidiActivityLight(gui::Light& light) {
    midiActivityLight = &light;
}

void GenericPluginInterface::midiMappingChanged() {
    // The overlay and the light are independent of each other, and either may be absent.
    if (auto* overlay = midiLearn_->overlay())
        overlay->mappingChanged();
    if (midiActivityLight)
        midiActivityLight->flash();
}

// Help hints, size and background

void GenericPluginInterface::showHelpHint(const std::string& text) {
    helpHints_->showHelpText(text, {});
}

void GenericPluginInterface::hideHelpHint() {
    helpHints_->hideHelpHint();
}

void GenericPluginInterface::resizeInterface() {
    sizer_->resizeInterface();
}

void GenericPluginInterface::setViewOption(int panel, bool shown) {
    sizer_->setViewOption(panel, shown);
}

// Runs on opening and again whenever the backing scale changes, which is why the image's name is
// kept.
void GenericPluginInterface::drawBackground() {
    if (!backgroundImageName.empty())
        ui().setBackgroundImage(backgroundImageName);
}
