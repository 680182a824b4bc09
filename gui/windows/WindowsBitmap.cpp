/*
 * Keeps a bitmap's pixels in memory that GDI and ordinary code can both write, and copies them to
 * a device context on request.
 */
#include "gui/windows/WindowsBitmap.h"

#include "gui/windows/Handles.h"

#include <new>

namespace gui {

void WindowsBitmap::blitTo(HDC target, PixelPoint topLeft) const {
    if (isEmpty())
        return;
    const MemoryContext source(target);
    source.select(section);
    BitBlt(target, topLeft.x, topLeft.y, pixelWidth(), pixelHeight(), source.get(), 0, 0, SRCCOPY);
    // GDI may batch the copy, and the pixels are about to change.
    GdiFlush();
}

Bitmap::PixelBuffer WindowsBitmap::allocatePixels(int newPixelWidth, int newPixelHeight) {
    constexpr LONG pixelsPerMetre = 1000;
    BITMAPINFO format{};
    format.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    format.bmiHeader.biWidth = newPixelWidth;
    format.bmiHeader.biHeight = -newPixelHeight; // top row first
    format.bmiHeader.biPlanes = 1;
    // With a pixel size of four bytes this gives 32 bits, and rows need no padding.
    format.bmiHeader.biBitCount = 8 * sizeof(Pixel);
    format.bmiHeader.biCompression = BI_RGB;
    format.bmiHeader.biXPelsPerMeter = pixelsPerMetre;
    format.bmiHeader.biYPelsPerMeter = pixelsPerMetre;

    void* bits = nullptr;
    const HBITMAP created = CreateDIBSection(nullptr, &format, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (created == nullptr)
        throw std::bad_alloc{};
    section = created;
    // The deleter holds its own copy of the handle, so an old buffer deletes its own section even
    // when `section` already names a newer one.
    return {static_cast<Pixel*>(bits), [created](Pixel*) { DeleteObject(created); }};
}

} // namespace gui
