/*
 * Builds a window's worth of widgets whose images are painted in code. Gallery creates styles,
 * fills their bitmaps with paintDisc and adds widgets at fixed positions under the root control,
 * keeping pointers to five of them. Sketch, the last one added, is a control that exercises curve
 * fills, masks, outlines, free lines and dashes in one paint call.
 */
#pragma once

#include "gui/controls/RootControl.h"
#include "gui/drawing/Bitmap.h"
#include "gui/drawing/Curve.h"
#include "gui/drawing/Text.h"
#include "gui/platform/UserInterface.h"
#include "gui/widgets/Image.h"
#include "gui/widgets/ImageLabel.h"
#include "gui/widgets/Knob.h"
#include "gui/widgets/Label.h"
#include "gui/widgets/Light.h"
#include "gui/widgets/PopupButton.h"
#include "gui/widgets/SelectButton.h"
#include "gui/widgets/ToggleButton.h"

namespace gui {

// The diameter is in logical units, but the edge is computed in device pixels, so the size has to
// be set before the width is read. Clearing comes next because the pixels are blended onto what is
// there. A pixel's strength is how far its centre lies inside the circle, limited to 0 to 1: half
// a pixel inside gives 127 of 255, which smooths the edge.
inline void paintDisc(Bitmap& bitmap, float diameter, Color color) {
    bitmap.setSize(diameter, diameter);
    bitmap.clear();
    const float radius = static_cast<float>(bitmap.pixelWidth()) / 2;
    for (int y = 0; y < bitmap.pixelHeight(); ++y) {
        for (int x = 0; x < bitmap.pixelWidth(); ++x) {
            const float inside = radius - std::hypot(x + 0.5f - radius, y + 0.5f - radius);
            bitmap.blendPixelAt(x, y, color.faded(static_cast<int>(255 * std::clamp(inside, 0.0f, 1.0f))));
        }
    }
}

/// Uses every operation of a drawing back end.
class Sketch : public Control {
public:
    explicit Sketch(UserInterface& userInterface) : Control(userInterface) {
        // Starts at -2 to match the offset of 2 given to Graph in paint, so index 0 is x = -2. The
        // end of 400 lies beyond the 380 units that Gallery gives this control.
        for (int x = -2; x < 400; ++x) {
            // Stays within 20 to 70, and swell within 77 to 93, so the two curves do not cross.
            wave.push_back(45 + 25 * std::sin(x / 17.0f) * std::cos(x / 53.0f));
            swell.push_back(85 + 8 * std::sin(x / 31.0f));
        }
        stripes->setSize(40, 40);
        stripes->fillGradient(stripes->bounds(), ColorRamp({{{255, 200, 0, 255}, 0}, {{255, 0, 120, 255}, 1}}),
                              ColorRamp::Direction::leftToRight);
        paintDisc(*mask, 40, {0, 0, 0, 255});
    }

    void paint(Canvas& canvas) override {
        canvas.fillRect(localBounds(), {20, 24, 32, 255});
        // The gradient points to these graphs, so they have to live until fillGradient returns.
        const Graph upper(wave, 2), lower(swell, 2);
        Gradient fill(upper, {255, 255, 255, 255}, {90, 60, 200, 120}, {40, 160, 220, 200}, 2);
        fill.topColor = {};
        fill.count = 2;
        fill.curves[1] = {&lower, {0, 60, 90, 200}, {255, 180, 40, 255}, {200, 60, 0, 160}, 1, 2};
        fill.bottomColor = {};
        // Area corner and curve point are both (5, 5), so curve coordinates equal the control's
        // own.
        canvas.fillGradient(fill, {5, 5, 300, 115}, {5, 5});

        canvas.drawMaskedBitmap(*stripes, {320, 10, 360, 50}, {}, *mask, {});
        canvas.drawRect({318, 8, 362, 52}, {255, 255, 255, 90}, 1);
        // drawLine belongs to the bitmap and knows nothing of the canvas, so the clip and both
        // ends are moved by hand. The snapped origin keeps the lines in step with what the canvas
        // draws, and it is read before moveOrigin changes it.
        const Point origin = canvas.snappedOrigin();
        for (const Point to : {Point{372, 95}, {330, 62}, {310, 108}})
            canvas.owner().drawLine(canvas.clip.get().moved(canvas.origin), origin + Point{340, 85}, origin + to,
                                    {120, 255, 140, 255}, 2);
        canvas.moveOrigin({0, 45});
        canvas.drawHorizontalLine(300, {255, 255, 255, 70}, 1, 3);
    }

    // Both bitmaps come from ui(), which the Control base provides; they exist before the
    // constructor body paints them.
    std::unique_ptr<Bitmap> stripes = ui().createBitmap();

private:
    std::unique_ptr<Bitmap> mask = ui().createBitmap();
    std::vector<float> wave, swell;
};

/// One of each kind of widget, with images made on the spot.
struct Gallery {
    explicit Gallery(UserInterface& ui) {
        RootControl& root = ui.rootControl();

        auto& knobStyle = ui.create<Knob::Style>();
        paintDisc(knobStyle.backNormal(), 70, {50, 56, 70, 255});
        paintDisc(knobStyle.backHighlighted(), 70, {70, 80, 100, 255});
        // The four overlays look alike: a fully transparent disc only gives the size and clears
        // it, then a bar marks the handle. It is centred on x = 35, the middle of the 70-unit
        // knob, and points straight up.
        for (const auto image : {Knob::OverlayImage::normal, Knob::OverlayImage::highlighted,
                                 Knob::OverlayImage::onHandle, Knob::OverlayImage::dragging}) {
            paintDisc(knobStyle.overlay(image), 70, {});
            knobStyle.overlay(image).fillRect({33, 4, 37, 26}, {255, 220, 120, 255});
        }
        knobStyle.outerRadius = 35;
        knobStyle.innerRadius = 12;
        knob = &root.add<Knob>(knobStyle);
        knob->setBounds(11, 11, 70, 70);

        // One style serves four widgets. Its images are 24 units across while the widgets are 90
        // wide and up to 31 high, so images smaller than their widget are covered too.
        auto& buttonStyle = ui.create<Button::Style>();
        paintDisc(buttonStyle.normalImage(), 24, {240, 240, 245, 255});
        paintDisc(buttonStyle.highlightedImage(), 24, {255, 255, 255, 255});
        paintDisc(buttonStyle.downImage(), 24, {120, 190, 255, 255});
        button = &root.add<Button>(buttonStyle);
        button->setBounds(100, 12, 90, 24);
        button->labelPart().text = "Push & go";
        auto& toggle = root.add<ToggleButton>(buttonStyle);
        toggle.setBounds(100, 45, 90, 31);
        toggle.labelPart().text = "Toggle";
        toggle.down = true;
        select = &root.add<SelectButton>(buttonStyle);
        select->setBounds(201, 12, 90, 24);
        for (const char* choice : {"First", "Second", "Third"})
            select->addItem(choice);
        // Three choices counted from 0, so this has to change along with the list above.
        select->maximum = 2;

        auto& label = root.add<Label>();
        // Contains an umlaut, a sharp s and a true minus sign, so text beyond ASCII is drawn as
        // well.
        label.line().text = "Größe: −12.5 dB";
        label.line().bold = true;
        label.setBounds(201, 48, 110, 20);

        auto& popupButton = root.add<PopupButton>(buttonStyle);
        popupButton.setBounds(100, 79, 90, 24);
        popupButton.labelPart().text = "Pop-up";
        auto& hint = root.add<ImageLabel>();
        // The bitmap needs its size before the fill, which would otherwise have no pixels to
        // reach.
        hint.backgroundBitmap().setSize(80, 18);
        hint.backgroundBitmap().fillRect({0, 0, 80, 18}, {255, 245, 190, 255});
        hint.labelText().text = "A hint";
        hint.setPosition({201, 75});

        auto& lightStyle = ui.create<Light::Style>();
        paintDisc(lightStyle.offBitmap(), 13, {60, 0, 0, 255});
        paintDisc(lightStyle.onBitmap(), 13, {255, 40, 40, 255});
        light = &root.add<Light>(lightStyle);
        light->setBounds(305, 17, 13, 13);

        auto& image = root.add<Image>();
        paintDisc(image.imageBitmap(), 60, {0, 140, 90, 255});
        image.setPosition({331, 61});
        // About 59 percent of 255, so the disc is blended with whatever lies behind it.
        image.opacity = 150;

        sketch = &root.add<Sketch>();
        sketch->setBounds(11, 105, 380, 121);
    }

    // Set for the users of the gallery to reach these widgets. They are plain pointers that
    // Gallery does not delete, so they must not be used after the root control has dropped the
    // widgets.
    Knob* knob;
    Button* button;
    SelectButton* select;
    Light* light;
    Sketch* sketch;
};

} // namespace gui
