#pragma once

#include "gui/controls/Control.h"

class KneeDisplay;

/// A faint curved line from the threshold knob to the knee display's threshold line.
///
/// It must share the display's top edge and lie within it: it is repainted along with the display, never by itself.
class ThresholdIndicator final : public gui::Control {
public:
    /// The display must have a transform source.
    ThresholdIndicator(gui::UserInterface& userInterface, const KneeDisplay& display);

    void paint(gui::Canvas& canvas) override;

private:
    const KneeDisplay& kneeDisplay;
};
