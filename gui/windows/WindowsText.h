#pragma once

#include "gui/drawing/Text.h"
#include "gui/windows/Handles.h"
#include "gui/windows/WindowsBitmap.h"

namespace gui {

/// Text measured and rendered by GDI at the backing scale: on demand, and only after a change. Text that GDI cannot
/// measure has no size.
class WindowsText : public Text, private DeviceBacking::BackingScaleListener {
public:
    explicit WindowsText(DeviceBacking& deviceBacking);
    ~WindowsText() override;

    /// A new font in the style of any text.
    static FontHandle createFont(const Text& style, float scale);

    const Bitmap& bitmap() const override;
    float width() const override;
    float height() const override;
    float yOffset() const override;

private:
    enum class RenderState { stale, measured, rendered };

    void update() override;
    void backingScaleChanged() override;

    void measure() const;
    void render() const;
    void drawWithGdi(RECT& box, UINT extraFormat, HBITMAP target) const;

    DeviceBacking& backing;
    mutable WindowsBitmap image;
    mutable PixelPoint pixelSize;
    mutable RenderState renderState = RenderState::rendered;
};

} // namespace gui
