/*
 * Keeps an OpenGL texture in step with a bitmap's pixels. Changes are gathered as a few dirty
 * rectangles or as a demand for a full upload, and bindTexture() sends them when the bitmap is
 * next drawn. The texture id comes from a shared pool at the first bind and goes back to it on
 * destruction.
 */
#include "gui/windows/opengl/AcceleratedBitmap.h"

#include "gui/windows/opengl/OpenGL.h"

namespace gui {

AcceleratedBitmap::~AcceleratedBitmap() {
    if (texture.pool)
        texture.pool->release(texture.id);
}

void AcceleratedBitmap::bindTexture(const std::shared_ptr<TexturePool>& pool) const {
    if (texture.pool) {
        glBindTexture(GL_TEXTURE_2D, texture.id);
    } else {
        texture.id = pool->acquire();
        texture.pool = pool;
        glBindTexture(GL_TEXTURE_2D, texture.id);
        // These settings stay with the texture, so later binds skip them.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // The default filter for shrinking reads mipmaps, and without them the texture would count
        // as incomplete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    upload();
}

void AcceleratedBitmap::upload() const {
    if (texture.needsFullUpload) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, pixelWidth(), pixelHeight(), 0, GL_BGRA, GL_UNSIGNED_BYTE,
                     pixels().pixels);
    } else if (!texture.dirtyRects.empty()) {
        // A rectangle's rows lie a whole bitmap row apart: in a bitmap 100 pixels wide, 90 are
        // skipped after a row of 10.
        glPixelStorei(GL_UNPACK_ROW_LENGTH, pixelWidth());
        for (const PixelRect& rect : texture.dirtyRects) {
            glTexSubImage2D(GL_TEXTURE_2D, 0, rect.left, rect.top, rect.width(), rect.height(), GL_BGRA,
                            GL_UNSIGNED_BYTE, &pixels().at(rect.left, rect.top));
        }
        // Zero means rows as wide as the upload itself, which a full upload of another bitmap
        // relies on.
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    }
    texture.needsFullUpload = false;
    texture.dirtyRects.clear();
}

void AcceleratedBitmap::changed(const PixelRect& rect) {
    if (texture.needsFullUpload || rect.isEmpty())
        return;
    const auto areaWithRect = [&rect](PixelRect dirty) {
        dirty.unite(rect);
        return dirty.area();
    };
    auto& dirtyRects = texture.dirtyRects;
    const auto nearest = std::ranges::min_element(dirtyRects, {}, areaWithRect);
    // Two 10 by 10 rectangles side by side unite, as 200 is no more than 100 + 100. With a gap of
    // 10 between them the union is 300, and they stay apart unless the list is full.
    if (nearest != dirtyRects.end() &&
        (dirtyRects.size() == maxDirtyRects || areaWithRect(*nearest) <= nearest->area() + rect.area()))
        nearest->unite(rect);
    else
        dirtyRects.push_back(rect);
}

void AcceleratedBitmap::update() {
    texture.needsFullUpload = true;
    Bitmap::update();
}

} // namespace gui
