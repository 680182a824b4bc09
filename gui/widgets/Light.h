#pragma once

#include "gui/controls/Control.h"
#include "gui/drawing/Bitmap.h"

#include <memory>

namespace gui {

class Timer;

/// An indicator that is on or off.
class Light : public Control {
public:
    /// The images that many lights share.
    class Style : public Component {
    public:
        explicit Style(UserInterface& userInterface);

        Bitmap& offBitmap() const { return *off; }
        Bitmap& onBitmap() const { return *lit; }

    private:
        std::unique_ptr<Bitmap> off;
        std::unique_ptr<Bitmap> lit;
    };

    Light(UserInterface& userInterface, Style& sharedStyle);
    ~Light() override;

    Property<bool> on{false, this};

    /// On for the next 250 ms.
    void flash();

    void paint(Canvas& canvas) override;
    void propertyChanged(AbstractProperty& property) override;

private:
    void endFlash();

    Style& style;
    std::unique_ptr<Timer> flashTimer;
};

} // namespace gui
