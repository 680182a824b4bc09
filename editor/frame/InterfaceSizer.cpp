/*
 * Settles one editor size between the model, the root control and the host's window. A change that
 * starts in the model goes through resizeInterface, which asks the host and then sizes the root. A
 * change that starts in the root arrives in rootResized, which lets the model accept or correct it
 * and then lays the editor out. The host may close the editor during a request, so code that goes
 * on afterwards checks that it still exists.
 */
#include "editor/frame/InterfaceSizer.h"

#include "core/math/Rounding.h"
#include "core/platform/Desktop.h"
#include "editor/frame/HelpHints.h"
#include "editor/frame/InterfaceListener.h"
#include "editor/frame/midi/MidiLearnSession.h"
#include "editor/frame/topbar/TopBar.h"
#include "framework/model/Settings.h"
#include "gui/controls/RootLock.h"
#include "gui/widgets/SelectButton.h"

#include <algorithm>

namespace {

/// What the task bar and the host's window frame take of the screen's height.
constexpr int reservedHeightPixels = 165;

constexpr char cannotResizeText[] = "Your host cannot dynamically resize the plug-in interface. To apply the new "
                                    "interface size, simply close the plug-in interface and then re-open it.";

// Cutting off the fraction lets a root height of 321.33 equal the 321 that the model holds.
InterfaceSize wholeUnits(float width, float height) {
    return {truncateToInt(width), truncateToInt(height)};
}

// A monitor of 1920 by 1080 pixels at scale 1.5 leaves 1080 - 165 = 915 pixels of height, hence
// 1280 by 610 units. A monitor lower than the reserve gives a height of 0, not a negative one.
InterfaceSize usableScreenSize(float scale) {
    const MonitorSize monitor = getLargestMonitorSize();
    const int height = std::max(monitor.height - reservedHeightPixels, 0);
    return {roundToInt(static_cast<float>(monitor.width) / scale), roundToInt(static_cast<float>(height) / scale)};
}

} // namespace

InterfaceSizer::InterfaceSizer(GenericPluginInterface& frame) : frame(frame) {
    frame.rootControl().resizedEvent.setPrimaryHandler(this, &InterfaceSizer::rootResized);
    frame.ui().scaleChanged.setPrimaryHandler(this, &InterfaceSizer::hostResizeToRoot);
}

// Both events refer to this object, so the root control and the user interface must still exist
// here to be detached from.
InterfaceSizer::~InterfaceSizer() {
    frame.ui().scaleChanged.setPrimaryHandler(nullptr);
    frame.rootControl().resizedEvent.setPrimaryHandler(nullptr);
}

void InterfaceSizer::resizeInterface() {
    if (!frame.ui().isUIThread()) {
        frame.postEvent(EditorEvent::resize);
        return;
    }

    const gui::RootLock lock(frame.rootControl());
    const InterfaceSize wanted = modelSize();
    if (wanted == rootSize())
        return;

    auto* host = frame.interfaceListener();
    // Having no host counts as a refusal. The root then keeps its size, and only the message is
    // shown.
    const bool granted = host && host->requestResize(wanted.width, wanted.height);
    if (!lock.rootAlive())
        return;
    if (granted)
        setRootSize(wanted);
    else
        frame.helpHints().showHelpText(cannotResizeText, {.evenIfHintsAreOff = true, .untilClicked = true});
}

void InterfaceSizer::setViewOption(int panel, bool shown) {
    if (!frame.ui().isUIThread()) {
        frame.postEvent(EditorEvent::viewOption, packViewOption({panel, shown}));
        return;
    }

    const gui::SafePointer editor(&frame);
    frame.plugin().getSettings().setPanelShown(panel, shown);
    // In full screen no other size is requested. The layout below is updated either way, because
    // the panel has come or gone even if the size is the same.
    if (!frame.rootControl().fullScreen)
        resizeInterface();
    if (!editor)
        return;
    frame.interfaceResized();
    frame.updateLayout();
}

void InterfaceSizer::refreshSizeMenu() {
    auto* selector = dynamic_cast<gui::SelectButton*>(frame.topBar().control(TopBarControl::interfaceSize));
    if (!selector)
        return;

    const GenericPlugin& plugin = frame.plugin();
    const InterfaceSize room = usableScreenSize(frame.ui().scale());
    // Menu item n stands for layout n, so the shorter list sets the limit. The comparison below is
    // strict: with room for 1280 by 610 units, a layout that is 610 high is disabled.
    const int count = std::min(static_cast<int>(plugin.getInterfaceLayouts().size()), selector->menu().itemCount());

    // The first layout is the smallest, and is always on offer.
    for (int layout = 1; layout < count; ++layout)
        selector->menu().itemAt(layout).enabled =
            plugin.getLayoutDimension(layout, GenericPlugin::Axis::width) < room.width &&
            plugin.getLayoutDimension(layout, GenericPlugin::Axis::height) < room.height;
    selector->value = plugin.getSettings().interfaceLayout.get();
}

void InterfaceSizer::rootResized() {
    gui::RootControl& root = frame.rootControl();
    if (!root.isSwitching()) {
        frame.plugin().setInterfaceSize(rootSize());
        // The model may settle on another size than the one it was given. The nested call then
        // does all that follows, so this one returns.
        if (modelSize() != rootSize()) {
            setRootSize(modelSize()); // which comes back here
            return;
        }
    }

    if (!backgroundFits())
        frame.drawBackground();
    if (gui::Button* fullScreenButton = frame.topBar().control(TopBarControl::fullScreen))
        fullScreenButton->down = root.fullScreen.get();
    frame.interfaceResized();
    frame.updateLayout();
    refreshSizeMenu();
    frame.positionHelpHint();
    frame.midiLearn().requestRefresh();
}

// Unlike resizeInterface, this asks without comparing sizes: a new scale leaves the logical size
// as it was, and a comparison would skip the request.
void InterfaceSizer::hostResizeToRoot() {
    const InterfaceSize size = rootSize();
    if (auto* host = frame.interfaceListener())
        host->requestResize(size.width, size.height);
}

InterfaceSize InterfaceSizer::rootSize() const {
    return wholeUnits(frame.rootControl().width(), frame.rootControl().height());
}

InterfaceSize InterfaceSizer::modelSize() const {
    return {frame.plugin().getEditorWidth(), frame.plugin().getEditorHeight()};
}

void InterfaceSizer::setRootSize(InterfaceSize size) {
    frame.rootControl().setSize(static_cast<float>(size.width), static_cast<float>(size.height));
}

bool InterfaceSizer::backgroundFits() const {
    const gui::Bitmap* background = frame.ui().background();
    return background && wholeUnits(background->width(), background->height()) == rootSize();
}
