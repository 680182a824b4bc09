/*
 * Fills, shows and hides the frame's one help window, and keeps hover hints apart from messages
 * that wait for a click. The flag `helpEnabled` and the window's hit threshold carry that state:
 * prepareHelpHint switches both for a waiting message, and hideHelpHint switches them back. The
 * methods that touch the window look it up each time and return if there is none.
 */
#include "editor/frame/HelpHints.h"

#include "core/version/VersionInfo.h"
#include "editor/frame/GenericPluginInterface.h"
#include "editor/frame/midi/MidiLearnSession.h"
#include "framework/model/SharedSettings.h"
#include "gui/controls/RootControl.h"
#include "gui/widgets/ImageLabel.h"

namespace {

// Hit thresholds.
constexpr int takesClicks = 240;
constexpr int letsClicksThrough = gui::fullOpacity;

std::string welcomeText(const VersionInfo& product) {
    return "Welcome to " + product.getFullName() +
           "! This help hint window gives you hints and tips when you move the mouse cursor over a control. "
           "It pops up after one second.\n\n"
           "If you want to learn more, open the user manual by clicking Help Topics on the Help menu.\n\n"
           "Tip: You can disable help hints by unchecking Show Interactive Help Hints on the Help menu.";
}

} // namespace

void HelpHints::showHelpText(const std::string& text, Options options) {
    gui::ImageLabel* window = frame.getHelpHintWindow();
    if (!window)
        return;

    const bool wanted = options.evenIfHintsAreOff || frame.plugin().getSharedSettings().showInteractiveHelp;
    window->labelText().text = text;
    window->visible = wanted && !text.empty() && !frame.midiLearn().overlay();
    if (!window->visible) {
        // This call may have hidden a waiting message. Hover hints are let in again, or the
        // `helpEnabled = false` from prepareHelpHint would outlast the message.
        frame.ui().helpEnabled = true;
        return;
    }
    if (options.untilClicked) {
        // A hover hint on its way would replace the message before anyone could read it.
        frame.ui().dropHelpText();
        prepareHelpHint();
    }
    frame.rootControl().bringToFront(*window);
}

void HelpHints::prepareHelpHint() {
    gui::ImageLabel* window = frame.getHelpHintWindow();
    if (!window)
        return;
    window->hitThreshold = takesClicks;
    window->clickedEvent.setPrimaryHandler(&frame, &GenericPluginInterface::hideHelpHint);
    frame.ui().helpEnabled = false;
}

// Reverses prepareHelpHint, so that the next hover hint does not inherit the message's click
// handler and hit threshold.
void HelpHints::hideHelpHint() {
    gui::ImageLabel* window = frame.getHelpHintWindow();
    if (!window)
        return;
    window->clickedEvent.setPrimaryHandler(nullptr);
    window->hitThreshold = letsClicksThrough;
    window->visible = false;
    frame.ui().helpEnabled = true;
    frame.ui().setHelpText({});
}

void HelpHints::showWelcomeHint() {
    auto& settings = frame.plugin().getSharedSettings();
    if (!settings.showWelcomeHint)
        return;
    // Cleared before the text is handed over, so that a further call already returns above.
    settings.showWelcomeHint = false;
    frame.ui().setHelpText(welcomeText(frame.plugin().getVersionInfo()));
    prepareHelpHint();
}
