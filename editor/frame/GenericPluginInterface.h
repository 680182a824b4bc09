#pragma once

#include "core/object/NotifyEvent.h"
#include "editor/frame/ControlPlacer.h"
#include "editor/frame/EditorEvent.h"
#include "editor/frame/parameters/LinkChains.h"
#include "editor/frame/topbar/TopBarControl.h"
#include "framework/model/Listener.h"
#include "gui/platform/UserInterface.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace gui {
class Animator;
class Dialog;
class ImageLabel;
class Light;
class Menu;
class Overlay;
class ValueControl;
} // namespace gui

class AbstractMidiLearnController;
class ComponentPresetHandler;
class HelpHints;
class InterfaceSizer;
class MidiLearnSession;
class ParameterBindings;
class ParameterValueDisplay;
class PresetCommands;
class TopBar;
class TopBarMenus;
class ValueDisplayPresenter;

/// The editor frame: what every plug-in editor does, whatever it looks like. It joins a model, a window and a host.
///
///     auto editor = std::make_unique<NoctaInterface>(gui::createUserInterface(...), plugin, &listener);
///     ...
///     editor->shutDown();
///     editor.reset();
///
/// The frame itself routes events and offers the hooks that the layers above override; each service has a class of
/// its own. All of it runs under the root lock, on the user-interface thread unless it says otherwise. The host may
/// destroy the editor during any modal loop or call to the listener: code that goes on afterwards holds a
/// `gui::SafePointer` to it.
class GenericPluginInterface : public GenericPlugin::Listener,
                               public gui::UserInterface::Listener,
                               public PropertyOwner,
                               private gui::DeviceBacking::BackingScaleListener {
public:
    class InterfaceListener;
    class MidiMenuItem;
    class NumChannelsDelegate;

    enum class WebPage { home, support };

    /// What a product may opt into.
    struct Features {
        bool enableMidiItem = false;
        /// `refreshAllParameters` makes one call to `parametersChanged` rather than one for each parameter.
        bool refreshAllAtOnce = false;
        bool componentDisplaysItem = false;
    };

    static constexpr int noParameter = -1;

    /// Attaches to the model, which must outlive the editor. Without a `listener` nothing reaches a host.
    GenericPluginInterface(std::unique_ptr<gui::UserInterface> window, GenericPlugin& model,
                           InterfaceListener* listener, std::string backgroundName);
    ~GenericPluginInterface() override;

    Property<bool> midiLearnMode{false, this};
    /// Fired with the `GenericPluginInterface*`.
    NotifyEvent learnModeChanged;

    gui::UserInterface& ui() const { return *userInterface; }
    gui::RootControl& rootControl() const { return userInterface->rootControl(); }
    GenericPlugin& plugin() const { return plugin_; }
    InterfaceListener* interfaceListener() const { return interfaceListener_; }
    /// Null until a layer above provides one.
    gui::Animator* animator() const { return animator_.get(); }
    const Features& features() const { return features_; }
    gui::Lifetime::Token token() const { return lifetime.token(); }

    ControlPlacer& placer() { return placer_; }
    ParameterBindings& bindings() const { return *bindings_; }
    ParameterValueDisplay& valueDisplay() const;
    ValueDisplayPresenter& valueDisplayPresenter() const { return *valueDisplayPresenter_; }
    TopBar& topBar() const { return *topBar_; }
    TopBarMenus& menus() const { return *menus_; }
    PresetCommands& presetCommands() const { return *presetCommands_; }
    HelpHints& helpHints() const { return *helpHints_; }
    InterfaceSizer& sizer() const { return *sizer_; }
    MidiLearnSession& midiLearn() const { return *midiLearn_; }
    ComponentPresetHandler& componentPresetHandler(int group, int item) const;

    // For the host's editor window.

    /// Call before destroying the editor. Flushes, ends open gestures, stops the render thread and leaves the model,
    /// so that no other thread is inside an editor that is half destroyed.
    void shutDown();

    /// The parameter whose control lies at a point in root coordinates, or `noParameter`.
    virtual int findParameterAt(gui::Point point) const;

    /// After opening in a host of the maker's own.
    virtual void hostVendorHook() {}

    /// Before an undo point is recorded, and before the editor closes.
    virtual void flushPendingChanges() {}

    // Events.

    LockedObject* getInterfaceLock() final;
    /// Any thread, the audio thread too. A full queue drops the event, and the next frame shows the model afresh.
    void postEvent(std::int32_t code, std::int32_t argument) final;
    void postEvent(EditorEvent event, int argument = 0) { postEvent(static_cast<std::int32_t>(event), argument); }
    void handleEvent(int code, int argument) override;
    void propertyChanged(AbstractProperty& property) override;

    /// Fetches display data and MIDI from the processor. Once a frame, possibly on the render thread.
    void frameTick();

    virtual void pluginEvent() {}
    /// After undo, redo or A/B, and once after opening.
    virtual void stateRestored() {}

    // Parameters. `ParameterBindings` has the details.

    /// A null control unbinds the parameter.
    virtual void bindControl(AbstractPluginParameter& parameter, gui::ValueControl* control);
    virtual void releaseControl(gui::ValueControl& control);
    virtual void linkParameter(AbstractPluginParameter& parameter, gui::ValueControl& control, LinkKind kind);
    virtual void unlinkParameter(AbstractPluginParameter& parameter, gui::ValueControl* control);
    gui::ValueControl* boundControl(const AbstractPluginParameter& parameter) const;

    /// `index` may be `GenericPlugin::allParameters`. Possibly on the render thread.
    virtual void parametersChanged(int index);
    void refreshAllParameters();

    /// Gives a control the value display, typed entry and the host's context menu.
    void registerValueControl(gui::ValueControl& control);
    virtual void showValueDisplay(gui::ValueControl& control);
    virtual void hideValueDisplay();

    /// Dims what is disabled.
    static void setControlEnabled(gui::Control& control, bool enabled);

    void addNumChannelsDelegate(std::unique_ptr<NumChannelsDelegate> delegate);
    virtual void numChannelsChanged();

    // The top bar and its menus.

    /// Wires the button's click, and its label or menu where the role has one.
    void registerTopBarControl(TopBarControl role, gui::Button& control);
    void recordUndoPoint();
    /// Possibly on the render thread.
    virtual void presetStateChanged();

    virtual void buildHelpMenu();
    virtual void buildMidiMenu();
    virtual void buildPresetMenu();

    virtual std::string getWebAddress(WebPage page) const;
    /// The shell opens it once the menu has closed.
    void openWebAddress(std::string address);

    /// Returns the dialog, which the window owns, if there is one.
    virtual gui::Dialog* showAboutDialog() { return nullptr; }
    /// Destroys a dialog that the window owns, once the present event is over.
    void closeDialog(gui::Control& dialog);

    // Presets.

    virtual void savePreset();
    virtual void savePresetAs();
    virtual void saveAsDefault();
    virtual void choosePresetFolder();
    [[nodiscard]] virtual bool loadComponentPreset(const PresetEntry& entry, int version, int group, int item);
    virtual void componentMenuBuilt(int /*group*/, int /*item*/, gui::Menu& /*menu*/) {}

    // MIDI.

    virtual std::unique_ptr<AbstractMidiLearnController> createMidiLearnController();
    /// The last word on the overlay before it shows.
    virtual void setUpMidiLearnController(gui::Overlay& /*overlay*/) {}
    /// A MIDI controller moved.
    virtual void midiMappingChanged();

    // Help hints.

    virtual gui::ImageLabel* getHelpHintWindow() const { return nullptr; }
    void showHelpHint(const std::string& text) override;
    virtual void hideHelpHint();
    virtual void positionHelpHint() {}

    // Size and layout.

    /// Asks the host for the model's editor size. Any thread but the audio thread.
    void resizeInterface();
    /// Shows or hides one of the model's optional panels. Any thread but the audio thread.
    virtual void setViewOption(int panel, bool shown);
    virtual void drawBackground();
    virtual void interfaceResized() {}
    virtual void updateLayout() {}

protected:
    /// Brings every control up to date. Call once, when all are built.
    void afterOpen();

    void setAnimator(std::unique_ptr<gui::Animator> newAnimator);
    void setFeatures(const Features& newFeatures) { features_ = newFeatures; }
    void setMidiActivityLight(gui::Light& light);
    /// The receiver is borrowed, and gets the incoming MIDI from `frameTick`.
    void addMidiReceiver(MidiMessageReceiver& receiver) { midiReceivers.push_back(&receiver); }

private:
    void backingScaleChanged() override { drawBackground(); }
    void createComponentPresetHandlers();
    void handleEditorEvent(EditorEvent event, int argument);
    void handleModelEvent(GenericPlugin::ListenerEvent event, int argument);
    void dialogClosed();
    bool isAttached() const { return plugin_.getListener() == this; }
    void disconnect();
    void catchUpAfterDroppedEvents();

    GenericPlugin& plugin_;
    InterfaceListener* interfaceListener_;
    std::string backgroundImageName;
    Features features_;

    // Destroyed from the bottom up: the services before the window, and the window before its animator.
    std::unique_ptr<gui::Animator> animator_;
    std::unique_ptr<gui::UserInterface> userInterface;
    ControlPlacer placer_;
    std::unique_ptr<ParameterBindings> bindings_;
    std::unique_ptr<TopBar> topBar_;
    std::unique_ptr<PresetCommands> presetCommands_;
    std::unique_ptr<HelpHints> helpHints_;
    std::unique_ptr<InterfaceSizer> sizer_;
    std::unique_ptr<MidiLearnSession> midiLearn_;
    std::vector<std::unique_ptr<NumChannelsDelegate>> numChannelsDelegates;
    /// By group, then by item.
    std::vector<std::vector<std::unique_ptr<ComponentPresetHandler>>> componentPresetHandlers;
    std::unique_ptr<TopBarMenus> menus_;
    std::unique_ptr<ValueDisplayPresenter> valueDisplayPresenter_;

    std::vector<MidiMessageReceiver*> midiReceivers;
    gui::SafePointer<gui::Light> midiActivityLight;
    gui::SafePointer<gui::Control> dialogToDelete;
    std::string pendingWebAddress;
    bool connected = true;
    /// Set by any thread whose event did not fit into a queue.
    std::atomic<bool> eventsDropped{false};
    gui::Lifetime lifetime;
};
