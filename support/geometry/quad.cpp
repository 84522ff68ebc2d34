/*
 * Converts quads between 16-bit and Fixed coordinates and tests them against points, lines and
 * each other. The tests rest on meet, which intersects two segments in whole units with exact
 * 64-bit integers. FixedPointInFixedQuad sends a horizontal probe through the quad and counts the
 * crossings on both sides of the point. FixedQuadOverlap combines the edge test with corner tests,
 * since a quad inside another crosses none of its edges.
 */
#include <algorithm>
#include <array>
#include <cstring>

#include "support/geometry/geometry.h"

using namespace vern;

namespace {

// In whole units, and wide enough for products.
struct Point {
    // Rounded coordinates differ by up to 2^16, cross products reach about 2^33, and meet
    // multiplies one of those by a difference again, for about 2^49.
    int64_t x, y;

    Point operator-(Point other) const { return {x - other.x, y - other.y}; }
};

struct Segment {
    Point from, to;
};

Point nearest(FixedPoint p) { return {fixedRound(p.h), fixedRound(p.v)}; }

int64_t cross(Point a, Point b) { return a.x * b.y - a.y * b.x; }

// The ends of each range may come in either order, and ranges that share just an end touch.
bool rangesTouch(int64_t a1, int64_t a2, int64_t b1, int64_t b2) {
    return std::max(a1, a2) >= std::min(b1, b2) && std::max(b1, b2) >= std::min(a1, a2);
}

// Division truncates toward zero, so half the denominator is first added in the direction of the
// quotient's sign: 7 / 2 gives 4 and -7 / 2 gives -4. The denominator must not be zero.
int64_t divideToNearest(int64_t numerator, int64_t denominator) {
    const int64_t half = denominator / 2;
    return (numerator + ((numerator < 0) == (denominator < 0) ? half : -half)) / denominator;
}

struct Meeting {
    enum { None, Crossing, Collinear } kind = None;
    int64_t x = 0;  // of a crossing
};

Meeting meet(const Segment& s, const Segment& t) {
    // More than a shortcut: separate segments on one line have cross products of zero and would
    // pass the later test as collinear.
    if (!rangesTouch(s.from.x, s.to.x, t.from.x, t.to.x) || !rangesTouch(s.from.y, s.to.y, t.from.y, t.to.y)) return {};

    const Point a = s.to - s.from, b = t.from - t.to, c = s.from - t.from;
    // alongS / whole and alongT / whole are the positions of the meeting point along each segment,
    // from 0 to 1. For (0, 0)-(10, 0) and (4, -5)-(4, 5) they are 40 / 100 and 50 / 100, so x is
    // 4.
    const int64_t whole = cross(b, a), alongS = cross(c, b), alongT = cross(a, c);
    // Comparing against the range from 0 to whole avoids a division and works for either sign of
    // whole. If whole is 0, both others must be 0 as well, which leaves only segments on one line.
    if (!rangesTouch(alongS, alongS, 0, whole) || !rangesTouch(alongT, alongT, 0, whole)) return {};
    if (whole == 0) return {Meeting::Collinear};
    return {Meeting::Crossing, s.from.x + divideToNearest(alongS * a.x, whole)};
}

struct Edge {
    FixedPoint from, to;
    Fixed FixedPoint::*along;  // the coordinate that changes along this edge of an upright quad

    Segment segment() const { return {nearest(from), nearest(to)}; }
    // Compares the unrounded coordinates and leaves out both ends of the edge.
    bool strictlySpans(FixedPoint p) const {
        return std::min(from.*along, to.*along) < p.*along && p.*along < std::max(from.*along, to.*along);
    }
};

std::array<Edge, 4> edgesOf(const FixedQuad& q) {
    return {{{q.bl, q.tl, &FixedPoint::v},
             {q.bl, q.br, &FixedPoint::h},
             {q.br, q.tr, &FixedPoint::v},
             {q.tl, q.tr, &FixedPoint::h}}};
}

bool hasCornerIn(const FixedQuad& a, const FixedQuad& b) {
    return std::ranges::any_of(std::array{a.tl, a.tr, a.br, a.bl},
                               [&](FixedPoint corner) { return FixedPointInFixedQuad(&corner, &b); });
}

// Rounding can give 32768, which saturates to 32767.
Point16 toPoint16(int32_t h, int32_t v) { return {saturate<int16_t>(h), saturate<int16_t>(v)}; }

}  // namespace

KSBool QuadEqual(const Quad* a, const Quad* b) { return present(a, b) && std::memcmp(a, b, sizeof(Quad)) == 0; }

void QuadOffset(Quad* quad, int16_t dh, int16_t dv) {
    if (!present(quad)) return;
    // The sums are formed as int and wrap when narrowed, so 32767 moved by 1 becomes -32768.
    for (Point16* p : {&quad->tl, &quad->tr, &quad->bl, &quad->br}) *p = {int16_t(p->h + dh), int16_t(p->v + dv)};
}

void QuadToFixedQuad(const Quad* quad, FixedQuad* result) {
    if (!present(quad, result)) return;
    const auto exact = [](Point16 p) { return FixedPoint{intToFixed(p.h), intToFixed(p.v)}; };
    *result = {exact(quad->tl), exact(quad->tr), exact(quad->bl), exact(quad->br)};
}

void FixedQuadRoundToQuad(const FixedQuad* quad, Quad* result) {
    if (!present(quad, result)) return;
    const auto round = [](FixedPoint p) { return toPoint16(fixedRound(p.h), fixedRound(p.v)); };
    *result = {round(quad->tl), round(quad->tr), round(quad->bl), round(quad->br)};
}

// Left corners take the floor of h and right corners the ceiling; top corners take the floor of v
// and bottom corners the ceiling. The quad therefore grows outward when its top has the smaller v,
// unlike in a FixedRect.
void FixedQuadRoundToEncQuad(const FixedQuad* quad, Quad* result) {
    if (!present(quad, result)) return;
    *result = {toPoint16(fixedFloor(quad->tl.h), fixedFloor(quad->tl.v)),
               toPoint16(fixedCeil(quad->tr.h), fixedFloor(quad->tr.v)),
               toPoint16(fixedFloor(quad->bl.h), fixedCeil(quad->bl.v)),
               toPoint16(fixedCeil(quad->br.h), fixedCeil(quad->br.v))};
}

void FixedRectToFixedQuad(const FixedRect* rect, FixedQuad* result) {
    if (present(rect, result)) *result = corners(*rect);
}
void FixedQuadToEnclosingRect(const FixedQuad* quad, FixedRect* result) {
    if (present(quad, result)) *result = bounds(*quad);
}

// Only the edges are tested, so a line that lies wholly inside the quad gives false.
KSBool LineIntersectQuad(const FixedPoint* p, const FixedPoint* q, const FixedQuad* quad) {
    if (!present(p, q, quad)) return false;
    const Segment line{nearest(*p), nearest(*q)};
    return std::ranges::any_of(edgesOf(*quad),
                               [&](const Edge& edge) { return meet(line, edge.segment()).kind != Meeting::None; });
}

KSBool FixedPointInFixedQuad(const FixedPoint* point, const FixedQuad* quad) {
    constexpr int kMargin = 11;
    if (!present(point, quad)) return false;
    const FixedRect box = bounds(*quad);
    const int64_t y = fixedRound(point->v);
    // Both ends lie beyond the bounding box, so the probe passes all the way through the quad and
    // cannot stop on an edge.
    const Segment probe{{fixedFloor(box.right) + kMargin, y}, {std::min(0, fixedFloor(box.left) - kMargin), y}};

    int onLeft = 0, onRight = 0;
    for (const Edge& edge : edgesOf(*quad)) {
        const Meeting meeting = meet(probe, edge.segment());
        // The probe runs along this edge, so there is no single crossing to count; a point between
        // the edge's ends is on the quad.
        if (meeting.kind == Meeting::Collinear && edge.strictlySpans(*point)) return true;
        // The crossing is scaled back to Fixed for the comparison. In an upright quad from 0 to
        // 10, a point at 5 counts one crossing on each side and is inside; a point at 12 has both
        // on its left and is outside. A crossing exactly at the point counts as right.
        if (meeting.kind == Meeting::Crossing) ++(point->h <= meeting.x * kFixedOne ? onRight : onLeft);
    }
    // A probe through a corner meets two edges there, so one odd count is enough.
    return onLeft > 0 && onRight > 0 && (onLeft % 2 == 1 || onRight % 2 == 1);
}

KSBool FixedQuadOverlap(const FixedQuad* a, const FixedQuad* b) {
    if (!present(a, b)) return false;
    const auto meetsB = [&](const Edge& edge) { return LineIntersectQuad(&edge.from, &edge.to, b); };
    // Corners are tried both ways because either quad may contain the other.
    return std::ranges::any_of(edgesOf(*a), meetsB) || hasCornerIn(*a, *b) || hasCornerIn(*b, *a);
}
