// Draws a charstring's segments: through the hints and the flips, into a path sink.
#pragma once

#include <array>

#include "fontengine/raster/hints/hinter.h"
#include "fontengine/raster/path_sink.h"
#include "fontengine/raster/raster_font.h"

namespace vern::fontengine {

// Its operations take absolute points of character space.
class Pen {
public:
    Pen(const RasterFont& font, Hinting hinting, Hinter& hinter, PathSink& sink)
        : font_(font), hinting_(hinting), hinter_(hinter), sink_(sink) {}

    Point position() const { return position_; }
    void setPosition(Point position) { position_ = position; }

    // Discards whatever was drawn.
    void begin();
    void moveTo(Point to);
    void lineTo(Point to);

    // A line that stays parallel to `axis`, even when the hints have changed since its start.
    void lineAlong(Axis axis, Wide distance);

    void curveTo(Point control1, Point control2, Point to);
    void closePath();
    void finish();

    // Between these two, `moveTo` gives the reference point and the six points of two curves.
    // They are drawn flat when they bulge by less than `height` hundredths of a pixel.
    void startFlex();
    void endFlex(Wide height);

private:
    static constexpr int kFlexPoints = 7;

    bool fitFlex(Wide height);
    void drawLine(Point to);
    void drawCurve(Point control1, Point control2, Point to);
    void openSubpath();
    void closeSubpath();
    FixedPoint flipped(Point point) const { return font_.flips(point).narrowed(); }

    const RasterFont& font_;
    Hinting hinting_;
    Hinter& hinter_;
    PathSink& sink_;

    Point position_, subpathStart_;
    Point mapped_;  // the position after the hints and the transform
    bool subpathOpen_ = false;

    bool inFlex_ = false;
    int flexCount_ = 0;
    std::array<Point, kFlexPoints + 1> flexPositions_, flexMapped_;  // one too many spoils the flex
};

}  // namespace vern::fontengine
