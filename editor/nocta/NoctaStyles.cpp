/*
 * Creates the button and knob styles that the editor's panels share, deriving image names from a
 * kind and a part. The style objects are created through the user interface and held here by
 * reference, which lets them serve the controls after NoctaInterface's constructor has dropped its
 * local NoctaStyles.
 */
#include "editor/nocta/NoctaStyles.h"

#include "gui/platform/UserInterface.h"

namespace {

struct HitArea {
    float marginDegrees;
    float outerRadius;
    float innerRadius;
};

// The values are margin, outer radius, inner radius. All are floats, so a swapped pair would still
// compile.
constexpr HitArea largeHitArea{30.0f, 42.0f, 19.0f};
constexpr HitArea normalHitArea{50.0f, 27.0f, 7.0f};
constexpr HitArea smallHitArea{30.0f, 20.0f, 9.0f};

gui::Knob::Style& makeKnobStyle(gui::UserInterface& ui, const std::string& kind, const HitArea& hitArea) {
    // The kind "Large" with the part "BackNormal" gives "KnobLargeBackNormal.png", so a new kind
    // needs all six images under matching names.
    const auto image = [&](const char* part) { return "Knob" + kind + part + ".png"; };
    auto& style = ui.create<gui::Knob::Style>();
    style.setImages(image("BackNormal"), image("OverlayNormal"), image("BackActive"), image("OverlayActive"),
                    image("OverlayRotate"), image("OverlayDown"));
    style.hitAngleMargin = hitArea.marginDegrees;
    style.outerRadius = hitArea.outerRadius;
    style.innerRadius = hitArea.innerRadius;
    return style;
}

} // namespace

// clang-format off
NoctaStyles::NoctaStyles(gui::UserInterface& ui)
    : genericButton(makeButtonStyle(ui, "Generic")),
      barButton(makeButtonStyle(ui, "Bar", {}, "ButtonBarOn.png")),
      enabledButton(makeButtonStyle(ui, "Enabled")),
      largeKnob(makeKnobStyle(ui, "Large", largeHitArea)),
      normalKnob(makeKnobStyle(ui, "Normal", normalHitArea)),
      smallKnob(makeKnobStyle(ui, "Small", smallHitArea)),
      outerKnob(makeKnobStyle(ui, "Outer", normalHitArea)),
      innerKnob(makeKnobStyle(ui, "Inner", smallHitArea)) {}
// clang-format on

gui::Button::Style& NoctaStyles::makeButtonStyle(gui::UserInterface& ui, const std::string& kind,
                                                 const std::string& offIcon, const std::string& onIcon) {
    const auto image = [&](const char* state) { return "Button" + kind + state + ".png"; };
    auto& style = ui.create<gui::Button::Style>();
    // The state images are built from the kind, such as "ButtonGenericDown.png", whereas the icons
    // arrive as complete file names.
    style.setImages(image("Normal"), image("Active"), image("Down"), offIcon, onIcon);
    style.labelColor = textColor;
    return style;
}
