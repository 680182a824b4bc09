#include "gui/widgets/Light.h"

#include "gui/platform/Timer.h"
#include "gui/platform/UserInterface.h"

namespace gui {

namespace {

constexpr int flashMs = 250;

} // namespace

Light::Style::Style(UserInterface& userInterface)
    : Component(userInterface), off(userInterface.createBitmap()), lit(userInterface.createBitmap()) {}

Light::Light(UserInterface& userInterface, Style& sharedStyle)
    : Control(userInterface), style(sharedStyle), flashTimer(userInterface.createTimer()) {
    frame = style.offBitmap().bounds();
    flashTimer->interval = flashMs;
    flashTimer->fired.setPrimaryHandler(this, &Light::endFlash);
}

Light::~Light() = default;

void Light::flash() {
    flashTimer->restart();
    on = true;
}

void Light::endFlash() {
    flashTimer->stop();
    on = false;
}

void Light::paint(Canvas& canvas) {
    canvas.drawBitmapAt(on ? style.onBitmap() : style.offBitmap(), {});
}

void Light::propertyChanged(AbstractProperty& property) {
    if (&property == &on)
        invalidate();
    else
        Control::propertyChanged(property);
}

} // namespace gui
