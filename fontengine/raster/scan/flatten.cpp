/*
 * Breaks each curve into short lines and sends them to the same sink's `lineTo`, so that curved
 * and straight edges take one path from there on. `curveTo` undoes the flips and hands both
 * coordinates to a Flattener. That halves the curve until a piece is small, then halves the piece
 * in coarse units until it is flat, putting the flips back on every point it sends. The lines come
 * out in order along the curve, whose starting point is not sent again.
 */
#include "fontengine/raster/scan/flatten.h"

#include <algorithm>
#include <array>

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

    // Both halves take the same `middle`, so no gap opens between them however the shifts round.
    std::array<Cubic, 2> halves() const {
        const Wide a = (p0 + p1) >> 1, b = (p1 + p2) >> 1, c = (p2 + p3) >> 1;
        const Wide ab = (a + b) >> 1, bc = (b + c) >> 1, middle = (ab + bc) >> 1;
        return {{{p0, a, ab, middle}, {middle, bc, c, p3}}};
    }

    // Monotonic, and with its control points near the thirds of the way.
    bool isFlat(Wide tolerance) const {
        // Multiplying by three saves a division: 0, 10, 20, 30 gives zero in both tests, while 0,
        // 16, 20, 30 gives 18 in the first and fails a tolerance of 8.
        const bool monotonic = (p0 <= p1 && p1 <= p2 && p2 <= p3) || (p0 >= p1 && p1 >= p2 && p2 >= p3);
        const Wide whole = p3 - p0;
        return monotonic && absolute(whole - 3 * (p1 - p0)) <= tolerance &&
               absolute(2 * whole - 3 * (p2 - p0)) <= tolerance;
    }
};

class Flattener {
public:
    Flattener(PathSink& sink, Flips flips, Wide tolerance) : sink_(sink), flips_(flips), tolerance_(tolerance) {}

    void flatten(const Cubic& x, const Cubic& y) {
        if (x.span() >= kLargestPiece || y.span() >= kLargestPiece) {
            const auto xs = x.halves(), ys = y.halves();
            flatten(xs[0], ys[0]);
            flatten(xs[1], ys[1]);
            return;
        }
        origin_ = {x.least(), y.least()};
        end_ = {x.p3, y.p3};
        flattenPiece(x.coarseFrom(origin_.x), y.coarseFrom(origin_.y), 0, true);
    }

private:
    void flattenPiece(const Cubic& x, const Cubic& y, int halvings, bool isLast) const {
        if (halvings == kMaxHalvings || (x.isFlat(tolerance_) && y.isFlat(tolerance_))) {
            // The last line must end on the exact point: the coarse one has lost its low bits, and
            // the next segment would not meet it.
            const Point to = isLast ? end_ : origin_ + Point{x.p3 << kDroppedBits, y.p3 << kDroppedBits};
            sink_.lineTo(flips_(to).narrowed());
            return;
        }
        const auto xs = x.halves(), ys = y.halves();
        flattenPiece(xs[0], ys[0], halvings + 1, false);
        flattenPiece(xs[1], ys[1], halvings + 1, isLast);
    }

    PathSink& sink_;
    Flips flips_;
    Wide tolerance_;
    Point origin_, end_;  // of the piece in hand
};

}  // namespace

void PolygonSink::curveTo(FixedPoint from, FixedPoint control1, FixedPoint control2, FixedPoint to) {
    constexpr Wide kLeastTolerance = 8;
    // Three eighths of the flatness, in 256ths: a whole pixel gives 96.
    const Wide tolerance = std::max<Wide>(((flatness_ >> 2) + (flatness_ >> 3)) >> kDroppedBits, kLeastTolerance);
    const auto unflipped = [this](FixedPoint point) { return flips_.undo(Point::of(point)); };
    const Point p0 = unflipped(from), p1 = unflipped(control1), p2 = unflipped(control2), p3 = unflipped(to);
    Flattener(*this, flips_, tolerance).flatten({p0.x, p1.x, p2.x, p3.x}, {p0.y, p1.y, p2.y, p3.y});
}

}  // namespace vern::fontengine
