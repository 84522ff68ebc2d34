// A rectangle as the port's current path, for what is filled or clipped as a box.
#pragma once

#include <vern/graphics.h>

namespace vern::content {

// Replaces the port's path with the rectangle, closed, in the port's current space.
inline void setRectanglePath(GFPort port, const FixedRect& rect) {
    using namespace graphics;
    GFNewPath(port);
    GFMoveTo(port, {rect.left, rect.bottom});
    GFLineTo(port, {rect.left, rect.top});
    GFLineTo(port, {rect.right, rect.top});
    GFLineTo(port, {rect.right, rect.bottom});
    GFClosePath(port);
}

}  // namespace vern::content
