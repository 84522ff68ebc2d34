#include "fontengine/raster/scan/flatten.h"

#include <algorithm>
#include <array>

#include "fontengine/raster/wide.h"

namespace vern::fontengine {
namespace {

// Curves are flattened in 256ths of a pixel, in pieces small enough for five halvings to do.
constexpr int kDroppedBits = 8;
constexpr Wide kLargestPiece = widen(127);
constexpr int kMaxHalvings = 5;

// One coordinate of a curve.
struct Cubic {
    Wide p0, p1, p2, p3;

    Wide least() const { return std::min({p0, p1, p2, p3}); }
    Wide span() const { return std::max({p0, p1, p2, p3}) - least(); }

    Cubic coarseFrom(Wide origin) const {
        return {(p0 - origin) >> kDroppedBits, (p1 - origin) >> kDroppedBits, (p2 - origin) >> kDroppedBits,
                (p3 - origin) >> kDroppedBits};
    }

    std::array<Cubic, 2> halves() const {
        const Wide a = (p0 + p1) >> 1, b = (p1 + p2) >> 1, c = (p2 + p3) >> 1;
        const Wide ab = (a + b) >> 1, bc = (b + c) >> 1, middle = (ab + bc) >> 1;
        return {{{p0, a, ab, middle}, {middle, bc, c, p3}}};
    }

    // Monotonic, and with its control points near the thirds of the way.
    bool isFlat(Wide tolerance) const {
        const bool monotonic = (p0 <= p1 && p1 <= p2 && p2 <= p3) || (p0 >= p1 && p1 >= p2 && p2 >= p3);
        const Wide whole = p3 - p0;
        return monotonic && absolute(whole - 3 * (p1 - p0)) <= tolerance &&
               absolute(2 * whole - 3 * (p2 - p0)) <= tolerance;
    }
};

struct PieceFlattener {
    PathSink& sink;
    Wide tolerance;
    Point origin, end;

    void run(const Cubic& x, const Cubic& y, int halvings, bool isLast) const {
        if (halvings == kMaxHalvings || (x.isFlat(tolerance) && y.isFlat(tolerance))) {
            sink.lineTo((isLast ? end : origin + Point{x.p3 << kDroppedBits, y.p3 << kDroppedBits}).narrowed());
            return;
        }
        const auto xs = x.halves(), ys = y.halves();
        run(xs[0], ys[0], halvings + 1, false);
        run(xs[1], ys[1], halvings + 1, isLast);
    }
};

void flatten(const Cubic& x, const Cubic& y, Wide tolerance, PathSink& sink) {
    if (x.span() >= kLargestPiece || y.span() >= kLargestPiece) {
        const auto xs = x.halves(), ys = y.halves();
        flatten(xs[0], ys[0], tolerance, sink);
        flatten(xs[1], ys[1], tolerance, sink);
        return;
    }
    const Point origin{x.least(), y.least()};
    PieceFlattener{sink, tolerance, origin, {x.p3, y.p3}}.run(x.coarseFrom(origin.x), y.coarseFrom(origin.y), 0, true);
}

}  // namespace

void PolygonSink::curveTo(FixedPoint from, FixedPoint control1, FixedPoint control2, FixedPoint to) {
    constexpr Wide kLeastTolerance = 8;
    const Wide tolerance = std::max<Wide>(((flatness_ >> 2) + (flatness_ >> 3)) >> kDroppedBits, kLeastTolerance);
    flatten({from.h, control1.h, control2.h, to.h}, {from.v, control1.v, control2.v, to.v}, tolerance, *this);
}

}  // namespace vern::fontengine
