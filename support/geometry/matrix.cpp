/*
 * Exports the point and matrix operations, mostly as null checks around the inline versions in
 * geometry.h. Those return values, so the result is written after the operands have been read and
 * may be the same object as one of them. Inversion goes through FloatMatrix and back, while
 * rotation and distance use 2.30 factors for extra precision. Scale, Rotate and Translate act
 * before the existing matrix, and PostTranslate acts after it.
 */
#include <algorithm>
#include <cmath>
#include <numbers>

#include "support/geometry/geometry.h"

using namespace vern;

FixedMatrix vern::inverted(const FixedMatrix& m) {
    FloatMatrix single;
    FixedMatrixToFloatMatrix(&single, &m);
    // Inverting in place works because FloatMatrixInvert copies what it needs into locals before
    // it writes the result.
    FloatMatrixInvert(&single, &single);
    FixedMatrix inverse;
    FloatMatrixToFixedMatrix(&inverse, &single);
    return inverse;
}

void FixedPointSet(FixedPoint* point, Fixed h, Fixed v) {
    if (present(point)) *point = {h, v};
}
KSBool FixedPointEqual(const FixedPoint* p, const FixedPoint* q) { return present(p, q) && *p == *q; }
void FixedPointAdd(FixedPoint* result, const FixedPoint* p, const FixedPoint* q) {
    if (present(result, p, q)) *result = *p + *q;
}
void FixedPointSubtract(FixedPoint* result, const FixedPoint* p, const FixedPoint* q) {
    if (present(result, p, q)) *result = *p - *q;
}
void FixedPointNegate(FixedPoint* result, const FixedPoint* p) {
    if (present(result, p)) *result = FixedPoint{} - *p;
}

Fixed FixedPointDistance(const FixedPoint* p, const FixedPoint* q) {
    constexpr Frac kRootOfTwo = 0x5A82799A;
    if (!present(p, q)) return 0;
    const FixedPoint delta = *q - *p;
    const auto [small, big] = std::minmax({fixedAbs(delta.h), fixedAbs(delta.v)});
    // Covers points that share a coordinate and points that coincide, so big is never zero in the
    // division below.
    if (small == 0) return big;
    // Equal sides must be handled here: their ratio is 1, and the sum 1 + 1 under the root below
    // would be 2^31, too large for a signed 32-bit value.
    if (small == big) return KSFracMul(big, kRootOfTwo);
    // Scaled by the longer side, so that no square overflows.
    const Frac ratio = KSFracDiv(small, big);
    // Computes big * sqrt(1 + ratio * ratio). Sides of 3 and 4 give a ratio of 0.75, a root of
    // 1.25 and a distance of 5. The outer KSFracMul saturates distances that do not fit.
    return KSFracMul(big, Frac(KSFracSqrt(KSFracMul(ratio, ratio) + kFracOne)));
}

void FixedMatrixSet(FixedMatrix* m, Fixed a, Fixed b, Fixed c, Fixed d, Fixed h, Fixed v) {
    if (present(m)) *m = {a, b, c, d, h, v};
}
void FixedMatrixIdentity(FixedMatrix* m) {
    if (present(m)) *m = kIdentityMatrix;
}
KSBool FixedMatrixEqual(const FixedMatrix* m1, const FixedMatrix* m2) { return present(m1, m2) && *m1 == *m2; }
KSBool FixedMatrixIsIdentity(const FixedMatrix* m) { return present(m) && *m == kIdentityMatrix; }
KSBool FixedMatrixIsTranslation(const FixedMatrix* m) {
    // The braces leave h and v at zero, so only the four other entries are compared. The identity
    // therefore counts as a translation too.
    return present(m) && FixedMatrix{m->a, m->b, m->c, m->d} == kIdentityMatrix;
}

// m2 is applied first and m1 second.
void FixedMatrixConcat(FixedMatrix* result, const FixedMatrix* m1, const FixedMatrix* m2) {
    if (present(result, m1, m2)) *result = concat(*m1, *m2);
}
void FixedMatrixInvert(FixedMatrix* result, const FixedMatrix* m) {
    if (present(result, m)) *result = inverted(*m);
}
void FixedMatrixTranslate(FixedMatrix* m, Fixed tx, Fixed ty) {
    if (present(m)) *m = translated(*m, {tx, ty});
}
// The scale applies to points before the matrix does, so h and v keep their values.
void FixedMatrixScale(FixedMatrix* m, Fixed sx, Fixed sy) {
    if (present(m)) *m = concat(*m, {sx, 0, 0, sy, 0, 0});
}

void FixedMatrixRotate(FixedMatrix* m, Fixed degrees) {
    if (!present(m)) return;
    const double radians = fixedToDouble(degrees) * std::numbers::pi / 180;
    // Rounding to the nearest, not truncating, makes quarter turns exact: at 90 degrees the sine
    // is kFracOne and the cosine is 0.
    const auto sine = Frac(std::lround(std::sin(radians) * kFracOne));
    const auto cosine = Frac(std::lround(std::cos(radians) * kFracOne));
    const auto times = [](FixedPoint axis, Frac f) { return FixedPoint{KSFracMul(axis.h, f), KSFracMul(axis.v, f)}; };

    // Both new axes are worked out from the old ones before anything is stored. Turning the
    // identity by 90 degrees gives the axes (0, 1) and (-1, 0), so the point (1, 0) goes to (0,
    // 1). The translation stays, since the rotation comes first.
    const FixedPoint x = times({m->a, m->b}, cosine) + times({m->c, m->d}, sine);
    const FixedPoint y = times({m->c, m->d}, cosine) - times({m->a, m->b}, sine);
    *m = {x.h, x.v, y.h, y.v, m->h, m->v};
}

// The offset is added as it is, without passing through the axes: on a doubling matrix, a tx of 10
// adds 10 here but 20 in FixedMatrixTranslate.
void FixedMatrixPostTranslate(FixedMatrix* m, Fixed tx, Fixed ty) {
    if (!present(m)) return;
    m->h = wrappingAdd(m->h, tx);
    m->v = wrappingAdd(m->v, ty);
}

void FixedMatrixPostScale(FixedMatrix* m, Fixed sx, Fixed sy) {
    if (!present(m)) return;
    FixedMatrixScale(m, sx, sy);
    m->h = fixedMul(m->h, sx);
    m->v = fixedMul(m->v, sy);
}

void FixedMatrixTransform(FixedPoint* result, const FixedMatrix* m, const FixedPoint* point) {
    if (present(result, m, point)) *result = transform(*m, *point);
}

void FixedMatrixDeltaTransform(FixedPoint* result, const FixedMatrix* m, const FixedPoint* point) {
    if (present(result, m, point)) *result = deltaTransform(*m, *point);
}

void FixedMatrixTransformRect(FixedRect* result, const FixedMatrix* m, const FixedRect* rect) {
    if (present(result, m, rect)) *result = transformRect(*m, *rect);
}

void FixedMatrixTransformQuad(FixedQuad* result, const FixedMatrix* m, const FixedQuad* quad) {
    if (present(result, m, quad)) *result = transformQuad(*m, *quad);
}

void FloatMatrixSet(FloatMatrix* m, float a, float b, float c, float d, float h, float v) {
    if (present(m)) *m = {a, b, c, d, h, v};
}
void FloatMatrixIdentity(FloatMatrix* m) {
    if (present(m)) *m = {1, 0, 0, 1, 0, 0};
}

void FloatMatrixInvert(FloatMatrix* result, const FloatMatrix* m) {
    if (!present(result, m)) return;
    // A double holds the product of two floats exactly, so the determinant is zero just when the
    // two products are equal. Such a matrix has no inverse, and the result is the identity.
    const double determinant = double(m->a) * m->d - double(m->b) * m->c;
    if (determinant == 0) return FloatMatrixIdentity(result);
    const auto a = float(m->d / determinant), b = float(-m->b / determinant);
    const auto c = float(-m->c / determinant), d = float(m->a / determinant);
    // Kept in doubles for the sums below, which send the old origin through the new axes and
    // negate it. Doubling with h at 10 inverts to a scale of 0.5 with h at -5.
    const double h = m->h, v = m->v;
    *result = {a, b, c, d, float(-(h * a + v * c)), float(-(h * b + v * d))};
}

// A float has 24 significant bits, so entries of magnitude up to 256 convert exactly, and larger
// ones may lose their lowest bits.
void FixedMatrixToFloatMatrix(FloatMatrix* result, const FixedMatrix* m) {
    if (!present(result, m)) return;
    *result = {fixedToFloat(m->a), fixedToFloat(m->b), fixedToFloat(m->c),
               fixedToFloat(m->d), fixedToFloat(m->h), fixedToFloat(m->v)};
}

// Entries are truncated toward zero and saturate, so the huge values from a nearly singular matrix
// end at the limits of Fixed.
void FloatMatrixToFixedMatrix(FixedMatrix* result, const FloatMatrix* m) {
    if (!present(result, m)) return;
    *result = {doubleToFixed(m->a), doubleToFixed(m->b), doubleToFixed(m->c),
               doubleToFixed(m->d), doubleToFixed(m->h), doubleToFixed(m->v)};
}
