// The scan converter for large glyphs: a pixel is ink when the outline passes through it, or winds
// around it.
#pragma once

#include <cstdint>

#include "fontengine/raster/runs.h"
#include "fontengine/raster/scan/flatten.h"
#include "fontengine/raster/wide.h"

namespace vern::fontengine {

// Fails with ScanBufferFull for a point beyond 16 bits, and with NoMemory for an absurd outline.
class OutlineScanner final : public PolygonSink {
public:
    explicit OutlineScanner(Fixed flatness) : PolygonSink(flatness) {}

    void begin() override;
    void moveTo(FixedPoint to) override;
    void lineTo(FixedPoint to) override;
    void closePath() override;
    void end() override { closePath(); }

    // Fails with BadPathRecord when the edges do not balance, as those of an open path may not.
    void toRuns(RunArray& runs);

private:
    // What one edge does in one row.
    struct Touch {
        int32_t row;
        Run columns;
        int32_t winding;  // in halves: one for each of the row's two boundaries that the edge reaches
    };

    void addEdge(Point from, Point to);

    Vector<Touch> touches_;
    int32_t work_ = 0;
    Point current_, start_;
};

}  // namespace vern::fontengine
