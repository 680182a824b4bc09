#pragma once

#include "editor/frame/parameters/ParameterValueDisplay.h"

/// Owns the editor's value display: brings it up for controls, writes its lines, places it, and sends what is typed.
///
/// A control with rules of its own is its own `ParameterValueDisplay::Listener`, and passes the rest on to this one.
class ValueDisplayPresenter final : public ParameterValueDisplay::Listener {
public:
    explicit ValueDisplayPresenter(GenericPluginInterface& frame);

    ParameterValueDisplay& display() { return display_; }

    /// Hovering over the control shows its value, and a double click opens that for typing.
    void registerValueControl(gui::ValueControl& control);
    void showValueDisplay(gui::ValueControl& control);
    void editValueOf(gui::ValueControl& control);

    void refreshValueTexts();
    /// Centres the display below the anchor, or above it where there is no room, and inside the window.
    void placeValueDisplay(const gui::Rect& anchor);
    /// In root coordinates.
    static gui::Rect anchorRectFor(const gui::Control& control, const gui::Control* popup = nullptr);

    void setItemValue(ParameterValueDisplay& source, int item, float value) override;
    bool isItemEditable(const ParameterValueDisplay& source, int item) const override;
    /// The result lies in the parameter's range.
    std::optional<float> parseItemText(const ParameterValueDisplay& source, int item,
                                       const std::string& text) const override;
    void itemsChanged(ParameterValueDisplay& source) override;

private:
    void controlEntered(void* sender);
    void controlDoubleClicked(void* sender);

    GenericPluginInterface& frame;
    ParameterValueDisplay display_;
};
