/*
 * Draws a two-state label in two pieces, so that the active letter can be brighter than the other.
 * A change of `state` repaints the button, and the pieces are set up afresh at each paint.
 */
#include "editor/frame/topbar/ABButton.h"

#include "gui/platform/UserInterface.h"

#include <string_view>

namespace {

constexpr std::string_view labelText = "A/B";
constexpr int inactiveOpacity = 90;

} // namespace

ABButton::ABButton(gui::UserInterface& userInterface, Style& sharedStyle)
    : Button(userInterface, sharedStyle), halves{userInterface.createText(), userInterface.createText()} {
    labelPart().text = std::string(labelText);
}

void ABButton::propertyChanged(AbstractProperty& property) {
    if (&property == &state)
        invalidate();
    else
        Button::propertyChanged(property);
}

void ABButton::paintLabel(gui::Canvas& canvas, gui::Point origin) {
    if (!enabled) {
        Button::paintLabel(canvas, origin);
        return;
    }

    // The slash goes with the active letter.
    const std::size_t active = state == 0 ? 0 : 1;
    // State 0 splits at 2, into "A/" and "B"; state 1 splits at 1, into "A" and "/B". Any state
    // but 0 counts as B.
    const std::size_t split = 2 - active;
    const std::array texts{labelText.substr(0, split), labelText.substr(split)};

    for (std::size_t index = 0; index < halves.size(); ++index) {
        gui::Text& half = *halves[index];
        half.text = std::string(texts[index]);
        half.bold = labelPart().bold.get();
        half.color = labelPart().color.get().faded(index == active ? gui::fullOpacity : inactiveOpacity);
        canvas.drawText(half, origin, shownLabelOpacity());
        // The width depends on the text and weight set above.
        origin.x += half.width();
    }
}
