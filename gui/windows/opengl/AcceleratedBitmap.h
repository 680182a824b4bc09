#pragma once

#include "gui/drawing/Bitmap.h"
#include "gui/windows/opengl/TexturePool.h"

#include <vector>

namespace gui {

/// A bitmap that keeps a copy of its pixels in a texture once OpenGL has drawn it, and uploads only what changed.
/// Every bitmap of a Windows window is one.
class AcceleratedBitmap : public Bitmap {
public:
    explicit AcceleratedBitmap(DeviceBacking& deviceBacking) : Bitmap(deviceBacking) {}
    ~AcceleratedBitmap() override;

    /// Binds the texture, brought up to date, to the active unit. On the render thread.
    void bindTexture(const std::shared_ptr<TexturePool>& pool) const;

protected:
    void changed(const PixelRect& rect) override;
    void update() override;

private:
    static constexpr std::size_t maxDirtyRects = 3;

    struct Texture {
        std::shared_ptr<TexturePool> pool;
        TexturePool::Id id = 0;
        bool needsFullUpload = true;
        std::vector<PixelRect> dirtyRects;
    };

    void upload() const;

    mutable Texture texture;
};

} // namespace gui
