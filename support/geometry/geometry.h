// Points, matrices and rectangles as values. The exports of the same meaning are thin wrappers of these.
#pragma once

#include "support/geometry/fixed.h"

constexpr bool operator==(FixedPoint p, FixedPoint q) { return p.h == q.h && p.v == q.v; }
// Goes through wrappingAdd, not fixedAdd, so kFixedMax and kFixedMin get no special treatment in
// point sums.
constexpr FixedPoint operator+(FixedPoint p, FixedPoint q) {
    return {vern::wrappingAdd(p.h, q.h), vern::wrappingAdd(p.v, q.v)};
}
constexpr FixedPoint operator-(FixedPoint p, FixedPoint q) {
    return {vern::wrappingSub(p.h, q.h), vern::wrappingSub(p.v, q.v)};
}

constexpr bool operator==(const FixedMatrix& m, const FixedMatrix& n) {
    return m.a == n.a && m.b == n.b && m.c == n.c && m.d == n.d && m.h == n.h && m.v == n.v;
}
constexpr bool operator==(const FixedRect& a, const FixedRect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
constexpr bool operator==(Rect16 a, Rect16 b) {
    return a.left == b.left && a.yMin == b.yMin && a.right == b.right && a.yMax == b.yMax;
}

namespace vern {

// Whether a geometry export was given every pointer. None of them raises, so a null anywhere means do nothing.
template <class... T>
constexpr bool present(const T*... pointers) {
    return ((pointers != nullptr) && ...);
}

inline constexpr FixedMatrix kIdentityMatrix{kFixedOne, 0, 0, kFixedOne, 0, 0};
// Each side sits at the opposite extreme, so uniting this with a rectangle inside these limits
// gives that rectangle back. That makes it the start value for gathering bounds. The sides stay
// one short of kFixedMax and kFixedMin, which fixedAdd treats as sticky.
inline constexpr FixedRect kEmptyRect{kFixedMax - 1, kFixedMin + 1, kFixedMin + 1, kFixedMax - 1};
// The counterpart for intersected: clipping a rectangle inside these limits against it changes
// nothing.
inline constexpr FixedRect kUniversalRect{kFixedMin + 1, kFixedMax - 1, kFixedMax - 1, kFixedMin + 1};

// Points are row vectors: h becomes a*h + c*v and v becomes b*h + d*v, without the translation.
// Each product is truncated separately before the sum.
constexpr FixedPoint deltaTransform(const FixedMatrix& m, FixedPoint p) {
    const FixedPoint straight{fixedMul(m.a, p.h), fixedMul(m.d, p.v)};
    // The OR is zero only if both are zero, so upright matrices skip two multiplications.
    if ((m.b | m.c) == 0) return straight;
    return straight + FixedPoint{fixedMul(m.c, p.v), fixedMul(m.b, p.h)};
}

constexpr FixedPoint transform(const FixedMatrix& m, FixedPoint p) {
    return deltaTransform(m, p) + FixedPoint{m.h, m.v};
}

// Applies `first`, then `second`: the arguments are in the order of FixedMatrixConcat.
constexpr FixedMatrix concat(const FixedMatrix& second, const FixedMatrix& first) {
    // The axes of `first` are directions and must not pick up the translation of `second`; only
    // the origin does. If `first` moves by (10, 0) and `second` doubles, the origin becomes (20,
    // 0).
    const FixedPoint x = deltaTransform(second, {first.a, first.b});
    const FixedPoint y = deltaTransform(second, {first.c, first.d});
    const FixedPoint origin = transform(second, FixedPoint{first.h, first.v});
    return {x.h, x.v, y.h, y.v, origin.h, origin.v};
}

// With a translation before it.
constexpr FixedMatrix translated(const FixedMatrix& m, FixedPoint offset) {
    // The offset passes through the matrix, so an offset of 10 under a doubling matrix moves the
    // origin by 20. The axes stay as they are.
    const FixedPoint origin = transform(m, offset);
    return {m.a, m.b, m.c, m.d, origin.h, origin.v};
}

// A matrix without an inverse gives the identity. The work is done in single precision, so the
// result is approximate.
FixedMatrix inverted(const FixedMatrix& m);

// In a FixedRect v grows upward and top is the larger value, whereas a Rect16 stores yMin before
// yMax. Conversions between the two must swap them.
constexpr bool isEmpty(const FixedRect& r) { return r.right <= r.left || r.top <= r.bottom; }
constexpr bool isEmpty(Rect16 r) { return r.right <= r.left || r.yMax <= r.yMin; }

// Empty rectangles are not skipped: uniting with {0, 0, 0, 0} stretches the result to the origin.
// Start from kEmptyRect instead.
constexpr FixedRect united(const FixedRect& a, const FixedRect& b) {
    return {a.left < b.left ? a.left : b.left, a.top > b.top ? a.top : b.top, a.right > b.right ? a.right : b.right,
            a.bottom < b.bottom ? a.bottom : b.bottom};
}
constexpr FixedRect united(const FixedRect& r, FixedPoint p) { return united(r, FixedRect{p.h, p.v, p.h, p.v}); }

// Rectangles that do not meet give crossed sides, which isEmpty recognises. Those that merely
// touch also give an empty result, although overlap accepts them.
constexpr FixedRect intersected(const FixedRect& a, const FixedRect& b) {
    return {a.left > b.left ? a.left : b.left, a.top < b.top ? a.top : b.top, a.right < b.right ? a.right : b.right,
            a.bottom > b.bottom ? a.bottom : b.bottom};
}

constexpr Rect16 united(Rect16 a, Rect16 b) {
    return {a.left < b.left ? a.left : b.left, a.yMin < b.yMin ? a.yMin : b.yMin, a.right > b.right ? a.right : b.right,
            a.yMax > b.yMax ? a.yMax : b.yMax};
}

constexpr Rect16 intersected(Rect16 a, Rect16 b) {
    return {a.left > b.left ? a.left : b.left, a.yMin > b.yMin ? a.yMin : b.yMin, a.right < b.right ? a.right : b.right,
            a.yMax < b.yMax ? a.yMax : b.yMax};
}

// Touching edges overlap.
constexpr bool overlap(const FixedRect& a, const FixedRect& b) {
    return b.right >= a.left && a.right >= b.left && b.top >= a.bottom && a.top >= b.bottom;
}

// Takes the rectangle as two opposite corners in any order and sorts the sides: left 5, top 0,
// right 1, bottom 9 becomes 1, 9, 5, 0.
constexpr FixedRect upright(const FixedRect& r) {
    return united(FixedRect{r.left, r.top, r.left, r.top}, FixedPoint{r.right, r.bottom});
}

constexpr FixedQuad corners(const FixedRect& r) {
    return {{r.left, r.top}, {r.right, r.top}, {r.left, r.bottom}, {r.right, r.bottom}};
}

// Each call sorts one diagonal, and the two diagonals together cover all four corners.
constexpr FixedRect bounds(const FixedQuad& q) {
    return united(upright({q.tl.h, q.tl.v, q.br.h, q.br.v}), upright({q.tr.h, q.tr.v, q.bl.h, q.bl.v}));
}

constexpr FixedQuad transformQuad(const FixedMatrix& m, const FixedQuad& q) {
    return {transform(m, q.tl), transform(m, q.tr), transform(m, q.bl), transform(m, q.br)};
}

// The box of the four transformed corners.
constexpr FixedRect transformRect(const FixedMatrix& m, const FixedRect& r) {
    if ((m.b | m.c) != 0) return bounds(transformQuad(m, corners(r)));
    // Without b and c the sides stay parallel to the axes, so two opposite corners are enough. A
    // negative scale can swap them, which upright puts right.
    const FixedPoint p = transform(m, {r.left, r.top}), q = transform(m, {r.right, r.bottom});
    return upright({p.h, p.v, q.h, q.v});
}

// Grows outward, so 1.25 to 2.25 becomes 1 to 3. A floor always fits in 16 bits, but a ceiling can
// reach 32768 and has to saturate.
constexpr Rect16 enclosingRect16(const FixedRect& r) {
    return {int16_t(fixedFloor(r.left)), int16_t(fixedFloor(r.bottom)), saturate<int16_t>(fixedCeil(r.right)),
            saturate<int16_t>(fixedCeil(r.top))};
}

constexpr FixedRect toFixedRect(Rect16 r) {
    return {intToFixed(r.left), intToFixed(r.yMax), intToFixed(r.right), intToFixed(r.yMin)};
}

}  // namespace vern
