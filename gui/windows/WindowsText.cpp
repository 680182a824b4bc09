/*
 * Lays out and draws text with GDI, doing no more work than asked for. A size request measures, a
 * bitmap request measures and then draws, and both results are kept until the text is updated or
 * the backing scale changes. Measuring and drawing share one routine, so both use the same font
 * and line style.
 */
#include "gui/windows/WindowsText.h"

#include "core/windows/WideText.h"

namespace gui {
namespace {

/// High-resolution screens get another default face, and ClearType.
bool isHighResolution(float scale) {
    return scale > 1.4f;
}

// Without a maximum width there is nothing to wrap or shorten at, so the text's own line style is
// ignored. `DT_NOPREFIX` keeps an ampersand from underlining the next letter.
UINT formatOf(const Text& text) {
    const Text::LineStyle style = text.maxWidth > 0.0f ? text.lineStyle.get() : Text::LineStyle::singleLine;
    return DT_NOPREFIX | (style == Text::LineStyle::ellipsis ? DT_END_ELLIPSIS : 0) |
           (style == Text::LineStyle::wordWrap ? DT_WORDBREAK : 0);
}

} // namespace

WindowsText::WindowsText(DeviceBacking& deviceBacking) : backing(deviceBacking), image(deviceBacking) {
    backing.addListener(*this);
}

WindowsText::~WindowsText() {
    backing.removeListener(*this);
}

FontHandle WindowsText::createFont(const Text& style, float scale) {
    constexpr int pointsPerInch = 72;
    constexpr float largestPoints = 4096.0f;
    const int points = static_cast<int>(std::clamp(style.size.get(), 0.0f, largestPoints));

    LOGFONTW font{};
    // A negative height asks for the size of the characters without internal leading. At scale
    // 1.5, 12 points give 12 * 144 / 72 = 24 pixels, so -24.
    font.lfHeight = -MulDiv(points, snapToPixel(USER_DEFAULT_SCREEN_DPI, scale), pointsPerInch);
    font.lfWeight = style.bold ? FW_BOLD : FW_NORMAL;
    font.lfItalic = style.italic ? TRUE : FALSE;
    font.lfUnderline = style.underline ? TRUE : FALSE;
    font.lfCharSet = DEFAULT_CHARSET;
    font.lfQuality = isHighResolution(scale) ? CLEARTYPE_QUALITY : ANTIALIASED_QUALITY;

    std::wstring face = utf8ToUtf16(style.fontName.get());
    if (face.empty())
        face = isHighResolution(scale) ? L"Segoe UI" : L"Tahoma";
    // Longer names are cut. The zero-initialised structure supplies the terminator.
    face.copy(font.lfFaceName, LF_FACESIZE - 1);
    return FontHandle(CreateFontIndirectW(&font));
}

const Bitmap& WindowsText::bitmap() const {
    render();
    return image;
}

float WindowsText::width() const {
    measure();
    return static_cast<float>(pixelSize.x) / backing.scale();
}

float WindowsText::height() const {
    measure();
    return static_cast<float>(pixelSize.y) / backing.scale();
}

float WindowsText::yOffset() const {
    return (isHighResolution(backing.scale()) ? -2.0f : -1.0f) / backing.scale();
}

void WindowsText::update() {
    renderState = RenderState::stale;
    Text::update();
}

void WindowsText::backingScaleChanged() {
    // Drops the pixels drawn for the old scale; the next request for the bitmap makes new ones.
    image.resizePixels(0, 0);
    renderState = RenderState::stale;
}

void WindowsText::measure() const {
    if (renderState != RenderState::stale)
        return;
    // A width of 0 means no limit here.
    const int widest = std::max(snapToPixel(maxWidth, backing.scale()), 0);
    RECT box{0, 0, widest, 0};
    drawWithGdi(box, DT_CALCRECT, nullptr);
    // A word too long to wrap can widen the box beyond the limit, hence the minimum.
    pixelSize = {widest > 0 ? std::min<int>(box.right, widest) : static_cast<int>(box.right),
                 static_cast<int>(box.bottom)};
    renderState = RenderState::measured;
}

void WindowsText::render() const {
    if (renderState == RenderState::rendered)
        return;
    measure();

    // Ink may pass the measured width: italics lean over it, and Wine draws small text up to 3 % wider than it
    // measures.
    constexpr int widthPerOverhang = 16;
    // A width of 160 pixels gets 10 more; below 16 the division adds none.
    image.resizePixels(pixelSize.x + pixelSize.x / widthPerOverhang, pixelSize.y);
    if (!image.isEmpty()) {
        RECT box{0, 0, pixelSize.x, pixelSize.y};
        // The box keeps the measured width, so lines break as they were measured, while
        // `DT_NOCLIP` lets ink run into the extra columns.
        drawWithGdi(box, DT_NOCLIP, image.handle());
        image.tintCoverage(color);
    }
    renderState = RenderState::rendered;
}

/// In black on white. Without a target it can only measure.
void WindowsText::drawWithGdi(RECT& box, UINT extraFormat, HBITMAP target) const {
    const FontHandle font = createFont(*this, backing.scale());
    const MemoryContext context;
    context.select(font.get());
    if (target != nullptr) {
        context.select(target);
        // Whitens the image's full width, including the overhang outside the box.
        PatBlt(context.get(), 0, 0, image.pixelWidth(), box.bottom, WHITENESS);
        SetBkColor(context.get(), RGB(255, 255, 255));
        SetTextColor(context.get(), RGB(0, 0, 0));
    }
    // A failed call yields an empty box, and so a size of zero when measuring.
    if (DrawTextW(context.get(), utf8ToUtf16(text.get()).c_str(), -1, &box, formatOf(*this) | extraFormat) == 0)
        box = {};
    // GDI may batch its drawing, which must be finished before the pixels are read directly.
    GdiFlush();
}

} // namespace gui
