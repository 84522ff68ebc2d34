// Adds ink where a thin part of a glyph passes between the centre lines of two rows.
#pragma once

#include <span>

#include "fontengine/raster/scan/span_image.h"

namespace vern::fontengine {

// A corner at which a contour stops going left, or right, or starts going the other way.
struct Tip {
    const Node* corner;
    bool pointsLeft;
};

// Joins the spans of strokes that would break, and extends those of tips that would be cut short.
void controlDropouts(SpanImage& image, std::span<const Tip> tips);

}  // namespace vern::fontengine
