/*
 * Draws bitmaps, lines, gradient fills and rectangles with the fixed-function pipeline of OpenGL.
 * initialize() must succeed first, with a context current, and beginFrame() sets the viewport that
 * all drawing is clipped to. Bitmaps and rectangles become one quad in corners, while lines and
 * fills go through the shared mesh and drawMesh(). Colour and texturing are cached to spare calls,
 * so code that changes them behind the cache must put them back or reset it.
 */
#include "gui/windows/opengl/AcceleratedRenderer.h"

#include "core/text/Strings.h"
#include "gui/windows/opengl/AcceleratedBitmap.h"

#include <charconv>

namespace gui {
namespace {

constexpr GLenum imageUnit = GL_TEXTURE0;
constexpr GLenum maskUnit = GL_TEXTURE1;

std::string_view driverString(GLenum name) {
    // Null without a current context; the empty string then fails the version check.
    const auto* text = reinterpret_cast<const char*>(glGetString(name));
    return text != nullptr ? text : "";
}

/// Major and minor number, or zeros.
std::pair<int, int> parseVersion(std::string_view text) {
    const char* const end = text.data() + text.size();
    std::pair<int, int> version;
    const auto [point, error] = std::from_chars(text.data(), end, version.first);
    // A text that starts with 2.1 gives 2 and 1, whatever follows; a lone 2 without a point gives
    // zeros.
    const bool isReadable = error == std::errc{} && point != end && *point == '.' &&
                            std::from_chars(point + 1, end, version.second).ec == std::errc{};
    return isReadable ? version : std::pair{0, 0};
}

bool containsInAnyCase(std::string_view text, std::string_view word) {
    const auto isSameLetter = [](char a, char b) { return toAsciiLower(a) == toAsciiLower(b); };
    return std::search(text.begin(), text.end(), word.begin(), word.end(), isSameLetter) != text.end();
}

/// Makes the active unit multiply what it is given by its texture. The texture's fourth byte is a transparency, so
/// one minus it is the alpha.
void setCombiner(GLint incomingColorOperand, GLint textureColorOperand) {
    const std::pair<GLenum, GLint> settings[]{
        {GL_TEXTURE_ENV_MODE, GL_COMBINE},
        {GL_COMBINE_RGB, GL_MODULATE},
        {GL_SOURCE0_RGB, GL_PREVIOUS},
        {GL_OPERAND0_RGB, incomingColorOperand},
        {GL_SOURCE1_RGB, GL_TEXTURE},
        {GL_OPERAND1_RGB, textureColorOperand},
        {GL_COMBINE_ALPHA, GL_MODULATE},
        {GL_SOURCE0_ALPHA, GL_PREVIOUS},
        {GL_OPERAND0_ALPHA, GL_SRC_ALPHA},
        {GL_SOURCE1_ALPHA, GL_TEXTURE},
        {GL_OPERAND1_ALPHA, GL_ONE_MINUS_SRC_ALPHA},
    };
    for (const auto& [name, value] : settings)
        glTexEnvi(GL_TEXTURE_ENV, name, value);
}

// Acts on the unit that selectUnit() chose last.
void enableTexture(bool on) {
    (on ? glEnable : glDisable)(GL_TEXTURE_2D);
    (on ? glEnableClientState : glDisableClientState)(GL_TEXTURE_COORD_ARRAY);
}

// In the order of a triangle strip: the first three corners make one triangle, the last three the
// other.
std::array<Point, 4> cornersOf(const PixelRect& rect) {
    const auto corner = [](int x, int y) { return Point{static_cast<float>(x), static_cast<float>(y)}; };
    return {corner(rect.left, rect.top), corner(rect.right, rect.top), corner(rect.left, rect.bottom),
            corner(rect.right, rect.bottom)};
}

/// Textures take only the alpha of the current colour.
Color opacityColor(int opacity) {
    // The opacity must lie within 0 to 255, as the cast would turn 256 into 0.
    return {0, 0, 0, static_cast<std::uint8_t>(opacity)};
}

} // namespace

bool AcceleratedRenderer::acceptsDriver(std::string_view version, std::string_view extensions, std::string_view vendor,
                                        GraphicsAccelerationMode mode) {
    constexpr std::pair oldestVersion{1, 3};
    // Pairs compare the major number first, so 2.0 passes and 1.2 does not.
    return parseVersion(version) >= oldestVersion &&
           extensions.find("GL_ARB_texture_non_power_of_two") != std::string_view::npos &&
           ((mode & graphicsMode::anyVendorBit) != 0 || !containsInAnyCase(vendor, "MATROX"));
}

// The lookup needs a current context. glMultiTexCoord2f must exist too, but its address is not
// kept.
bool AcceleratedRenderer::findEntryPoints() {
    glActiveTexture = findOpenGLFunction<PFNGLACTIVETEXTUREPROC>("glActiveTexture");
    glClientActiveTexture = findOpenGLFunction<PFNGLCLIENTACTIVETEXTUREPROC>("glClientActiveTexture");
    return glActiveTexture != nullptr && glClientActiveTexture != nullptr &&
           wglGetProcAddress("glMultiTexCoord2f") != nullptr;
}

bool AcceleratedRenderer::initialize() {
    if (!acceptsDriver(driverString(GL_VERSION), driverString(GL_EXTENSIONS), driverString(GL_VENDOR),
                       graphicsAccelerationMode) ||
        !findEntryPoints())
        return false;

    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glShadeModel(GL_SMOOTH);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    // The source is added as it is, so its colour must already be multiplied by its alpha.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glEnableClientState(GL_VERTEX_ARRAY);

    selectUnit(maskUnit);
    // OpenGL keeps this address and reads the array at draw time. bind() therefore rewrites the
    // coordinates in place, and the renderer must not move in memory.
    glTexCoordPointer(2, GL_FLOAT, sizeof(Point), maskCoordinates.data());
    // The mask scales colour and alpha alike by one minus its fourth byte, so the colour stays
    // multiplied by the alpha.
    setCombiner(GL_SRC_COLOR, GL_ONE_MINUS_SRC_ALPHA);
    // The image unit stays selected from here on; drawMaskedBitmap() selects it again when its
    // mask is done.
    selectUnit(imageUnit);
    glTexCoordPointer(2, GL_FLOAT, sizeof(Point), imageCoordinates.data());
    // Colour is the texture's times the opacity, and alpha is the opacity times one minus the
    // fourth byte. At half opacity, a colour of 0.8 with a fourth byte of 0 gives 0.4 and an alpha
    // of 0.5.
    setCombiner(GL_SRC_ALPHA, GL_SRC_COLOR);
    return true;
}

void AcceleratedRenderer::beginFrame(const PixelRect& newViewport) {
    if (newViewport != viewport) {
        viewport = newViewport;
        glViewport(viewport.left, viewport.top, viewport.width(), viewport.height());
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // Puts the origin at the top left with y pointing down, one unit to a pixel, so pixel
        // rectangles serve as vertices unchanged.
        glOrtho(0.0, viewport.width(), viewport.height(), 0.0, 0.0, 1.0);
        glMatrixMode(GL_MODELVIEW);
    }
    // Bitmaps give their textures back to the pool when they are destroyed; the deletion waits
    // until here, on the way into a frame.
    textures->deleteReleased();
    glClear(GL_COLOR_BUFFER_BIT);
    glVertexPointer(2, GL_FLOAT, sizeof(Point), corners.data());
}

void AcceleratedRenderer::drawBitmap(const Bitmap& source, const Rect& destination, Point sourcePoint, int opacity) {
    const PixelRect place = placeOf(source, destination, sourcePoint);
    const PixelRect area = visiblePart(destination).intersected(place);
    if (area.isEmpty())
        return;
    bindImage(source, place, area, opacity);
    drawQuad(area);
}

void AcceleratedRenderer::drawMaskedBitmap(const Bitmap& source, const Rect& destination, Point sourcePoint,
                                           const Bitmap& mask, Point maskPoint, int opacity) {
    const PixelRect place = placeOf(source, destination, sourcePoint);
    const PixelRect maskPlace = placeOf(mask, destination, maskPoint);
    // Neither texture is read outside its own bounds, since the area lies within both.
    const PixelRect area = visiblePart(destination).intersected(place).intersected(maskPlace);
    if (area.isEmpty())
        return;
    bindImage(source, place, area, opacity);

    selectUnit(maskUnit);
    bind(mask, maskPlace, area, maskCoordinates);
    // setTexturing() keeps track of the image unit alone, so the mask unit is switched directly,
    // and off again before anything else is drawn.
    enableTexture(true);
    drawQuad(area);
    enableTexture(false);
    selectUnit(imageUnit);
}

void AcceleratedRenderer::drawLine(const Rect& clip, Point from, Point to, Color color, float width) {
    const PixelRect area = visiblePart(clip);
    const auto line = StraightLine::between(from, to, width, backing.scale());
    if (area.isEmpty() || !line)
        return;
    mesh.buildLine(*line, color);
    drawMesh(area);
}

void AcceleratedRenderer::fillPath(const Gradient& gradient, const Rect& destination, const Rect& area,
                                   Point curveOrigin, CurveAxes axes, int opacity) {
    const PixelRect visible = visiblePart(destination);
    if (visible.isEmpty())
        return;
    mesh.buildFill(gradient, CurvePlacement::of(visible, destination, area, curveOrigin, axes, backing.scale()),
                   opacity);
    drawMesh(visible);
}

void AcceleratedRenderer::fillRect(const Rect& rect, Color color) {
    const PixelRect area = visiblePart(rect);
    if (area.isEmpty())
        return;
    setTexturing(false);
    setColor(color);
    drawQuad(area);
}

void AcceleratedRenderer::setPixel(Point point, Color color) {
    fillRect(Rect::fromSize(point, 1.0f, 1.0f), color);
}

PixelRect AcceleratedRenderer::visiblePart(const Rect& rect) const {
    // Relative to the top left corner of the viewport, wherever that lies in the window.
    return snapToPixels(rect, backing.scale()).intersected({0, 0, viewport.width(), viewport.height()});
}

/// Where the whole bitmap would lie.
PixelRect AcceleratedRenderer::placeOf(const Bitmap& bitmap, const Rect& destination, Point sourcePoint) const {
    // With a destination at (50, 20) and a source point of (10, 5), the bitmap starts at (40, 15)
    // at scale 1. Whole pixels let the nearest filter map texels to pixels one to one.
    return bitmap.pixelBounds().moved(snapToPixels(destination.topLeft() - sourcePoint, backing.scale()));
}

void AcceleratedRenderer::bind(const Bitmap& bitmap, const PixelRect& place, const PixelRect& area, Quad& coordinates) {
    // Throws std::bad_cast for a bitmap of another class.
    dynamic_cast<const AcceleratedBitmap&>(bitmap).bindTexture(textures);
    // For a place at (40, 15) of 100 by 50 and an area from (50, 20) to (90, 40), the moved
    // corners run from (10, 5) to (50, 25), and the coordinates from 0.1 to 0.5 both ways. The
    // callers have ruled out an empty area, so the place has a size to divide by.
    coordinates = cornersOf(area.moved(-place.topLeft()));
    for (Point& corner : coordinates)
        corner = {corner.x / static_cast<float>(place.width()), corner.y / static_cast<float>(place.height())};
}

void AcceleratedRenderer::bindImage(const Bitmap& source, const PixelRect& place, const PixelRect& area, int opacity) {
    bind(source, place, area, imageCoordinates);
    setTexturing(true);
    setColor(opacityColor(opacity));
}

void AcceleratedRenderer::setColor(Color color) {
    if (currentColor == color)
        return;
    currentColor = color;
    const auto [red, green, blue, alpha] = MeshColor::from(color);
    glColor4f(red, green, blue, alpha);
}

void AcceleratedRenderer::setTexturing(bool on) {
    if (isTexturing == on)
        return;
    isTexturing = on;
    enableTexture(on);
}

void AcceleratedRenderer::selectUnit(GLenum unit) {
    // The first call steers the texture state, the second the coordinate array; both must name the
    // same unit.
    glActiveTexture(unit);
    glClientActiveTexture(unit);
}

void AcceleratedRenderer::drawQuad(const PixelRect& area) {
    // The vertex pointer already refers to corners, so new values are enough.
    corners = cornersOf(area);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, static_cast<GLsizei>(corners.size()));
}

void AcceleratedRenderer::drawMesh(const PixelRect& clip) {
    setTexturing(false);
    // The scissor counts from the bottom of the window. In a viewport from 20 to 120, a clip from
    // 10 to 30 starts at 120 - 30 = 90 and is 20 high.
    glScissor(viewport.left + clip.left, viewport.bottom - clip.bottom, clip.width(), clip.height());
    glEnable(GL_SCISSOR_TEST);
    glEnableClientState(GL_COLOR_ARRAY);
    mesh.forEachStrip([](std::span<const CurveMesh::Vertex> strip) {
        // Position and colour lie side by side in a vertex, so both pointers step by the size of a
        // whole vertex.
        glVertexPointer(2, GL_FLOAT, sizeof(CurveMesh::Vertex), &strip.front().position);
        glColorPointer(4, GL_FLOAT, sizeof(CurveMesh::Vertex), &strip.front().color);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, static_cast<GLsizei>(strip.size()));
    });
    glDisableClientState(GL_COLOR_ARRAY);
    // Left on, the test would also confine the glClear() of the next frame.
    glDisable(GL_SCISSOR_TEST);
    // drawQuad() counts on this pointer, which the strips have replaced.
    glVertexPointer(2, GL_FLOAT, sizeof(Point), corners.data());
    // Drawing with a colour array leaves OpenGL's current colour undefined, so the next setColor()
    // must send its colour even if it is the same as before.
    currentColor.reset();
}

} // namespace gui
