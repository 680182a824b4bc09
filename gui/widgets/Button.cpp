/*
 * Turns pointer events into a small press state machine, and draws a button from the images of a
 * style plus its own icon and label. The mouse handlers feed setVisualState, which keeps the
 * rollover in step and asks for a repaint; draw then picks images by that state and by `down`.
 * From a left press to its release `pressTracked` is set, and entering or leaving does not alter
 * the look meanwhile. The style's properties are copied once, in the constructor, whereas its
 * bitmaps are looked up at each draw. Where a call may end the button's life, a SafePointer is
 * tested before members are used again.
 */
#include "gui/widgets/Button.h"

#include "gui/controls/RootControl.h"
#include "gui/platform/UserInterface.h"

#include <algorithm>

namespace gui {

namespace {

/// A `holdMomentary` press that lasts longer does not latch.
constexpr std::uint32_t momentaryHoldMs = 500;

// Changes the content of the bitmap and never replaces the object, so references obtained through
// the style's accessors stay valid when new images are set.
void loadOrEmpty(Bitmap& bitmap, const std::string& fileName) {
    if (fileName.empty())
        bitmap.setSize(0.0f, 0.0f);
    else
        bitmap.loadResource(fileName);
}

// Null, rather than an empty bitmap, stands for "no image of its own": drawIcon then falls back on
// the style's icon, and layOutLabel on the text parts.
std::unique_ptr<Bitmap> loadIfNamed(UserInterface& ui, const std::string& fileName) {
    if (fileName.empty())
        return nullptr;
    std::unique_ptr<Bitmap> bitmap = ui.createBitmap();
    bitmap->loadResource(fileName);
    return bitmap;
}

} // namespace

Button::Style::Style(UserInterface& userInterface)
    : Component(userInterface), normal(ui().createBitmap()), highlighted(ui().createBitmap()),
      pressed(ui().createBitmap()), icons{ui().createBitmap(), ui().createBitmap()} {}

void Button::Style::setImages(const std::string& normalName, const std::string& highlightedName,
                              const std::string& downName, const std::string& upIconName,
                              const std::string& downIconName) {
    loadOrEmpty(*normal, normalName);
    loadOrEmpty(*highlighted, highlightedName);
    loadOrEmpty(*pressed, downName);
    loadOrEmpty(icon(false), upIconName);
    loadOrEmpty(icon(true), downIconName);

    // If both images are empty, `width` and `height` keep their values. Buttons that already exist
    // keep their bounds too, since they read the size only in the constructor.
    const Bitmap& sizing = normal->isEmpty() ? *highlighted : *normal;
    if (!sizing.isEmpty()) {
        width = sizing.width();
        height = sizing.height();
    }
}

Button::Button(UserInterface& userInterface) : Button(userInterface, nullptr) {}

Button::Button(UserInterface& userInterface, Style& sharedStyle) : Button(userInterface, &sharedStyle) {}

// Both public constructors end here; a null `sharedStyle` makes the button own a fresh style.
// `ownStyle` must stay declared before `style_`, because the reference may bind to the object that
// it owns.
Button::Button(UserInterface& userInterface, Style* sharedStyle)
    : RolloverValueControl(userInterface), ownStyle(sharedStyle ? nullptr : std::make_unique<Style>(userInterface)),
      style_(sharedStyle ? *sharedStyle : *ownStyle) {
    doubleClickEnabled = false;
    touchFlags = touch::preferredTarget;
    // The label colour is assigned below through labelPart(), which needs the first part to exist.
    ensureLabelParts();

    setBounds(0.0f, 0.0f, style_.width, style_.height);
    backgroundStyle.assignFrom(style_.backgroundStyle);
    highlightBase.assignFrom(style_.highlightBase);
    iconAlignment.assignFrom(style_.iconAlignment);
    iconMargin.assignFrom(style_.iconMargin);
    iconOpacity.assignFrom(style_.iconOpacity);
    overlayStyle.assignFrom(style_.overlayStyle);
    labelPart().color.assignFrom(style_.labelColor);
    labelAlignment.assignFrom(style_.labelAlignment);
    labelOpacity.assignFrom(style_.labelOpacity);
    labelOffsetX.assignFrom(style_.labelOffsetX);
    labelOffsetY.assignFrom(style_.labelOffsetY);
    inset.assignFrom(style_.inset);
}

void Button::setLabelImage(const std::string& fileName) {
    labelBitmap_ = loadIfNamed(ui(), fileName);
    invalidate();
}

void Button::setIconImages(const std::string& upName, const std::string& downName) {
    icons = {loadIfNamed(ui(), upName), loadIfNamed(ui(), downName)};
    invalidate();
}

// Only ever adds parts. Lowering `labelPartCount` leaves the surplus ones stored but out of layout
// and drawing, and raising it again brings back their text. Going from 1 to 3 creates two parts,
// each starting with the colour of the one before it.
void Button::ensureLabelParts() {
    while (std::ssize(labelParts) < labelPartCount) {
        std::unique_ptr<Text> part = ui().createText();
        part->lineStyle = Text::LineStyle::ellipsis;
        if (!labelParts.empty())
            part->color.assignFrom(labelParts.back()->color);
        part->changed.setPrimaryHandler(this, &Button::labelChanged);
        labelParts.push_back(std::move(part));
    }
}

void Button::propertyChanged(AbstractProperty& property) {
    // The parts must exist before anything acts on the new count, because labelPart() indexes
    // without a check.
    if (&property == &labelPartCount)
        ensureLabelParts();
    if (isOneOf(property, labelPartCount, down, backgroundStyle, iconAlignment, iconMargin, iconOpacity, overlayStyle,
                labelAlignment, labelMargin, labelOpacity, labelOffsetX, labelOffsetY, labelSpacing))
        invalidate();
    RolloverValueControl::propertyChanged(property);
}

void Button::performAction(Action action) {
    if (action == Action::activate)
        clicked();
}

// The exchange leaves early when nothing changes, so a stream of mouse moves costs no repaints. A
// press finishes the fade and leaves the inside flag alone; the other two states set that flag,
// which is true only for `pointerOver`.
void Button::setVisualState(VisualState state) {
    if (std::exchange(visualState, state) == state)
        return;
    if (state == VisualState::pressed)
        rollover().finishFade();
    else
        setPointerInside(state == VisualState::pointerOver);
    invalidate();
}

void Button::mouseDown(MouseButton button, Point point, Modifiers modifiers) {
    const SafePointer self(this);
    RolloverValueControl::mouseDown(button, point, modifiers);
    // A press flagged as a double click leaves `pressTracked` false, so its release does not reach
    // finishPress and flips nothing.
    if (!self || button != MouseButton::left || isDoubleClick(modifiers))
        return;

    pressTracked = true;
    setVisualState(VisualState::pressed);
    // finishPress takes a timer that is present as the sign that this very press latched the
    // toggle, so one left from an earlier press has to go.
    holdTimer.reset();
    // Latches here only if the toggle is up. If it is already down, no timer runs and the release
    // flips it back like a plain toggle.
    if (toggles && holdMomentary && !down) {
        holdTimer.emplace();
        down = true;
    } else if (popupMenu.get()) {
        runPopupMenu(point, modifiers);
    }
}

void Button::runPopupMenu(Point point, Modifiers modifiers) {
    const SafePointer self(this);
    // The capture is given up before the menu opens. Each later step tests `self` anew, as the one
    // before it may have destroyed the button.
    ui().rootControl().captureMouse(nullptr);
    if (self)
        showPopupMenu(*popupMenu.get());
    // The menu swallows the real release.
    if (self)
        mouseUp(MouseButton::left, point, modifiers);
    // The simulated release was judged by the point of the press, which normally gives
    // `pointerOver`. If the pointer is no longer there, the look is set right here.
    if (self && !hover())
        setVisualState(VisualState::normal);
}

void Button::mouseMove(Point point, Modifiers modifiers) {
    if (pressTracked) {
        // Dragging off a `push` button shows it as normal, but the press stays tracked, so coming
        // back presses it again. A `handle` stays pressed wherever the pointer goes.
        const bool staysDown = containsPoint(point) || buttonStyle == ButtonStyle::handle;
        setVisualState(staysDown ? VisualState::pressed : VisualState::normal);
    }
    RolloverValueControl::mouseMove(point, modifiers);
}

void Button::mouseUp(MouseButton button, Point point, Modifiers modifiers) {
    const SafePointer self(this);
    // The exchange clears `pressTracked` first, so a press is finished only once even if code
    // reached from finishPress calls back into this method. The base class gets the release last,
    // when `down` has its new value.
    if (button == MouseButton::left && std::exchange(pressTracked, false))
        finishPress(point);
    if (self)
        RolloverValueControl::mouseUp(button, point, modifiers);
}

void Button::finishPress(Point point) {
    const bool inside = containsPoint(point);
    setVisualState(inside ? VisualState::pointerOver : VisualState::normal);
    // With a timer, mouseDown has already set `down`, so it must not flip again. A release after
    // 200 ms keeps it latched and one after 800 ms lets it go, whether or not the pointer is
    // inside; exactly 500 ms still latches.
    if (holdTimer) {
        if (holdTimer->getElapsed() > momentaryHoldMs)
            down = false;
    } else if (inside && toggles) {
        down = !down;
    }
}

void Button::mouseEnter() {
    if (!pressTracked)
        setVisualState(VisualState::pointerOver);
    RolloverValueControl::mouseEnter();
}

void Button::mouseExit() {
    if (!pressTracked)
        setVisualState(VisualState::normal);
    RolloverValueControl::mouseExit();
}

int Button::alphaAt(Point point) const {
    return solidHit ? fullOpacity : imageAlphaAt(point);
}

// Maps the point back to the pixel drawn there. It reads the normal image in every state, so the
// hit shape does not change on hover or press. A 20 wide image centred in a 100 wide button starts
// at 40, so a point at 45 reads column 5.
int Button::imageAlphaAt(Point point) const {
    const Bitmap& image = style_.normalImage();
    if (image.isEmpty())
        return 0;
    const Point source = backgroundStyle == BackgroundStyle::tiled ? tiledSourcePoint(point, image, localBounds(), 0.0f)
                                                                   : point - centeredOrigin(image);
    return image.getPixel(source).alpha;
}

Point Button::centeredOrigin(const Bitmap& image) const {
    return localBounds().center() - image.bounds().center();
}

// Added to the label and to an aligned icon. The background, and an icon placed like it, stay put
// during a press.
Point Button::pressShift() const {
    return visualState == VisualState::pressed && buttonStyle == ButtonStyle::push ? Point{1.0f, 1.0f} : Point{};
}

void Button::draw(Canvas& canvas, DrawVariant variant) {
    drawBackground(canvas, variant);
    drawIcon(canvas);
    drawLabel(canvas);
}

void Button::drawLikeBackground(Canvas& canvas, const Bitmap& image, int imageOpacity) const {
    if (backgroundStyle == BackgroundStyle::tiled)
        canvas.drawBitmapTiled(image, image.bounds(), localBounds(), imageOpacity);
    else
        canvas.drawBitmapAt(image, centeredOrigin(image), imageOpacity);
}

void Button::drawBackground(Canvas& canvas, DrawVariant variant) {
    // The `normal` and `highlighted` variants are fixed looks that bypass press and fade. The
    // variant governs the background alone; icon and label follow the live state in any case.
    if (variant == DrawVariant::normal) {
        drawLikeBackground(canvas, style_.normalImage(), highlightBase);
    } else if (variant == DrawVariant::highlighted) {
        drawLikeBackground(canvas, style_.highlightedImage(), fullOpacity);
    } else if (visualState == VisualState::pressed) {
        drawLikeBackground(canvas, style_.downImage(), fullOpacity);
    } else {
        const auto look = rollover().selectBitmap(style_.normalImage(), style_.highlightedImage());
        drawLikeBackground(canvas, look.bitmap, look.opacity);
    }
}

void Button::drawIcon(Canvas& canvas) {
    // Own and style icons are matched by latch state: a button given only an "up" icon still shows
    // the style's icon while `down`.
    const Bitmap* ownIcon = icons[down ? 1 : 0].get();
    const Bitmap& icon = ownIcon ? *ownIcon : style_.icon(down);
    if (icon.isEmpty())
        return;

    const int shownOpacity =
        down && iconDownOpacity != followsHighlight ? iconDownOpacity.get() : rollover().raisedOpacity(iconOpacity);
    if (overlayStyle == OverlayStyle::likeBackground) {
        drawLikeBackground(canvas, icon, shownOpacity);
        return;
    }
    // leadingShare divides the free width between the margins. With a width of 100, a margin of 4
    // and an icon of 12, 80 are free, so a share of 0.5 puts the icon at 44.
    const float x = iconMargin + (width() - 2 * iconMargin - icon.width()) * leadingShare(iconAlignment.get());
    canvas.drawBitmapAt(icon, Point{x, centeredOrigin(icon).y} + pressShift(), shownOpacity);
}

std::optional<Point> Button::layOutLabel() {
    if (labelBitmap_)
        return Point{labelBitmap_->width(), labelBitmap_->height()};
    if (std::all_of(labelParts.begin(), labelParts.begin() + labelPartCount.get(),
                    [](const auto& part) { return part->text.get().empty(); }))
        return std::nullopt;

    Point size;
    // Must run before paintLabel, which relies on the limits set here. Earlier parts take their
    // width first: with a button width of 112, margins of 6, no spacing and a first part 70 wide,
    // the second is limited to 30.
    for (int index = 0; index < labelPartCount; ++index) {
        Text& part = labelPart(index);
        part.maxWidth = width() - 2 * labelMargin - size.x;
        size.x += part.width() + (index > 0 ? labelSpacing.get() : 0.0f);
        size.y = std::max(size.y, part.height() + part.yOffset());
    }
    return size;
}

void Button::drawLabel(Canvas& canvas) {
    const std::optional<Point> size = layOutLabel();
    if (!size)
        return;
    // The indent turns negative when the label is wider than its space or `labelOffsetX` pulls it
    // left. It is then cut to 0 below, so the label starts at the margin.
    const float indent = (width() - 2 * labelMargin - size->x) * leadingShare(labelAlignment.get()) + labelOffsetX;
    const Point origin =
        Point{labelMargin + std::max(indent, 0.0f), (height() - size->y) / 2 + labelOffsetY} + pressShift();
    if (labelBitmap_)
        canvas.drawBitmapAt(*labelBitmap_, origin, shownLabelOpacity());
    else
        paintLabel(canvas, origin);
}

// Advances by the same widths and spacing that layOutLabel added up; if the two sums differed,
// centred and right-aligned labels would be off.
void Button::paintLabel(Canvas& canvas, Point origin) {
    for (int index = 0; index < labelPartCount; ++index) {
        canvas.drawText(labelPart(index), origin, shownLabelOpacity());
        origin.x += labelPart(index).width() + labelSpacing;
    }
}

int Button::shownLabelOpacity() {
    return rollover().raisedOpacity(labelOpacity);
}

} // namespace gui
