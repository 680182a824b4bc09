/*
 * Fills the help, MIDI and presets pop-up menus from the model's present state and carries out
 * those of their items that need no dialog. Opening a menu raises its event, the frame's hook
 * answers it, and the build methods here clear the menu before adding items. Ticks and labels are
 * therefore as fresh as the last opening, and a handler that changes a setting has little to
 * update by itself. Preset loading and saving go on to the frame or to its `PresetCommands`.
 */
#include "editor/frame/topbar/TopBarMenus.h"

#include "editor/frame/GenericPluginInterface.h"
#include "editor/frame/midi/MidiMenuItem.h"
#include "editor/frame/presets/PresetCommands.h"
#include "editor/frame/presets/PresetMenuItem.h"
#include "framework/midi/ControllerMapping.h"
#include "framework/midi/ControllerTarget.h"
#include "framework/model/PresetInfo.h"
#include "framework/model/SharedSettings.h"
#include "framework/presets/PresetManager.h"

namespace {

using Frame = GenericPluginInterface;

// `item` must be the clicked `gui::MenuItem`, since the cast from `void*` checks nothing. The tick
// is read back from the setting, so it shows what was really stored.
void toggleSetting(GenericPlugin::SharedSettings::Value<bool>& setting, void* item) {
    setting = !setting;
    static_cast<gui::MenuItem*>(item)->checked = setting.get();
}

} // namespace

TopBarMenus::TopBarMenus(GenericPluginInterface& frame)
    : frame(frame), presets(frame.ui().createPopupMenu()), midi(frame.ui().createPopupMenu()),
      help(frame.ui().createPopupMenu()) {
    // The events go to the frame and not straight to the build methods here. The frame's user
    // interface must already exist, as the menus are made from it.
    presets->opening.setPrimaryHandler(&frame, &Frame::buildPresetMenu);
    midi->opening.setPrimaryHandler(&frame, &Frame::buildMidiMenu);
    help->opening.setPrimaryHandler(&frame, &Frame::buildHelpMenu);
}

// Help

void TopBarMenus::buildHelpMenu() {
    const auto& settings = frame.plugin().getSharedSettings();
    help->clear();
    help->addItem("Help Topics", this, &TopBarMenus::openHelpTopics);
    help->addItem("Show Interactive Help Hints", this, &TopBarMenus::toggleInteractiveHelp).checked =
        settings.showInteractiveHelp.get();
    // Products without this feature get no item at all, rather than a disabled one.
    if (frame.features().componentDisplaysItem)
        help->addItem("Show Component Displays", this, &TopBarMenus::toggleComponentDisplays).checked =
            settings.showComponentDisplays.get();
    help->addSeparator();
    help->addItem("Orvendale Web Site", this, &TopBarMenus::openWebSite);
    help->addItem("Orvendale Support", this, &TopBarMenus::openSupportPage);
    help->addSeparator();
    help->addItem("About", &frame, &Frame::showAboutDialog);
}

void TopBarMenus::openHelpTopics() {
    frame.postEvent(EditorEvent::openHelp);
}

void TopBarMenus::toggleInteractiveHelp(void* item) {
    toggleSetting(frame.plugin().getSharedSettings().showInteractiveHelp, item);
    frame.ui().helpEnabled = true;
}

void TopBarMenus::toggleComponentDisplays(void* item) {
    toggleSetting(frame.plugin().getSharedSettings().showComponentDisplays, item);
}

void TopBarMenus::openWebSite() {
    frame.openWebAddress(frame.getWebAddress(Frame::WebPage::home));
}

void TopBarMenus::openSupportPage() {
    frame.openWebAddress(frame.getWebAddress(Frame::WebPage::support));
}

// MIDI

void TopBarMenus::buildMidiMenu() {
    GenericPlugin& plugin = frame.plugin();
    midi->clear();
    if (frame.features().enableMidiItem) {
        midi->addItem("Enable MIDI", this, &TopBarMenus::toggleMidiEnabled).checked = plugin.isMidiEnabled();
        midi->addSeparator();
    }
    // The new item doubles as the sub-menu that `fillClearMenu` fills.
    fillClearMenu(midi->addItem("Clear"));
    midi->addItem("Revert", &plugin, &GenericPlugin::loadControllerMap);
    midi->addItem("Save", &plugin, &GenericPlugin::saveControllerMap);
    if (!plugin.getFeatures().hasAudioInput)
        midi->addItem("Load Factory Settings", &plugin, &GenericPlugin::loadFactoryControllerMap);
}

void TopBarMenus::fillClearMenu(gui::MenuItem& menu) {
    const GenericPlugin& plugin = frame.plugin();
    // Parameters and other targets share one numbering in the controller map, so one helper serves
    // both. Entries without a controller get no item.
    const auto addIfAssigned = [&](int mapEntry, const std::string& name) {
        const int controller = plugin.getControllerMap().findController(mapEntry);
        if (controller != ControllerMapping::none)
            menu.addItem(std::make_unique<Frame::MidiMenuItem>(frame, controller, name));
    };
    for (const AbstractPluginParameter* parameter : plugin.getParameters())
        addIfAssigned(parameter->getIndex(), parameter->getBaseName());
    // Targets are numbered by their position, starting at `firstTargetIndex`; the third one is
    // looked up at `firstTargetIndex + 2`. The count moves on for unassigned targets too, which
    // keeps later ones on their own entries.
    int mapEntry = ControllerMapping::firstTargetIndex;
    for (const ControllerTarget* target : plugin.getControllerTargets())
        addIfAssigned(mapEntry++, target->getName());

    // Counted before the separator and "Clear All" go in, as the menu would otherwise never look
    // empty.
    menu.enabled = menu.itemCount() > 0;
    if (menu.enabled) {
        menu.addSeparator();
        menu.addItem("Clear All", this, &TopBarMenus::clearAllControllers);
    }
}

void TopBarMenus::toggleMidiEnabled() {
    using MidiState = GenericPlugin::MidiState;
    const GenericPlugin& plugin = frame.plugin();
    // The wanted state is the opposite of what the plug-in reports, not of the parameter's value.
    // The tick needs no update here, because the menu is rebuilt at its next opening.
    const MidiState wanted = plugin.isMidiEnabled() ? MidiState::disabled : MidiState::enabled;
    // A product without a state parameter has nothing to switch, so the command does nothing.
    if (AbstractPluginParameter* state = plugin.getFeatures().midiStateParameter)
        state->setValue(static_cast<float>(wanted), ChangeFlags::none);
}

void TopBarMenus::clearAllControllers() {
    frame.plugin().getControllerMap().clearAll();
}

// Presets

void TopBarMenus::buildPresetMenu() {
    const GenericPlugin& plugin = frame.plugin();
    const auto tree = plugin.getPresetManager().getTree();
    const std::string currentPath = plugin.getPresetInfo().getPath();
    // The numbers are shown while MIDI program changes are enabled.
    const bool showNumbers = plugin.getSharedSettings().enableMidiProgramChanges;

    // `fill` clears the menu, so it has to come before everything that is appended below.
    PresetMenuItem::fill(*presets, tree->root, frame.presetCommands(), showNumbers, currentPath);
    presets->addSeparator();
    for (const PresetFolder& folder : tree->extraFolders)
        PresetMenuItem::addFolder(*presets, folder, frame.presetCommands(), showNumbers, currentPath);
    // Added only after extra folders; without them the separator above already divides the presets
    // from the commands.
    if (!tree->extraFolders.empty())
        presets->addSeparator();

    if (plugin.getSharedSettings().savePresetItemEnabled)
        presets->addItem("Save", &frame, &Frame::savePreset);
    presets->addItem("Save As...", &frame, &Frame::savePresetAs);
    presets->addSeparator();
    fillPresetOptions(presets->addItem("Options"));
}

void TopBarMenus::fillPresetOptions(gui::Menu& menu) {
    // Saving the default and changing the folder go through the frame, while opening and restoring
    // go directly to the commands.
    PresetCommands& commands = frame.presetCommands();
    menu.addItem("Enable MIDI Program Changes", this, &TopBarMenus::toggleMidiPresetChanges).checked =
        frame.plugin().getSharedSettings().enableMidiProgramChanges.get();
    menu.addSeparator();
    menu.addItem("Save As Default", &frame, &Frame::saveAsDefault);
    menu.addSeparator();
    menu.addItem("Open Other Preset...", &commands, &PresetCommands::openPresetDialog);
    menu.addItem("Change Preset Folder...", &frame, &Frame::choosePresetFolder);
    menu.addItem("Restore Factory Presets", &commands, &PresetCommands::restoreFactoryPresets);
}

// Labels are chosen when the menu is built, so preset numbers appear or vanish at the next
// opening.
void TopBarMenus::toggleMidiPresetChanges(void* item) {
    toggleSetting(frame.plugin().getSharedSettings().enableMidiProgramChanges, item);
}
