#pragma once

#include "editor/frame/GenericPluginInterface.h"
#include "gui/widgets/Image.h"
#include "product/NoctaPlugin.h"

#include <string>

/// A region of the gate's editor. Its constructor builds controls, which the window owns.
///
/// Coordinates count from the window's top left corner. The scales and captions are painted into the backgrounds, so
/// whatever moves here must move in resources/images/layout.py too.
class Panel {
public:
    Panel(const Panel&) = delete;
    Panel& operator=(const Panel&) = delete;

protected:
    // Channel counts.
    static constexpr int mono = 1;
    static constexpr int stereo = 2;

    Panel(GenericPluginInterface& owner, NoctaPlugin& plugin) : editor(owner), model(plugin), placer(owner) {}
    ~Panel() = default;

    gui::Image& addImage(int x, int y, const std::string& fileName) {
        auto& image = placer.add<gui::Image>(x, y);
        image.imageBitmap().loadResource(fileName);
        return image;
    }

    gui::Knob& addBoundKnob(int x, int y, gui::Knob::Style& style, AbstractPluginParameter& parameter) {
        gui::Knob& knob = placer.addKnob(x, y, style);
        editor.bindControl(parameter, &knob);
        return knob;
    }

    /// With the group modifier held, dragging one moves the other the opposite way.
    static void linkOpposite(gui::ValueControl& first, gui::ValueControl& second) {
        gui::ValueControl::linkControls(first, second).opposite = true;
    }

    GenericPluginInterface& editor;
    NoctaPlugin& model;
    ControlPlacer placer;
};

/// Whether the index that `parametersChanged` was given covers any of these.
template <typename... Parameters>
bool concerns(int changedIndex, const Parameters&... parameters) {
    return changedIndex == GenericPlugin::allParameters || ((changedIndex == parameters.getIndex()) || ...);
}
