/*
 * Shows the control that belongs to the current channel count and hands it the parameter.
 * numChannelsChanged sets the visibility and then calls activate, which the subclasses extend with
 * binding and with a pop-up's hot area. A control that doesn't match is only hidden here, and
 * loses the parameter when the matching one is bound.
 */
#include "editor/frame/NumChannelsDelegate.h"

#include "gui/widgets/PopupButton.h"

void NumChannelsControlDelegate::numChannelsChanged(int count) {
    const bool matches = count == numChannels;
    shown.visible = matches;
    // Stays last, because binding may close the editor. With delegates for 1 and 2 channels, a
    // count of 2 activates only the second.
    if (matches)
        activate();
}

NumChannelsParameterControlDelegate::NumChannelsParameterControlDelegate(int count, gui::ValueControl& control,
                                                                         AbstractPluginParameter& parameter)
    : NumChannelsControlDelegate(count, control), bound(control), parameter(parameter) {}

void NumChannelsParameterControlDelegate::activate() {
    frame().bindControl(parameter, &bound);
}

NumChannelsPopupControlDelegate::NumChannelsPopupControlDelegate(int count, gui::ValueControl& target,
                                                                 AbstractPluginParameter& targetParameter,
                                                                 gui::PopupButton& button, int hotArea,
                                                                 const gui::Rect& area)
    : NumChannelsParameterControlDelegate(count, target, targetParameter), button(button), hotArea(hotArea),
      area(area) {}

void NumChannelsPopupControlDelegate::activate() {
    button.setHotArea(hotArea, &control(), area);
    // Last: binding may end a drag, and the host may close the editor for that.
    NumChannelsParameterControlDelegate::activate();
}
