#pragma once

#include "core/platform/IntervalTimer.h"
#include "gui/drawing/Bitmap.h"
#include "gui/drawing/Text.h"
#include "gui/widgets/RolloverValueControl.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace gui {

/// A push or toggle button drawn from images, with an optional icon, label and pop-up menu.
class Button : public RolloverValueControl {
public:
    /// How the state image fills the button.
    enum class BackgroundStyle { tiled, centered };

    /// `push` shifts the content while pressed and comes up when dragged off; `handle` does neither.
    enum class ButtonStyle { push, handle };

    /// Whether the icon follows `iconAlignment` and `iconMargin`, or is placed like the state image.
    enum class OverlayStyle { aligned, likeBackground };

    /// The look that many buttons share. They copy its properties when they are made and keep using its images.
    class Style : public Component {
    public:
        explicit Style(UserInterface& userInterface);

        Property<BackgroundStyle> backgroundStyle{BackgroundStyle::tiled};
        Property<float> height{0.0f};
        Property<float> width{0.0f};
        Property<int> highlightBase{fullOpacity};
        Property<Alignment> iconAlignment{Alignment::left};
        Property<float> iconMargin{0.0f};
        Property<int> iconOpacity{fullOpacity};
        Property<OverlayStyle> overlayStyle{OverlayStyle::aligned};
        Property<Alignment> labelAlignment{Alignment::center};
        Property<Color> labelColor{{0, 0, 0, fullOpacity}};
        Property<int> labelOpacity{fullOpacity};
        Property<float> labelOffsetX{0.0f};
        Property<float> labelOffsetY{0.0f};
        Property<float> inset{0.0f};

        /// Loads built-in images; an empty name empties that one. Takes the size of the normal image, or failing that
        /// of the highlighted one.
        void setImages(const std::string& normalName, const std::string& highlightedName, const std::string& downName,
                       const std::string& upIconName = {}, const std::string& downIconName = {});

        Bitmap& normalImage() const { return *normal; }
        Bitmap& highlightedImage() const { return *highlighted; }
        Bitmap& downImage() const { return *pressed; }
        Bitmap& icon(bool isDown) const { return *icons[isDown ? 1 : 0]; }

    private:
        std::unique_ptr<Bitmap> normal;
        std::unique_ptr<Bitmap> highlighted;
        std::unique_ptr<Bitmap> pressed;
        std::array<std::unique_ptr<Bitmap>, 2> icons;
    };

    static constexpr int maxLabelParts = 16;
    static constexpr int followsHighlight = -1;

    /// With an empty style of its own.
    explicit Button(UserInterface& userInterface);
    Button(UserInterface& userInterface, Style& sharedStyle);

    Property<BackgroundStyle> backgroundStyle{BackgroundStyle::tiled, this};
    Property<ButtonStyle> buttonStyle{ButtonStyle::push};
    /// The latched state, which chooses the icon.
    Property<bool> down{false, this};
    /// Without it, only the solid parts of the normal image are hit.
    Property<bool> solidHit{true};
    /// A click flips `down`.
    Property<bool> toggles{false};
    /// Shown at a press. Borrowed.
    Property<PopupMenu*> popupMenu{nullptr};
    LimitedProperty<int> labelPartCount{1, 1, maxLabelParts, this};
    Property<Alignment> iconAlignment{Alignment::left, this};
    Property<float> iconMargin{0.0f, this};
    /// Without a highlight; the same goes for `labelOpacity`.
    Property<int> iconOpacity{fullOpacity, this};
    /// The icon's opacity while `down`.
    Property<int> iconDownOpacity{followsHighlight};
    Property<OverlayStyle> overlayStyle{OverlayStyle::aligned, this};
    Property<Alignment> labelAlignment{Alignment::center, this};
    Property<float> labelMargin{6.0f, this};
    Property<int> labelOpacity{fullOpacity, this};
    Property<float> labelOffsetX{0.0f, this};
    /// Between the label's parts.
    Property<float> labelSpacing{0.0f, this};
    Property<float> labelOffsetY{0.0f, this};
    /// A toggle latches at the press, and lets go again if that lasts over half a second.
    Property<bool> holdMomentary{false};
    /// Shrinks `bounds`.
    Property<float> inset{0.0f};

    Style& style() const { return style_; }

    /// `index` is below `labelPartCount`.
    Text& labelPart(int index = 0) const { return *labelParts[static_cast<std::size_t>(index)]; }

    /// A built-in image to draw in place of the text; an empty name removes it.
    void setLabelImage(const std::string& fileName);
    const Bitmap* labelBitmap() const { return labelBitmap_.get(); }

    /// Built-in images to draw in place of the style's icons; an empty name removes that one.
    void setIconImages(const std::string& upName, const std::string& downName = {});

    Rect bounds() const override { return insetBounds(inset); }
    int alphaAt(Point point) const override;
    void paint(Canvas& canvas) override { draw(canvas, DrawVariant::current); }
    void draw(Canvas& canvas, DrawVariant variant) override;
    void mouseDown(MouseButton button, Point point, Modifiers modifiers) override;
    void mouseMove(Point point, Modifiers modifiers) override;
    void mouseUp(MouseButton button, Point point, Modifiers modifiers) override;
    void mouseEnter() override;
    void mouseExit() override;

    /// `activate` is a click.
    void performAction(Action action) override;
    void propertyChanged(AbstractProperty& property) override;

protected:
    /// Draws the text parts, the first at `origin`.
    virtual void paintLabel(Canvas& canvas, Point origin);

    /// `labelOpacity` as the highlight raises it.
    int shownLabelOpacity();

    /// The alpha of the normal image, as it is placed.
    int imageAlphaAt(Point point) const;

private:
    enum class VisualState { normal, pointerOver, pressed };

    Button(UserInterface& userInterface, Style* sharedStyle);

    void ensureLabelParts();
    void labelChanged() { invalidate(); }
    void setVisualState(VisualState state);
    void runPopupMenu(Point point, Modifiers modifiers);
    void finishPress(Point point);

    void drawLikeBackground(Canvas& canvas, const Bitmap& image, int imageOpacity) const;
    void drawBackground(Canvas& canvas, DrawVariant variant);
    void drawIcon(Canvas& canvas);
    void drawLabel(Canvas& canvas);
    Point centeredOrigin(const Bitmap& image) const;
    Point pressShift() const;

    /// The width and height of the label, if there is one.
    std::optional<Point> layOutLabel();

    std::unique_ptr<Style> ownStyle;
    Style& style_;
    std::vector<std::unique_ptr<Text>> labelParts;
    std::unique_ptr<Bitmap> labelBitmap_;
    std::array<std::unique_ptr<Bitmap>, 2> icons;

    VisualState visualState = VisualState::normal;
    bool pressTracked = false;
    /// Runs during a press that latched a `holdMomentary` toggle.
    std::optional<IntervalTimer> holdTimer;
};

} // namespace gui
