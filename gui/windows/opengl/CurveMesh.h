#pragma once

#include "gui/drawing/CurveSampler.h"

#include <vector>

namespace gui {

/// Premultiplied, each channel 0 to 1.
struct MeshColor {
    static MeshColor from(Color color);

    float red = 0.0f;
    float green = 0.0f;
    float blue = 0.0f;
    float alpha = 0.0f;
};

/// Curve fills and lines as triangle strips in device pixels, anti-aliased by strips whose colour fades across them.
///
/// The mesh is a row of columns with equally many vertices, and strip i joins vertices i and i + 1 of every column.
/// It keeps its memory from one shape to the next.
class CurveMesh {
public:
    struct Vertex {
        Point position;
        MeshColor color;
    };

    /// Has a column only where a curve bends noticeably.
    void buildFill(const Gradient& gradient, const CurvePlacement& placement, int opacity);
    void buildLine(const StraightLine& line, Color color);

    /// In drawing order. A strip that would draw nothing is left out.
    template <typename Draw>
    void forEachStrip(Draw draw) const {
        for (const Strip& strip : strips) {
            if (strip.isVisible)
                draw(std::span<const Vertex>(strip.vertices));
        }
    }

private:
    struct Strip {
        std::vector<Vertex> vertices;
        bool isVisible = false;
    };

    /// Four for each line, and one each at the area's bottom and top.
    static constexpr std::size_t tallestColumn = 4 * Gradient::maxCurves + 2;

    using Crossings = std::array<LineCrossing, Gradient::maxCurves>;

    void clear();
    void addFillColumn(int column, const Crossings& crossings, const Gradient& gradient,
                       const CurvePlacement& placement, int opacity);
    void addColumn(std::span<const Vertex> column, CurveAxes axes);

    std::array<Strip, tallestColumn - 1> strips;
};

} // namespace gui
