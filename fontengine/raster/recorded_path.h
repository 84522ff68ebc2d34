// An outline kept until it is known to be whole, since the interpreter may start over or fail.
#pragma once

#include <cstdint>

#include "fontengine/font_desc.h"
#include "fontengine/raster/path_sink.h"
#include "fontengine/raster/wide.h"
#include "support/memory/containers.h"

namespace vern::fontengine {

class RecordedPath final : public PathSink {
public:
    void clear();

    // Keeps what is recorded so far, whatever follows, and moves what follows by `offset`.
    void startComponent(Point offset);

    // Puts the coordinates that miss a pixel boundary by a rounding error on it.
    void settleOnGrid();

    void replay(PathSink& sink) const;

    // Around every point, with exclusive upper bounds; all zero for an empty path.
    FontBox controlBox() const;

    void begin() override;
    void moveTo(FixedPoint to) override;
    void lineTo(FixedPoint to) override;
    void curveTo(FixedPoint from, FixedPoint control1, FixedPoint control2, FixedPoint to) override;
    void closePath() override;

private:
    enum class Verb : uint8_t { Move, Line, Curve, Close };

    void addPoint(FixedPoint point) { points_.push_back((Point::of(point) + offset_).narrowed()); }

    Vector<Verb> verbs_;
    Vector<FixedPoint> points_;
    size_t keptVerbs_ = 0, keptPoints_ = 0;
    Point offset_;
};

}  // namespace vern::fontengine
