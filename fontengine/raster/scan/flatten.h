// Turns Bezier curves into lines, for both scan converters.
#pragma once

#include "fontengine/raster/path_sink.h"
#include "fontengine/raster/transform.h"

namespace vern::fontengine {

// A path sink that deals in lines only.
class PolygonSink : public PathSink {
public:
    void curveTo(FixedPoint from, FixedPoint control1, FixedPoint control2, FixedPoint to) final;

protected:
    explicit PolygonSink(Fixed flatness = 0) : flatness_(flatness) {}
    ~PolygonSink() = default;

    Fixed flatness_;  // pixels
    Flips flips_;     // those that the points have been through; undone here, so that mirror images round alike
};

}  // namespace vern::fontengine
