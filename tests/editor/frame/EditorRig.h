#pragma once

#include "editor/frame/InterfaceListener.h"
#include "editor/frame/midi/AbstractMidiLearnController.h"
#include "editor/frame/topbar/ABButton.h"
#include "editor/frame/topbar/TopBar.h"
#include "editor/maker/OrvendalePluginInterface.h"
#include "framework/model/SharedSettings.h"
#include "gui/widgets/PopupButton.h"
#include "product/NoctaPlugin.h"
#include "tests/support/gui/ScopedImage.h"
#include "tests/support/gui/StandInWindow.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>

using Texts = std::vector<std::string>;

/// Sets the model as a host would, and writes down what it is asked.
struct RecordingHost final : GenericPluginInterface::InterfaceListener {
    explicit RecordingHost(GenericPlugin& model) : model(model) {}

    void beginEdit(int index) override { note("begin " + nameOf(index)); }
    void endEdit(int index) override { note("end " + nameOf(index)); }

    // The model is set before the note is taken, so afterCall already finds the new value.
    void performEdit(int index, float value) override {
        model.getParameter(index).setValue(value, ChangeFlags::fromHost);
        note("set " + nameOf(index));
    }

    void showHostContextMenu(int index, gui::Point point) override {
        menuPoint = point;
        note("menu " + nameOf(index));
    }

    int requestHost(HostRequest /*request*/) override {
        note("options");
        return 1;
    }

    // The request is noted even when it is refused.
    bool requestResize(int width, int height) override {
        note("resize " + std::to_string(width) + " " + std::to_string(height));
        return resizes;
    }

    std::string nameOf(int index) const { return model.getParameter(index).getBaseName(); }

    // The call is stored before afterCall runs, so the callback can read it with calls.back(). The
    // callback may close the editor, which is why nothing follows it here.
    void note(std::string call) {
        calls.push_back(std::move(call));
        if (afterCall)
            afterCall();
    }

    /// Each call is returned once.
    Texts take() { return std::exchange(calls, {}); }

    GenericPlugin& model;
    Texts calls;
    gui::Point menuPoint;
    bool resizes = true;
    // Runs inside each noted call, while the editor that made the call is still waiting for it to
    // return.
    std::function<void()> afterCall;
};

/// A top bar, and whatever else a test puts on it.
class TestEditor final : public OrvendalePluginInterface {
public:
    TestEditor(std::unique_ptr<gui::UserInterface> window, GenericPlugin& model, InterfaceListener* listener)
        : OrvendalePluginInterface(std::move(window), model, listener) {
        barStyle.setImages("ButtonBarNormal.png", "ButtonBarActive.png", "ButtonBarDown.png");
        knobStyle.setImages("KnobNormalBackNormal.png", "KnobNormalOverlayNormal.png", "KnobNormalBackActive.png",
                            "KnobNormalOverlayActive.png", "KnobNormalOverlayRotate.png", "KnobNormalOverlayDown.png");

        using enum TopBarControl;
        // The increment comes before the use: the eight buttons stand at x = 30, 60 and so on up
        // to 240.
        int x = 0;
        for (const auto role : {undo, redo, copy, previousPreset, presets, nextPreset, help, hostOptions})
            registerTopBarControl(role, placer().addButton(x += 30, 9, 30, barStyle));
        registerTopBarControl(compare, placer().addABButton(barStyle));
        registerTopBarControl(midiLearn, placer().addButton(10, 270, 70, barStyle));
        registerTopBarControl(midiMenu, placer().addButton(80, 270, 20, barStyle));
        button(midiLearn).toggles = true;

        // Has to come before finishConstruction(), whose first refresh already depends on
        // refreshAllAtOnce.
        setFeatures({.enableMidiItem = true, .refreshAllAtOnce = true});
        finishConstruction();
    }

    using OrvendalePluginInterface::setFeatures;
    using OrvendalePluginInterface::setMidiActivityLight;

    // There is no check for null, so the role must have been registered.
    gui::Button& button(TopBarControl role) const { return *topBar().control(role); }

    gui::Knob& addKnob(AbstractPluginParameter& parameter, int x = 200, int y = 100) {
        gui::Knob& knob = placer().addKnob(x, y, knobStyle);
        bindControl(parameter, &knob);
        return knob;
    }

    /// A button with a panel above it, which holds the parameter's knob.
    gui::PopupButton& addPopup(AbstractPluginParameter& parameter) {
        popupButton = &placer().addAnimated<gui::PopupButton>(400, 270, barStyle);
        // As wide as the panel. The panel ends at y = 180 + 80 = 260, ten above the button.
        popupButton->setSize(80.0f, popupButton->height());
        registerValueControl(*popupButton);

        gui::Control& panel = placer().addPanel(400, 180, 80, 80);
        // The knob becomes a child of the panel but is still placed in editor coordinates: 405,
        // 185 is 5, 5 inside the panel.
        placer().enterGroup(panel);
        popupButton->setHotArea(0, &addKnob(parameter, 405, 185));
        // Without this, controls added later would land in the panel too.
        placer().returnToRoot();
        popupButton->setPopup(&panel);
        return *popupButton;
    }

    // The popup is handed over when the overlay is made, so addPopup() must be called before
    // learning starts.
    std::unique_ptr<AbstractMidiLearnController> createMidiLearnController() override {
        auto overlay = OrvendalePluginInterface::createMidiLearnController();
        if (popupButton)
            overlay->addControl(*popupButton);
        return overlay;
    }

    // The base class goes first, so the controls are up to date when the size is asked for. The
    // index can also be GenericPlugin::allParameters.
    void parametersChanged(int index) override {
        OrvendalePluginInterface::parametersChanged(index);
        refreshed.push_back(index);
        resizeInterface();
    }

    // A member initialiser may call ui(), because the base class has taken the window by then.
    gui::Button::Style& barStyle = ui().create<gui::Button::Style>();
    gui::Knob::Style& knobStyle = ui().create<gui::Knob::Style>();
    gui::PopupButton* popupButton = nullptr;
    std::vector<int> refreshed;
};

/// An open editor over a model that is made from `argument`.
template <typename Plugin, auto argument>
class EditorRig : public testing::Test {
protected:
    // The hint is switched off before the first open(), or it would cover the hover hints. As the
    // editor opens here, derived fixtures can add controls in their member initialisers.
    EditorRig() {
        plugin.getSharedSettings().showWelcomeHint = false;
        open();
    }

    // Replaces the current editor. References to its controls and the old window pointer end here.
    // If construction throws, no editor is left.
    void open(float scale = 1.0f) {
        close();
        editor = std::make_unique<TestEditor>(makeWindow(scale), plugin, &host);
        window = &dynamic_cast<standIn::Window&>(editor->ui());
    }

    /// As large as a real window, which has whole pixels.
    std::unique_ptr<standIn::Window> makeWindow(float scale = 1.0f) const {
        // At scale 1.5 a height of 321 gives 481.5 pixels, which rounds to 482 and so to 321.33
        // logical units.
        const auto logical = [scale](int size) { return std::round(static_cast<float>(size) * scale) / scale; };
        return std::make_unique<standIn::Window>(logical(plugin.getEditorWidth()), logical(plugin.getEditorHeight()),
                                                 scale);
    }

    // May be called again when nothing is open.
    void close() {
        if (editor)
            editor->shutDown();
        editor.reset();
    }

    /// Clicks, and lets the posted events arrive unless that closed the editor.
    void click(TopBarControl role) {
        window->click(editor->button(role));
        if (editor)
            window->drainEvents();
    }

    // The choice is laid ready first, because the menu asks for it during the click.
    void choose(TopBarControl menuButton, Texts titles) {
        window->user.menuChoice = std::move(titles);
        click(menuButton);
    }

    const gui::Menu& openMenu(TopBarControl menuButton) {
        choose(menuButton, {});
        return *window->shown.menu;
    }

    /// A whole gesture, without the pointer.
    static void turn(gui::ValueControl& control, int steps) {
        control.changeValue(gui::ChangePhase::begin);
        control.changeValue(gui::ChangePhase::move, steps);
        control.changeValue(gui::ChangePhase::end);
    }

    // Takes 0 to 1 and converts it to the parameter's own range. The controls follow only once
    // events are drained.
    static void automate(AbstractPluginParameter& parameter, float normalized) {
        parameter.setValue(parameter.denormalize(normalized), ChangeFlags::fromHost);
    }

    static float normalized(const AbstractPluginParameter& parameter) {
        return parameter.normalize(parameter.getValue());
    }

    static std::string textOf(const AbstractPluginParameter& parameter) {
        return parameter.valueToString(parameter.getValue());
    }

    /// Decoding the real one would take most of each test's time.
    standIn::ScopedImage background{"Background_2x.png", 64, 64, gui::Color{20, 20, 40, 255}};
    // Stands before the host and the editor, which refer to it, so it is destroyed after them.
    Plugin plugin{argument};
    RecordingHost host{plugin};
    std::unique_ptr<TestEditor> editor;
    // Belongs to the editor, and is valid only as long as that is open.
    standIn::Window* window = nullptr;
};

using GateEditorRig = EditorRig<NoctaPlugin, 2>;
