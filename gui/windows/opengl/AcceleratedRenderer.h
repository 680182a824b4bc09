#pragma once

#include "core/settings/DisplayPreferences.h"
#include "gui/drawing/Canvas.h"
#include "gui/windows/opengl/CurveMesh.h"
#include "gui/windows/opengl/OpenGL.h"
#include "gui/windows/opengl/TexturePool.h"

#include <memory>
#include <string_view>

namespace gui {

/// The drawing back end on fixed-function OpenGL 1.3: bitmaps are textured quads, lines and curve fills are meshes.
///
/// Every call needs the window's context current. Bitmaps must be `AcceleratedBitmap`s.
class AcceleratedRenderer : public Canvas::Owner {
public:
    explicit AcceleratedRenderer(DeviceBacking& deviceBacking) : backing(deviceBacking) {}
    AcceleratedRenderer(const AcceleratedRenderer&) = delete;
    AcceleratedRenderer& operator=(const AcceleratedRenderer&) = delete;

    /// Whether a driver that describes itself with these strings will do.
    static bool acceptsDriver(std::string_view version, std::string_view extensions, std::string_view vendor,
                              GraphicsAccelerationMode mode);

    /// Checks the driver and sets the state that never changes. Once for each context.
    [[nodiscard]] bool initialize();

    /// Once on each thread that draws.
    bool findEntryPoints();

    /// Clears the frame. The viewport is in OpenGL's window coordinates.
    void beginFrame(const PixelRect& newViewport);

    void deleteTextures() { textures->deleteAll(); }

    DeviceBacking& deviceBacking() const override { return backing; }
    void drawBitmap(const Bitmap& source, const Rect& destination, Point sourcePoint, int opacity) override;
    void drawMaskedBitmap(const Bitmap& source, const Rect& destination, Point sourcePoint, const Bitmap& mask,
                          Point maskPoint, int opacity) override;
    void drawLine(const Rect& clip, Point from, Point to, Color color, float width) override;
    void fillPath(const Gradient& gradient, const Rect& destination, const Rect& area, Point curveOrigin,
                  CurveAxes axes, int opacity) override;
    void fillRect(const Rect& rect, Color color) override;

    /// Always transparent: frames are not read back.
    Color getPixel(Point /*point*/) const override { return {}; }
    void setPixel(Point point, Color color) override;

private:
    /// The corners of a rectangle in the order of a triangle strip.
    using Quad = std::array<Point, 4>;

    PixelRect visiblePart(const Rect& rect) const;
    PixelRect placeOf(const Bitmap& bitmap, const Rect& destination, Point sourcePoint) const;
    void bind(const Bitmap& bitmap, const PixelRect& place, const PixelRect& area, Quad& coordinates);
    /// Binds `source` to the image unit, to be drawn at `opacity`.
    void bindImage(const Bitmap& source, const PixelRect& place, const PixelRect& area, int opacity);
    void setColor(Color color);
    void setTexturing(bool on);
    void selectUnit(GLenum unit);
    void drawQuad(const PixelRect& area);
    void drawMesh(const PixelRect& clip);

    DeviceBacking& backing;
    std::shared_ptr<TexturePool> textures = std::make_shared<TexturePool>();
    PixelRect viewport;
    CurveMesh mesh;

    // OpenGL holds pointers to these.
    Quad corners{};
    Quad imageCoordinates{};
    Quad maskCoordinates{};

    // Mirrors of OpenGL's state, which save redundant calls.
    std::optional<Color> currentColor;
    bool isTexturing = false;

    PFNGLACTIVETEXTUREPROC glActiveTexture = nullptr;
    PFNGLCLIENTACTIVETEXTUREPROC glClientActiveTexture = nullptr;
};

} // namespace gui
