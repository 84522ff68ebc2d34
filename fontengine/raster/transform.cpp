/*
 * Derives the maps between character and device space and the measures taken from them. Sums are
 * formed in Wide and narrowed at the end, so that intermediate results have room beyond 32 bits.
 */
#include "fontengine/raster/transform.h"

#include <algorithm>
#include <cmath>

namespace vern::fontengine {
namespace {

constexpr Fixed kUsualUnitsPerEm = 1000 * kFixedOne;

}  // namespace

std::optional<Transform> Transform::of(const LinearMap& forward) {
    const std::optional<FixedMatrix> inverse = FixedMatrixInvert2x2({forward.a, forward.b, forward.c, forward.d, 0, 0});
    if (!inverse) return {};
    Transform transform;
    transform.forward_ = forward;
    transform.inverse_ = {inverse->a, inverse->b, inverse->c, inverse->d};
    return transform;
}

Wide Transform::lengthOf(Point vector) const {
    constexpr Wide kShortSideShare = 22046;  // 0.3364
    const Point device = forward_(vector);
    const Wide x = absolute(device.x), y = absolute(device.y);
    // Approximates the square root without computing one: a device vector of (3, 4) gives 4 + 3 *
    // 0.3364, about 5.01 instead of 5.
    return std::max(x, y) + times(std::min(x, y), kShortSideShare);
}

// The exchange comes out first and the signs after it, so Flips applies the signs first. A quarter
// turn {0, 1, -1, 0} becomes {1, 0, 0, -1}, then the identity with negateY and exchange set; (x,
// y) goes to (x, -y) and on to (-y, x), as before.
Flips extractFlips(LinearMap& map) {
    Flips flips;
    flips.exchange = map.a == 0 || map.d == 0;
    if (flips.exchange) map = {map.b, map.a, map.d, map.c};
    flips.negateX = map.a < 0;
    if (flips.negateX) map = {fixedNegate(map.a), map.b, fixedNegate(map.c), map.d};
    flips.negateY = map.d < 0;
    if (flips.negateY) map = {map.a, fixedNegate(map.b), map.c, fixedNegate(map.d)};
    return flips;
}

Fixed unitsPerEm(const FontMatrix& matrix) {
    const Wide a = absolute(matrix.a), b = absolute(matrix.b);
    const Wide c = absolute(matrix.c), d = absolute(matrix.d);
    // Past this test every entry is below 1, which also bounds the products in the determinant.
    if (std::max({a, b, c, d}) >= kFracOne) return kUsualUnitsPerEm;

    Wide unit = 0;
    if (b == 0 || c == 0) {
        unit = std::min(a, d);
    } else if (a == 0 || d == 0) {
        unit = std::min(b, c);
    } else {
        const Wide determinant = Wide{matrix.a} * matrix.d - Wide{matrix.b} * matrix.c;
        // The root of the determinant is the scale of a square with the same area, and it does not
        // change under rotation.
        unit = std::llround(std::sqrt(static_cast<double>(absolute(determinant))));
    }
    return unit == 0 ? 0 : narrow(over(kFracOne, unit));
}

FixedMatrix concatenate(const FontMatrix& font, const FixedMatrix& device) {
    const auto row = [&](Frac x, Frac y) {
        return Point{Wide{FracMul(x, device.a)} + FracMul(y, device.c),
                     Wide{FracMul(x, device.b)} + FracMul(y, device.d)};
    };
    const Point first = row(font.a, font.b), second = row(font.c, font.d);
    // The font's offset passes through the device's linear part before the device's own offset is
    // added.
    const Point origin = row(font.tx, font.ty) + Point{device.h, device.v};
    return {narrow(first.x), narrow(first.y), narrow(second.x), narrow(second.y), narrow(origin.x), narrow(origin.y)};
}

FontBox transformBox(const FontBox& box, const FixedMatrix& matrix) {
    const LinearMap map{matrix.a, matrix.b, matrix.c, matrix.d};
    // All four corners are needed, since under rotation or skew any of them can be the extreme
    // one.
    const Point p = map({box.left, box.bottom}), q = map({box.left, box.top});
    const Point r = map({box.right, box.bottom}), s = map({box.right, box.top});
    const auto [left, right] = std::minmax({p.x, q.x, r.x, s.x});
    const auto [bottom, top] = std::minmax({p.y, q.y, r.y, s.y});
    return {narrow(left + matrix.h), narrow(bottom + matrix.v), narrow(right + matrix.h), narrow(top + matrix.v)};
}

}  // namespace vern::fontengine
