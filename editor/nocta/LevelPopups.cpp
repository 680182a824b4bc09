/*
 * Builds one panel of knobs each for the input and the output level, and attaches it to a button
 * that the bottom bar already owns. Construction settles a panel's horizontal place, while its
 * height above the bar is set by `updateLayout`, which has to run again whenever the bar moves.
 * Parameter changes flow back into the button captions. The remaining methods serve lookups by
 * position and the MIDI learn overlay, which needs the panels and knobs in a particular drawing
 * order.
 */
#include "editor/nocta/LevelPopups.h"

#include "core/text/NumberText.h"
#include "editor/frame/NumChannelsDelegate.h"
#include "editor/nocta/BottomBar.h"
#include "editor/nocta/NoctaStyles.h"
#include "gui/controls/Overlay.h"
#include "gui/widgets/PopupButton.h"

#include <algorithm>

namespace {

/// From a panel's top left corner to its knob's, on both axes.
constexpr int knobInset = 12;
/// How far a panel reaches to the left of its button, and down into the bar.
constexpr float leftOverhang = 3.0f;
constexpr float barOverlap = 11.0f;
/// Its shadow lets the pointer through.
constexpr int panelHitThreshold = 128;

// Moves one control to the end of the drawing order and keeps the others in sequence: with order
// 2, 0, 1, 3, raising control 0 gives 2, 1, 3, 0.
void drawLast(gui::Overlay& overlay, const gui::Control& control) {
    // For a control the overlay does not hold, the count stands in as an index. It is one past the
    // last valid index, so the search finds nothing and the order stays as it is.
    const auto entry = std::ranges::find(overlay.order, overlay.indexOf(control).value_or(overlay.controlCount()));
    if (entry != overlay.order.end())
        std::rotate(entry, entry + 1, overlay.order.end());
}

} // namespace

// The braces build the input popup before the output popup. The links have to wait for the body,
// because each one pairs knobs from both.
LevelPopups::LevelPopups(GenericPluginInterface& owner, NoctaPlugin& plugin, const NoctaStyles& styles,
                         const BottomBar& bar)
    : Panel(owner, plugin),
      bottomBar(bar), popups{buildPopup("In: ", model.inputLevel, model.inputPan, bar.inputButton(), styles),
                             buildPopup("Out: ", model.outputLevel, model.outputPan, bar.outputButton(), styles)} {
    const auto& [input, output] = popups;
    linkOpposite(input.panKnob, output.panKnob);
    linkOpposite(input.stereoLevelKnob, output.stereoLevelKnob);
    linkOpposite(input.monoLevelKnob, output.monoLevelKnob);
}

LevelPopups::Popup LevelPopups::buildPopup(const char* caption, FloatPluginParameter& level, FloatPluginParameter& pan,
                                           gui::PopupButton& button, const NoctaStyles& styles) {
    // Two knobs stand for the same level, one per channel count, so the knob is not bound here.
    // Its delegate receives the knob, the parameter and the button together.
    const auto addLevelKnob = [&](int numChannels, int inset, gui::Knob::Style& style) -> gui::Knob& {
        gui::Knob& knob = placer.addKnob(inset, inset, style);
        editor.addNumChannelsDelegate(
            std::make_unique<NumChannelsPopupControlDelegate>(numChannels, knob, level, button));
        return knob;
    };

    // The panel is filled at the window's corner, and moved into place afterwards.
    gui::Image& panel = addImage(0, 0, "BottomKnobBackground.png");
    panel.hitThreshold = panelHitThreshold;
    placer.enterGroup(panel);
    gui::Knob& panKnob = addBoundKnob(knobInset, knobInset, styles.outerKnob, pan);
    editor.addNumChannelsDelegate(std::make_unique<NumChannelsControlDelegate>(stereo, panKnob));
    // In stereo the level knob is offset to sit within the pan knob's ring; in mono it takes the
    // pan knob's place at the plain inset.
    gui::Knob& stereoKnob = addLevelKnob(stereo, knobInset + NoctaStyles::innerKnobOffset, styles.innerKnob);
    gui::Knob& monoKnob = addLevelKnob(mono, knobInset, styles.normalKnob);
    placer.returnToRoot();

    button.setPopup(&panel);
    panel.setX(button.position().x - leftOverhang);
    return {caption, level, button, panel, panKnob, stereoKnob, monoKnob};
}

void LevelPopups::parametersChanged(int index) {
    for (const Popup& popup : popups)
        if (concerns(index, popup.level))
            popup.button.labelPart().text = popup.caption + formatDecibelsWhole(popup.level.getPlainValue()) + " dB";
}

// With the bar's top at 400 and a panel 100 high, y becomes 400 + 11 - 100 = 311, so the panel's
// lower edge lies at 411, 11 into the bar.
void LevelPopups::updateLayout() {
    for (const Popup& popup : popups)
        popup.panel.setY(bottomBar.top() + barOverlap - popup.panel.height());
}

// Subtracting the button's root position makes the point local: for a button at (100, 400), (110,
// 405) becomes (10, 5). An empty result sends NoctaInterface on to its general lookup.
std::optional<int> LevelPopups::findParameterAt(gui::Point point) const {
    for (const Popup& popup : popups)
        if (popup.button.localBounds().contains(point - popup.button.positionInRoot()))
            return popup.level.getIndex();
    return std::nullopt;
}

void LevelPopups::addButtonsTo(gui::Overlay& overlay) const {
    for (const Popup& popup : popups)
        overlay.addControl(popup.button);
}

void LevelPopups::addPanelsTo(gui::Overlay& overlay) const {
    for (const Popup& popup : popups)
        overlay.addControl(popup.panel);
    // The knobs were registered first, as learnable controls, and the panels would hide them.
    for (const Popup& popup : popups)
        for (const gui::Knob* knob : {&popup.panKnob, &popup.stereoLevelKnob, &popup.monoLevelKnob})
            drawLast(overlay, *knob);
}
