// Where an outline goes.
#pragma once

#include "fontengine/arithmetic.h"

namespace vern::fontengine {

enum class Hinting : bool { Off, On };

// Points are in device pixels. Every subpath starts with `moveTo` and has at least one segment;
// all are closed, except that a stroked font may leave its last one open.
class PathSink {
public:
    // Starts a glyph, and forgets whatever came before.
    virtual void begin() = 0;
    virtual void moveTo(FixedPoint to) = 0;
    virtual void lineTo(FixedPoint to) = 0;
    virtual void curveTo(FixedPoint from, FixedPoint control1, FixedPoint control2, FixedPoint to) = 0;
    virtual void closePath() = 0;
    virtual void end() {}

protected:
    ~PathSink() = default;
};

}  // namespace vern::fontengine
