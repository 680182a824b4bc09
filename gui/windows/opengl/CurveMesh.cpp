/*
 * Builds fills and lines as columns of coloured vertices, which end up in strips. For a fill, one
 * sampler per layer steps along the pixel columns, and a column is emitted only where a slope has
 * changed enough; its vertices are stacked from the bottom row up, and rows grow downwards. A line
 * needs just four columns. Columns of one shape must have equal vertex counts, since vertex i of
 * one column is joined to vertex i of the next.
 */
#include "gui/windows/opengl/CurveMesh.h"

namespace gui {
namespace {

/// An edge fades over this much more to either side, as it would if pixels were averaged over their area.
constexpr float halfPixel = 0.5f;

MeshColor blend(const MeshColor& from, const MeshColor& to, float share) {
    return {std::lerp(from.red, to.red, share), std::lerp(from.green, to.green, share),
            std::lerp(from.blue, to.blue, share), std::lerp(from.alpha, to.alpha, share)};
}

// Slopes are compared rather than heights, so a steep but straight stretch needs no columns in
// between.
bool slopesDiffer(const LineCrossing& a, const LineCrossing& b, float tolerance) {
    return std::abs(a.upperSlope - b.upperSlope) > tolerance || std::abs(a.lowerSlope - b.lowerSlope) > tolerance;
}

/// The rows of the four vertices that a line adds to a column, from the bottom up.
struct Band {
    /// Where the fill below the line starts.
    float base;
    // With y 10, a lower edge from 12 to 13 and an upper edge from 7 to 8, the fade starts at 13.5
    // and the solid part runs from 11.5 to 8.5. Clamping to y keeps the solid rows of a thin line
    // from crossing.
    float fadeStart;
    float solidBottom;
    float solidTop;

    Band(const LineCrossing& line, float freeFrom)
        : base(freeFrom), fadeStart(line.lower.end + halfPixel),
          solidBottom(std::max(line.y, line.lower.start - halfPixel)),
          solidTop(std::min(line.y, line.upper.end + halfPixel)) {}

    /// For a line that runs into the one below it, whose solid part ends at `lowerSolidTop`.
    void squeezeOnto(float lowerSolidTop) {
        solidTop = std::min(solidTop, lowerSolidTop);
        // If the lower solid part ends at 20 and this one's top is 16, they meet halfway at 18.
        // With a top of 19.5 the gap is too small to share, and this line starts at 20.
        solidBottom = lowerSolidTop - solidTop > 1.0f ? 0.5f * (lowerSolidTop + solidTop) : lowerSolidTop;
        // The three rows coincide, so their strips have no height, but the line still adds four
        // vertices.
        base = fadeStart = solidBottom;
    }
};

} // namespace

MeshColor MeshColor::from(Color color) {
    constexpr float perStep = 1.0f / 255.0f;
    const float alpha = static_cast<float>(color.alpha) * perStep;
    const auto premultiplied = [alpha](std::uint8_t value) { return static_cast<float>(value) * perStep * alpha; };
    return {premultiplied(color.red), premultiplied(color.green), premultiplied(color.blue), alpha};
}

void CurveMesh::buildFill(const Gradient& gradient, const CurvePlacement& placement, int opacity) {
    // How far, in pixels, a straight stretch of the mesh may stray from its curve.
    constexpr float greatestError = 0.2f;

    clear();
    const auto layers = gradient.layers();
    std::array<std::optional<CurveSampler>, Gradient::maxCurves> samplers;
    Crossings current{};
    // Each call of next() moves a sampler on by one column, so all layers must be stepped
    // together.
    for (std::size_t i = 0; i < layers.size(); ++i)
        current[i] = samplers[i].emplace(layers[i], placement).next();

    const int first = placement.visible.left;
    const int last = placement.visible.right - 1;
    Crossings emitted = current;
    int emittedColumn = first;
    for (int column = first; column < last; ++column) {
        // An error in slope grows with distance. Ten columns from the last one emitted, counting
        // the next, slopes may differ by 0.02, which adds up to 0.2 pixels.
        const float tolerance = greatestError / static_cast<float>(column - emittedColumn + 1);
        Crossings following{};
        bool bends = false;
        for (std::size_t i = 0; i < layers.size(); ++i) {
            following[i] = samplers[i]->next();
            // Looking one column ahead ends the straight stretch just before a bend instead of
            // after it.
            bends |=
                slopesDiffer(current[i], emitted[i], tolerance) || slopesDiffer(following[i], emitted[i], tolerance);
        }
        if (column == first || bends) {
            addFillColumn(column, current, gradient, placement, opacity);
            emitted = current;
            emittedColumn = column;
        }
        current = following;
    }
    // Once more beyond the last column, so that the mesh covers its middle.
    addFillColumn(last, current, gradient, placement, opacity);
    addFillColumn(last + 1, current, gradient, placement, opacity);
}

void CurveMesh::addFillColumn(int column, const Crossings& crossings, const Gradient& gradient,
                              const CurvePlacement& placement, int opacity) {
    // Just left of the pixel's middle, so that no rounding leaves the first column out.
    const float x = static_cast<float>(column) + 0.499f;
    std::array<Vertex, tallestColumn> vertices;
    std::size_t count = 0;
    const auto add = [&](float y, const MeshColor& color) { vertices[count++] = {{x, y}, color}; };
    const auto faded = [opacity](Color color) { return MeshColor::from(color.faded(opacity)); };

    const auto layers = gradient.layers();
    auto freeFrom = static_cast<float>(placement.area.bottom);
    MeshColor baseColor = faded(gradient.bottomColor);
    // The last layer is the lowest line, so going backwards stacks the rows upwards.
    for (auto i = layers.size(); i-- > 0;) {
        Band band(crossings[i], freeFrom);
        MeshColor belowColor = faded(layers[i].belowColor);
        if (i + 1 == layers.size()) {
            // A line that dips below the area takes the base down with it, which keeps the rows in
            // order.
            freeFrom = band.base = std::max(freeFrom, band.fadeStart);
            belowColor = blend(belowColor, baseColor, placement.depthOf(band.fadeStart));
        } else if (freeFrom < band.fadeStart) {
            // The last vertex added is the solid top of the line below.
            band.squeezeOnto(vertices[count - 1].position.y);
        }
        add(band.base, baseColor);
        add(band.fadeStart, belowColor);
        add(band.solidBottom, faded(layers[i].lineColor));
        add(band.solidTop, faded(layers[i].lineColor));
        // The minimum keeps the free space from moving down again where this line lies under the
        // top of a lower one.
        freeFrom = std::min(freeFrom, crossings[i].upper.start - halfPixel);
        baseColor = faded(layers[i].aboveColor);
    }
    // Without layers, only this row and the next are added, and the column is a plain gradient.
    add(freeFrom, blend(faded(gradient.topColor), baseColor, placement.depthOf(freeFrom)));
    add(std::min(freeFrom, static_cast<float>(placement.area.top)), faded(gradient.topColor));
    addColumn(std::span(vertices).first(count), placement.axes);
}

void CurveMesh::buildLine(const StraightLine& line, Color color) {
    clear();
    const float steepness = std::abs(line.slope);
    // Half the line's height within a column, plus half of what it climbs there. Slope 0.75 and
    // width 2 give 0.5 * (1.25 * 2 + 0.75) = 1.625, and an inner value of 0.875.
    const float outer = 0.5f * (std::hypot(line.slope, 1.0f) * line.width + steepness);
    // Below half a pixel the two inked rows would change places.
    const float inner = std::max(outer - steepness, halfPixel);
    const auto addAt = [&](float x, float y, const MeshColor& ink) {
        addColumn(std::to_array<Vertex>({{{x, y - outer}, {}},
                                         {{x, y + 1.0f - inner}, ink},
                                         {{x, y + inner}, ink},
                                         {{x, y + outer + 1.0f}, {}}}),
                  line.axes);
    };
    // The outer columns are transparent, so each end of the line fades over one pixel.
    addAt(line.start.x - halfPixel, line.start.y - line.slope, {});
    addAt(line.start.x + halfPixel, line.start.y, MeshColor::from(color));
    addAt(line.end.x - halfPixel, line.end.y - line.slope, MeshColor::from(color));
    addAt(line.end.x + halfPixel, line.end.y, {});
}

void CurveMesh::clear() {
    // Strips that the next shape does not reach must be emptied too, or a line drawn after a fill
    // would bring back parts of it.
    for (Strip& strip : strips) {
        strip.vertices.clear();
        strip.isVisible = false;
    }
}

void CurveMesh::addColumn(std::span<const Vertex> column, CurveAxes axes) {
    for (std::size_t i = 0; i + 1 < column.size(); ++i) {
        // Inner vertices go into two strips. Each gets its own copy, so exchanging the axes does
        // not affect the other.
        for (Vertex vertex : column.subspan(i, 2)) {
            if (axes == CurveAxes::exchanged)
                std::swap(vertex.position.x, vertex.position.y);
            strips[i].vertices.push_back(vertex);
            strips[i].isVisible |= vertex.color.alpha > 0.0f;
        }
    }
}

} // namespace gui
