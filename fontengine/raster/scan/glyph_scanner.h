// The scan converter for bitmaps: a pixel is ink when its centre is inside the outline (even-odd),
// or when a stroke would otherwise break or a tip vanish.
#pragma once

#include "fontengine/raster/raster_font.h"
#include "fontengine/raster/scan/dropout.h"
#include "fontengine/raster/scan/flatten.h"
#include "fontengine/raster/scan/span_image.h"

namespace vern::fontengine {

struct ScanSettings {
    Fixed flatness = 0;
    bool keepsEveryCorner = true;  // else dropout control sees only those where a contour turns
    bool thinsSlopes = false;      // so that diagonals look no heavier than one-pixel stems
    bool separates = false;        // parts that touch in the bitmap only are pulled apart
    LinearMap toCharacter;         // decides between equally good ways to do so
    Flips flips;

    static ScanSettings of(const RasterFont& font);
};

// Fails with NoMemory for a glyph too intricate or too tall to be kept as a bitmap.
class GlyphScanner final : public PolygonSink {
public:
    void configure(const ScanSettings& settings);

    void begin() override;
    void moveTo(FixedPoint to) override;
    void lineTo(FixedPoint to) override;
    void closePath() override;
    void end() override { closePath(); }

    void toRuns(RunArray& runs);

private:
    void traceContour();
    void addCorner(Point corner, Point incoming, Point outgoing);
    void addCrossings(Point from, Point to);
    Node& addNode(Wide x, Wide y);
    bool linkContour(size_t firstNode);
    void pairCrossings(int32_t y);

    ScanSettings settings_;
    Vector<Point> contour_;    // the open subpath
    size_t pointCount_ = 0;    // of the glyph, repeated points included
    size_t contourStart_ = 0;  // what that count was when the subpath began
    Arena<Node> nodes_;
    Vector<Tip> tips_;
    int32_t firstRow_ = 0, lastRow_ = 0;  // that have crossings
    SpanImage image_;
};

}  // namespace vern::fontengine
