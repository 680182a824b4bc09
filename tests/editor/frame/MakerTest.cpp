/*
 * Covers the product's dialogs and MIDI learning, in which a click selects a control and the next
 * controller moved is assigned to its parameter. The learning cases start from an empty map, open
 * the overlay with begin() and feed controllers in as model events. Results are read from the map,
 * and from the overlay's instruction and remove button. Dialogs and overlays go away later than
 * the click that closes them, so safe pointers tell when they are really gone.
 */
#include "core/resources/Resources.h"
#include "editor/frame/midi/MidiLearnSession.h"
#include "editor/maker/MidiLearnController.h"
#include "framework/midi/ControllerMapping.h"
#include "gui/widgets/Image.h"
#include "gui/widgets/ImageLabel.h"
#include "gui/widgets/Label.h"
#include "tests/editor/frame/EditorRig.h"

namespace {

using standIn::Window;

using Dialogs = GateEditorRig;

TEST_F(Dialogs, AboutBoxStaysCentredAndClosesAfterAClickOnAnyText) {
    choose(TopBarControl::help, {"About"});
    // The newest child of the root is the dialog. The pointer becomes null when the dialog is
    // destroyed.
    const gui::SafePointer about(dynamic_cast<GenericDialog*>(editor->rootControl().children().back()));
    ASSERT_TRUE(about);

    const auto& labels = about->background().children();
    const auto textAt = [&](int index) { return dynamic_cast<gui::Label&>(*labels[index]).line().text.get(); };
    EXPECT_EQ(textAt(0), "Orvendale Nocta");
    EXPECT_TRUE(textAt(1).starts_with("version 1."));
    EXPECT_EQ(labels[2]->position().x, labels[1]->frame.get().right + 6.0f);

    automate(plugin.expertMode, 1.0f);
    window->drainEvents();
    // Expert mode makes the editor 450 high, so the middle is at 225. Half a unit is allowed for
    // rounding to pixels.
    EXPECT_NEAR(Window::centerOf(about->background()).y, 225.0f, 0.5f);

    // Uses the window's click and not the rig's, which would drain at once. The dialog must
    // outlive the click that is being handled inside it.
    window->click(*labels[0]);
    EXPECT_TRUE(about);
    window->drainEvents();
    EXPECT_FALSE(about);
}

TEST_F(Dialogs, ButtonsStartAtTheContentOrigin) {
    GenericDialog dialog(*editor, editor->dialogStyle());
    EXPECT_EQ(dialog.addButton(100, "OK").frame.get(),
              gui::Rect::fromSize({124.0f, 129.0f}, 110.0f, editor->dialogButtonStyle().height));
}

// The list of children is copied before the attempt. The dialog fails halfway through its
// construction, and must take its parts out of the root again.
TEST_F(Dialogs, MissingPictureLeavesNothingBehind) {
    const auto before = editor->rootControl().children();
    editor->dialogStyle().imageName = "Missing.png";
    EXPECT_THROW(editor->showAboutDialog(), EResource);
    EXPECT_EQ(editor->rootControl().children(), before);
}

class MidiLearn : public GateEditorRig {
protected:
    // Starts with no assignments, since the plugin can load a map that was saved earlier.
    MidiLearn() { map.clearAll(); }

    // Waits for the overlay to be up, so that later clicks reach it.
    void begin() {
        click(TopBarControl::midiLearn);
        window->advance(300);
    }

    // Can be used only while the overlay exists.
    MidiLearnController& overlay() const { return dynamic_cast<MidiLearnController&>(*editor->midiLearn().overlay()); }
    std::string instruction() const { return overlay().instructionLabel().labelText().text; }

    void moveController(int controller) {
        plugin.postToListener(GenericPlugin::ListenerEvent::midiReceived, controller);
        window->advance(100);
    }

    ControllerMapping& map = plugin.getControllerMap();
    // Belongs to the editor that the rig opened first, so these tests must not call open() again.
    gui::Knob& knob = editor->addKnob(plugin.threshold);
    const int threshold = plugin.threshold.getIndex();
};

// While learning, a click selects the knob and the host hears of no edit. The event with no
// controller must leave the assignment alone. Clearing the map and loading it again proves that
// learning has saved it.
TEST_F(MidiLearn, SelectedControlTakesTheNextControllerAndTheMapIsSaved) {
    begin();
    EXPECT_EQ(instruction(), "Click a control to activate it for MIDI Learn mode");

    window->click(knob);
    EXPECT_EQ(host.take(), Texts{});
    EXPECT_EQ(instruction(), "Move a MIDI control to associate it to: Threshold");
    EXPECT_FALSE(overlay().removeButton().visible);

    moveController(7);
    moveController(ControllerMapping::none);
    EXPECT_EQ(map.getEntry(7), threshold);
    EXPECT_TRUE(overlay().removeButton().visible);

    map.clearAll();
    ASSERT_TRUE(plugin.loadControllerMap());
    EXPECT_EQ(map.getEntry(7), threshold);

    window->click(overlay().removeButton());
    EXPECT_EQ(map.getEntry(7), ControllerMapping::none);
    EXPECT_FALSE(overlay().removeButton().visible);
}

TEST_F(MidiLearn, NothingIsLearntAfterDeselectingOrClosing) {
    auto& light = editor->placer().add<gui::Light>(0, 250, editor->lightStyle());
    editor->setMidiActivityLight(light);

    begin();
    window->click(knob);
    // An empty spot, which clears the selection.
    window->click(gui::Point{500.0f, 200.0f});
    moveController(1);

    window->click(knob);
    const gui::SafePointer closing(&overlay());
    window->click(overlay().closeButton());
    // The button comes up at once, while the overlay still needs time to fade.
    EXPECT_FALSE(editor->button(TopBarControl::midiLearn).down);
    window->click(knob); // while the overlay fades
    window->advance(500);
    EXPECT_FALSE(closing);
    EXPECT_FALSE(light.on);

    moveController(2);
    EXPECT_TRUE(light.on);
    EXPECT_EQ(map.findController(threshold), ControllerMapping::none);
}

// Pixels are compared with those taken before the assignment, with the overlay already up. The
// corner knob is probed 8 up and to the left, because its marker must turn inward to stay in the
// window. The other knob has no assignment and must look the same.
TEST_F(MidiLearn, MarkersShowOnAssignedControlsAndTurnAwayFromTheEdges) {
    const gui::Knob& cornerKnob = editor->addKnob(plugin.hold, 580, 281);
    begin();
    const gui::Point inward{8.0f, 8.0f};
    const auto colours = [&] {
        return std::array{window->pixelAt(Window::centerOf(knob) + inward),
                          window->pixelAt(Window::centerOf(cornerKnob) - inward)};
    };
    const auto bare = colours();

    map.assign(9, plugin.hold.getIndex());
    window->drainEvents();
    EXPECT_EQ(colours()[0], bare[0]);
    EXPECT_NE(colours()[1], bare[1]);

    window->click(cornerKnob);
    const gui::Rect remove = overlay().removeButton().boundsInRoot();
    EXPECT_LT(remove.right, Window::centerOf(cornerKnob).x);
    EXPECT_LT(remove.bottom, Window::centerOf(cornerKnob).y);
}

// The popup opens and closes as usual during learning, and the knob inside it can be selected. The
// remove button belongs to that knob, so it can be hit only while the panel is open. Leaving with
// the panel open closes it, as it was closed at the start.
TEST_F(MidiLearn, RegisteredButtonsStayUsableAndPopupsReturnToHowTheyWere) {
    const gui::PopupButton& popup = editor->addPopup(plugin.inputLevel);
    map.assign(3, plugin.inputLevel.getIndex());
    const auto togglePopup = [&] {
        window->click(popup);
        window->advance(600);
    };

    begin();
    togglePopup();
    window->click(*popup.currentTarget());
    EXPECT_TRUE(instruction().ends_with("Input Level"));
    const gui::Button& remove = overlay().removeButton();
    EXPECT_TRUE(remove.containsPoint(remove.localBounds().center()));

    togglePopup();
    EXPECT_FALSE(remove.containsPoint(remove.localBounds().center()));

    togglePopup();
    click(TopBarControl::midiLearn);
    EXPECT_FALSE(editor->midiLearnMode);
    EXPECT_FALSE(popup.down);
}

// The close button ends 7 before the right edge of 620. The knob is selected as Threshold and then
// bound to another parameter, so the controller must go to the new one.
TEST_F(MidiLearn, PanelSpansTheWindowAndTheSelectionFollowsARebinding) {
    begin();
    EXPECT_EQ(overlay().instructionLabel().width(), 620.0f);
    EXPECT_EQ(overlay().closeButton().boundsInRoot().right, 613.0f);

    window->click(knob);
    editor->bindControl(plugin.knee, &knob);
    window->drainEvents();
    moveController(4);
    EXPECT_EQ(map.getEntry(4), plugin.knee.getIndex());
}

// The first rebinding finds the queue full and its event is lost. That must not keep the second
// from being announced, so after the drain the controller goes to the range parameter.
TEST_F(MidiLearn, TheSelectionFollowsARebindingOnceTheFullQueueHasRoomAgain) {
    begin();
    window->click(knob);
    // Events that nobody acts on, until the queue takes no more.
    const auto hub = editor->ui().eventHub();
    while (hub->post(static_cast<int>(EditorEvent::openWebAddress), 0, gui::EventQueue::uiThread)) {
    }
    editor->bindControl(plugin.knee, &knob);
    window->drainEvents();

    editor->bindControl(plugin.range, &knob);
    window->drainEvents();
    moveController(4);
    EXPECT_EQ(map.getEntry(4), plugin.range.getIndex());
}

} // namespace
