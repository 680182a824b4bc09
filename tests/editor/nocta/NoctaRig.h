#pragma once

#include "core/streams/BinaryDataReader.h"
#include "core/streams/BinaryDataWriter.h"
#include "editor/nocta/NoctaInterface.h"
#include "framework/model/Adapter.h"
#include "framework/model/UndoHistory.h"
#include "gui/widgets/MultiLabel.h"
#include "tests/editor/frame/EditorRig.h"
#include "tests/product/GateRig.h"

#include <sstream>

/// The first control of that type in the tree, or null.
template <typename T>
T* findControl(gui::Control& top) {
    // A parent is tried before its children and each branch to its end, hidden controls included.
    if (auto* match = dynamic_cast<T*>(&top))
        return match;
    for (gui::Control* child : top.children())
        if (T* match = findControl<T>(*child))
            return match;
    return nullptr;
}

/// Whether a visible label or button in the tree has that text.
inline bool showsText(const gui::Control& top, const std::string& text) {
    const auto* label = dynamic_cast<const gui::MultiLabel*>(&top);
    const auto* button = dynamic_cast<const gui::Button*>(&top);
    // A hidden control ends the search below it, so a visible label inside a hidden panel does not
    // count.
    return top.visible &&
           ((label && label->line().text.get() == text) || (button && button->labelPart().text.get() == text) ||
            std::ranges::any_of(top.children(), [&](const gui::Control* child) { return showsText(*child, text); }));
}

/// The gate's editor, open on a model whose display data come from a real processor.
class NoctaRig : public testing::Test, private GenericPlugin::Adapter {
protected:
    static constexpr int frameMs = 33;

    NoctaRig() {
        plugin.getSharedSettings().showWelcomeHint = false;
        plugin.setSampleRate(audio.rate);
        plugin.setAdapter(this);
        open();
    }

    ~NoctaRig() override {
        // The editor closes while the adapter is still set. The adapter is then taken away, so the
        // plugin cannot call into a rig that is being destroyed.
        editor.reset();
        plugin.setAdapter(nullptr);
    }

    void open(float scale = 1.0f) {
        editor.reset();
        // Rounds to whole pixels and back: 321 at scale 1.5 is 481.5, becomes 482 and gives
        // 321.33.
        const auto logical = [scale](int size) { return std::round(static_cast<float>(size) * scale) / scale; };
        auto made = std::make_unique<standIn::Window>(logical(plugin.getEditorWidth()),
                                                      logical(plugin.getEditorHeight()), scale);
        // Taken before the window moves into the editor; the pointer is good only until that
        // editor is reset.
        window = made.get();
        editor = std::make_unique<NoctaInterface>(std::move(made), plugin, &host);
    }

    /// As the host's automation.
    void set(AbstractPluginParameter& parameter, std::string_view text) {
        setByText(parameter, text);
        window->drainEvents();
    }

    void turnOn(AbstractPluginParameter& parameter, bool on = true) {
        parameter.setValue(on ? 1.0f : 0.0f, ChangeFlags::fromHost);
        window->drainEvents();
    }

    void setChannelCount(int count) {
        plugin.setChannelCount(count);
        window->drainEvents();
    }

    /// A steady level through the processor, frame by frame.
    void play(double db, int frames) {
        for (int frame = 0; frame < frames; ++frame) {
            // Rendered before the clock moves, so that the frame's data are there when the
            // window's timers run.
            audio.render(audio.steady(db, frameMs * 0.001));
            window->advance(frameMs);
        }
    }

    // The type must be in the tree, since a null result would be dereferenced.
    template <typename T>
    T& find() const {
        return *findControl<T>(window->rootControl());
    }

    bool shows(const std::string& text) const { return showsText(window->rootControl(), text); }
    bool needsRepaint() const { return !window->rootControl().dirtyRect().isEmpty(); }
    int undoSteps() const { return plugin.getUndoHistory().getUndoCount(); }

    std::string parameterAt(gui::Point point) const {
        const int index = editor->findParameterAt(point);
        return index == NoctaInterface::noParameter ? std::string() : host.nameOf(index);
    }

    // The order matters: the editor is declared after the plugin and the host it uses, and so is
    // destroyed before them.
    GateRig audio;
    NoctaPlugin plugin{2};
    RecordingHost host{plugin};
    std::unique_ptr<NoctaInterface> editor;
    standIn::Window* window = nullptr;

private:
    void controllerMapChanged() override {}
    void latencyChanged() override {}
    void sendMidiMessage(const MidiEvent& /*message*/) override {}
    void parameterChanged(int /*index*/, bool /*presetLoaded*/) override {}
    void presetNameChanged() override {}

    void exchangeRealTimeData() override {
        // One stream serves both ends, as it keeps separate positions for writing and reading.
        std::stringstream bytes;
        BinaryDataWriter writer(bytes);
        BinaryDataReader reader(bytes);
        audio.gate.writeDisplayData(writer);
        plugin.handleProcessorData(reader);
    }
};
