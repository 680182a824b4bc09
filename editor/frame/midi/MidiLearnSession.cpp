/*
 * Runs one stretch of MIDI learn. begin puts up the overlay and holds the pop-ups,
 * setLearnParameter notes a parameter, controllerMoved assigns the controller to it, and end
 * releases the pop-ups and closes the overlay. Overlay and pop-ups are kept by safe pointers,
 * because they can go away before the session does.
 */
#include "editor/frame/midi/MidiLearnSession.h"

#include "editor/frame/GenericPluginInterface.h"
#include "editor/frame/topbar/TopBar.h"
#include "framework/midi/ControllerMapping.h"
#include "gui/platform/EventHub.h"
#include "gui/platform/UserInterface.h"
#include "gui/widgets/PopupButton.h"

#include <utility>

namespace {

constexpr int noParameter = GenericPluginInterface::noParameter;

} // namespace

MidiLearnSession::MidiLearnSession(GenericPluginInterface& frame) : frame(frame), learnParameter_(noParameter) {}

void MidiLearnSession::begin() {
    frame.hideHelpHint();
    auto created = frame.createMidiLearnController();
    if (!created)
        return;
    overlay_ = &frame.ui().adopt(std::move(created));
    // Searches only the controls that the overlay has by now, so the top-bar buttons added below
    // are not held.
    holdPopups();

    for (const auto role : {TopBarControl::midiLearn, TopBarControl::midiMenu})
        if (gui::Button* button = frame.topBar().control(role))
            overlay_->addControl(*button);
    frame.setUpMidiLearnController(*overlay_);
    overlay_->show();
}

// The user opens pop-up panels to reach their knobs. The hold puts each back as it was when the mode ends.
void MidiLearnSession::holdPopups() {
    for (int index = 0; index < overlay_->controlCount(); ++index) {
        if (auto* popup = dynamic_cast<gui::PopupButton*>(overlay_->registeredControl(index))) {
            popup->hold();
            heldPopups.emplace_back(popup);
        }
    }
}

void MidiLearnSession::end() {
    learnParameter_ = noParameter;
    for (const auto& popup : std::exchange(heldPopups, {}))
        if (popup)
            popup->releaseHold();

    if (gui::Button* button = frame.topBar().control(TopBarControl::midiLearn))
        button->down = false;
    // From here on overlay() is null, even while the old overlay fades, so help hints can show
    // again.
    if (const auto closing = std::exchange(overlay_, {})) {
        closing->enabled = false; // It takes no clicks while it fades.
        closing->close();
    }
}

void MidiLearnSession::setLearnParameter(int index) {
    if (frame.midiLearnMode)
        learnParameter_ = index;
}

void MidiLearnSession::controllerMoved(int controller) {
    // The parameter stays selected afterwards, so another controller that moves next is assigned
    // to it too.
    if (learnParameter_ != noParameter && controller != ControllerMapping::none)
        frame.plugin().getControllerMap().assign(controller, learnParameter_);
}

void MidiLearnSession::requestRefresh() {
    // A refresh that a full queue dropped is not waited for: the next request posts again.
    if (overlay_ && !std::exchange(refreshPending, true))
        refreshPending = frame.ui().eventHub()->post(static_cast<int>(EditorEvent::refreshLearnOverlay), 0,
                                                     gui::EventQueue::uiThread);
}

void MidiLearnSession::refreshOverlay() {
    if (overlay_)
        overlay_->refreshSelection();
    // Cleared even without an overlay, since a flag left set would block requests in the next
    // session.
    refreshPending = false;
}
