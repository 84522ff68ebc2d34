// Turns a path into the outline of its stroke, to be filled by the non-zero rule.
#pragma once

#include "platform/graphics/path/dasher.h"

namespace vern::graphics {

// No line or rule is drawn thinner, in pixels, lest it fade away. A width of zero asks for a whole pixel.
constexpr double kThinnestMark = 0.5;

// In the order of PDF's numbers.
enum class LineCap : uint8_t { Butt, Round, Square };
enum class LineJoin : uint8_t { Miter, Round, Bevel };

struct LineStyle {
    double width = 1;
    double miterLimit = 10;
    LineCap cap = LineCap::Butt;
    LineJoin join = LineJoin::Miter;
    DashPattern dash;
};

// Holds the working memory of strokes.
class Stroker {
public:
    // The outline, valid until the next call. It is right within `view`; outside, parts may be missing.
    const Polylines& outline(const Path& path, const LineStyle& style, const Matrix& userToDevice, const Box& view);

    // How strongly the last outline is to be painted: less than 1 when it stands for dashes too fine to draw.
    double opacity() const { return opacity_; }

private:
    Polylines lines_, dashes_, outline_;
    double opacity_ = 1;
    std::vector<Polylines::Vertex> chain_;
};

}  // namespace vern::graphics
