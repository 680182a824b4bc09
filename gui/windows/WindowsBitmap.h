#pragma once

#include "gui/windows/opengl/AcceleratedBitmap.h"

#include <windows.h>

namespace gui {

/// A bitmap whose pixels lie in a DIB section, so that GDI can draw into them and copy them to a window.
class WindowsBitmap : public AcceleratedBitmap {
public:
    using AcceleratedBitmap::AcceleratedBitmap;

    /// Null without pixels.
    HBITMAP handle() const { return isEmpty() ? nullptr : section; }

    /// Copies the whole bitmap; `topLeft` is in the target's pixels.
    void blitTo(HDC target, PixelPoint topLeft = {}) const;

private:
    PixelBuffer allocatePixels(int newPixelWidth, int newPixelHeight) override;

    /// Owned by the pixel buffer.
    HBITMAP section = nullptr;
};

} // namespace gui
