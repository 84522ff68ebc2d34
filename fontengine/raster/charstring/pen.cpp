/*
 * Turns character-space moves, lines and curves into segments for the sink. While the hinter is
 * collecting, lineTo and curveTo only note their segments with it; otherwise points are mapped
 * through the hinter, and flipped just before they reach the sink. position_ holds the current
 * point unmapped, while mapped_ is where the next drawn segment starts. A flex gathers its moves
 * first and becomes two curves or one line when it ends.
 */
#include "fontengine/raster/charstring/pen.h"

#include <algorithm>

#include "fontengine/raster/charstring/operand_stack.h"

namespace vern::fontengine {
namespace {

// Indices into flexPositions_ and flexMapped_, in the order in which the moves arrive.
enum FlexPoint { kReference, kAfterStart, kBeforeJoint, kJoint, kAfterJoint, kBeforeEnd, kEnd };

}  // namespace

void Pen::begin() {
    subpathOpen_ = inFlex_ = false;
    sink_.begin();
}

void Pen::moveTo(Point to) {
    position_ = to;
    // An eighth point is still stored and counted, so that endFlex finds a count other than seven
    // and fails the glyph.
    if (inFlex_ && flexCount_ < std::ssize(flexPositions_)) {
        flexPositions_[flexCount_] = to;
        flexMapped_[flexCount_++] = hinter_.map(to);
        return;
    }
    closeSubpath();
    subpathStart_ = to;
    mapped_ = hinter_.map(to);
}

void Pen::lineTo(Point to) {
    if (hinter_.isCollecting())
        hinter_.noteSegment(position_, to);
    else
        drawLine(hinter_.map(to));
    position_ = to;
}

void Pen::lineAlong(Axis axis, Wide distance) {
    const Point to = position_ + Point::along(axis, distance);
    if (!hinter_.mapsEachAxisAlone()) return lineTo(to);

    // Starting from mapped_ keeps the other coordinate as it was drawn; mapping it afresh could
    // tilt the line after a change of hints.
    Point mapped = mapped_;
    mapped[axis] = hinter_.mapAlong(axis, to[axis]);
    drawLine(mapped);
    position_ = to;
}

void Pen::curveTo(Point control1, Point control2, Point to) {
    if (hinter_.isCollecting()) {
        hinter_.noteSegment(position_, control1);
        hinter_.noteSegment(control2, to);
    } else {
        drawCurve(hinter_.map(control1), hinter_.map(control2), hinter_.map(to));
    }
    position_ = to;
}

void Pen::closePath() {
    if (hinter_.isCollecting()) hinter_.noteSegment(position_, subpathStart_);
    closeSubpath();
}

void Pen::finish() {
    if (!font_.stroked) closeSubpath();
    sink_.end();
}

void Pen::startFlex() {
    inFlex_ = true;
    flexCount_ = 0;
}

void Pen::endFlex(Wide height) {
    require(inFlex_ && flexCount_ == kFlexPoints);
    inFlex_ = false;
    if (hinter_.isCollecting()) return;

    const auto& p = flexMapped_;
    const bool fits = hinting_ == Hinting::On && font_.transform.forward().isDiagonal();
    if (fits && !fitFlex(height)) return drawLine(p[kEnd]);
    drawCurve(p[kAfterStart], p[kBeforeJoint], p[kJoint]);
    drawCurve(p[kAfterJoint], p[kBeforeEnd], p[kEnd]);
}

// Gives the flex a depth of whole pixels, or none; answers whether a curve is left.
bool Pen::fitFlex(Wide height) {
    constexpr Wide kNegligibleDepth = 0x42;  // a thousandth of a unit
    auto& p = flexMapped_;
    const Point bulge = flexPositions_[kJoint] - flexPositions_[kReference];
    const Axis axis = absolute(bulge.y) > absolute(bulge.x) ? kAxisY : kAxisX;
    const Wide depth = font_.transform.toDevice(axis, roundTo(bulge[axis]));
    const Wide reference = p[kReference][axis], end = p[kEnd][axis];

    // A height of 50 flattens a bulge of less than half a pixel. The second test keeps the divisor
    // below from being zero.
    if (absolute(depth) < height / 100 && p[kJoint][axis] != end) {
        // Scales the controls about the end as the joint drops to the reference. If reference and
        // end are level, the ratio is 0 and a line is left.
        const Wide ratio = absolute(over(reference - end, p[kJoint][axis] - end));
        for (FlexPoint control : {kAfterStart, kBeforeJoint, kAfterJoint, kBeforeEnd})
            p[control][axis] = end + times(p[control][axis] - end, ratio);
        p[kJoint][axis] = reference;
    }
    if (absolute(font_.transform.toCharacter(axis, p[kJoint][axis] - reference)) > kNegligibleDepth) {
        // Mirrored within its pixel, the joint has exactly that many pixel centres to the reference.
        const Wide pixels = std::max(roundTo(absolute(depth)), kPixel);
        const Wide sampleOffset = font_.stroked ? 0 : kHalfPixel;
        const Wide target = reference - sampleOffset + (depth < 0 ? -pixels : pixels);
        // For a filled glyph with the reference at 10.2 and a depth of one pixel, target is 10.7,
        // mirrored to 10.3, and the joint lands at 10.8: only the centre at 10.5 lies between.
        const Wide shift = ceilTo(target) + floorTo(target) - target + sampleOffset - p[kJoint][axis];
        for (FlexPoint moved : {kBeforeJoint, kJoint, kAfterJoint}) p[moved][axis] += shift;
    }
    return p[kJoint].x != p[kEnd].x && p[kJoint].y != p[kEnd].y;
}

void Pen::drawLine(Point to) {
    openSubpath();
    sink_.lineTo(flipped(to));
    mapped_ = to;
}

void Pen::drawCurve(Point control1, Point control2, Point to) {
    openSubpath();
    sink_.curveTo(flipped(mapped_), flipped(control1), flipped(control2), flipped(to));
    mapped_ = to;
}

// A subpath starts with its first segment, so the sink never hears of a move that leads nowhere.
void Pen::openSubpath() {
    // Has to run before mapped_ is updated, while that still holds the segment's start.
    if (!subpathOpen_) sink_.moveTo(flipped(mapped_));
    subpathOpen_ = true;
}

void Pen::closeSubpath() {
    if (subpathOpen_) sink_.closePath();
    subpathOpen_ = false;
}

}  // namespace vern::fontengine
