/*
 * Sets, compares, combines and converts two kinds of rect, one with Fixed edges and one with
 * int16_t edges. In both, y grows upwards, so top is the larger edge, but FixedRect lists its
 * edges as left, top, right, bottom and Rect16 as left, yMin, right, yMax. Each function tests its
 * pointers with present first and otherwise leaves the result alone or returns false.
 */
#include <algorithm>

#include "support/geometry/geometry.h"

using namespace vern;

const FixedRect emptyFixedRect = kEmptyRect;
const FixedRect uniFixedRect = kUniversalRect;
// Inside out, so that Rect16Union with it gives back the other rect: min(32767, 5) and max(-32768,
// 5) are both 5. uniRect16 plays the same part for Rect16Intersect.
const Rect16 emptyRect16 = {INT16_MAX, INT16_MAX, INT16_MIN, INT16_MIN};
const Rect16 uniRect16 = {INT16_MIN, INT16_MIN, INT16_MAX, INT16_MAX};

void FixedRectSet(FixedRect* rect, Fixed left, Fixed top, Fixed right, Fixed bottom) {
    if (present(rect)) *rect = {left, top, right, bottom};
}

KSBool FixedRectEqual(const FixedRect* a, const FixedRect* b) { return present(a, b) && *a == *b; }
KSBool FixedRectEmpty(const FixedRect* rect) { return present(rect) && isEmpty(*rect); }

// A positive dh or dv shrinks the rect and a negative one grows it. The edges may cross: left 0
// and right 4 with a dh of 3 become 3 and 1.
void FixedRectInset(FixedRect* rect, Fixed dh, Fixed dv) {
    if (!present(rect)) return;
    *rect = {wrappingAdd(rect->left, dh), wrappingSub(rect->top, dv), wrappingSub(rect->right, dh),
             wrappingAdd(rect->bottom, dv)};
}

void FixedRectOffset(FixedRect* rect, Fixed dh, Fixed dv) {
    if (!present(rect)) return;
    *rect = {wrappingAdd(rect->left, dh), wrappingAdd(rect->top, dv), wrappingAdd(rect->right, dh),
             wrappingAdd(rect->bottom, dv)};
}

// Rounds outwards, so that nothing is cut off: left 1.5 and right 2.25 become 1 and 3.
void FixedRectAlign(FixedRect* rect) {
    if (!present(rect)) return;
    *rect = {intToFixed(fixedFloor(rect->left)), intToFixed(fixedCeil(rect->top)), intToFixed(fixedCeil(rect->right)),
             intToFixed(fixedFloor(rect->bottom))};
}

void FixedRectUpright(FixedRect* rect) {
    if (present(rect)) *rect = upright(*rect);
}
void FixedRectUnion(FixedRect* result, const FixedRect* a, const FixedRect* b) {
    if (present(result, a, b)) *result = united(*a, *b);
}

void FixedPointFixedRectUnion(FixedRect* result, const FixedPoint* point, const FixedRect* rect) {
    if (present(result, point, rect)) *result = united(*rect, *point);
}

// The intersection is stored even when it is empty, and only the return value tells the cases
// apart.
KSBool FixedRectIntersect(FixedRect* result, const FixedRect* a, const FixedRect* b) {
    if (!present(result, a, b)) return false;
    *result = intersected(*a, *b);
    return !isEmpty(*result);
}

KSBool FixedRectOverlap(const FixedRect* a, const FixedRect* b) { return present(a, b) && overlap(*a, *b); }
KSBool FixedPointInFixedRect(Fixed h, Fixed v, const FixedRect* rect) {
    return present(rect) && overlap({h, v, h, v}, *rect);
}
// An inner rect that adds nothing to the outer one lies within it, shared edges included: 1 to 4
// joined with 0 to 4 is still 0 to 4.
KSBool FixedRectInFixedRect(const FixedRect* inner, const FixedRect* outer) {
    return present(inner, outer) && united(*inner, *outer) == *outer;
}

KSBool FixedRectStrictlyInFixedRect(const FixedRect* inner, const FixedRect* outer) {
    return present(inner, outer) && outer->left < inner->left && inner->right < outer->right &&
           outer->bottom < inner->bottom && inner->top < outer->top;
}

void Rect16Set(Rect16* rect, int16_t left, int16_t top, int16_t right, int16_t bottom) {
    if (present(rect)) *rect = {left, bottom, right, top};
}

KSBool Rect16Equal(const Rect16* a, const Rect16* b) { return present(a, b) && *a == *b; }
KSBool Rect16Empty(const Rect16* rect) { return present(rect) && isEmpty(*rect); }

KSBool Rect16Intersect(const Rect16* a, const Rect16* b, Rect16* result) {
    if (!present(a, b, result)) return false;
    *result = {std::max(a->left, b->left), std::max(a->yMin, b->yMin), std::min(a->right, b->right),
               std::min(a->yMax, b->yMax)};
    return !isEmpty(*result);
}

void Rect16Union(const Rect16* a, const Rect16* b, Rect16* result) {
    if (!present(a, b, result)) return;
    *result = {std::min(a->left, b->left), std::min(a->yMin, b->yMin), std::max(a->right, b->right),
               std::max(a->yMax, b->yMax)};
}

KSBool PointInRect16(int16_t x, int16_t y, const Rect16* rect) {
    return present(rect) && rect->left <= x && x <= rect->right && rect->yMin <= y && y <= rect->yMax;
}

void Rect16ToFixedRect(const Rect16* rect, FixedRect* result) {
    if (present(rect, result)) *result = toFixedRect(*rect);
}
void FixedRectToEncRect16(const FixedRect* rect, Rect16* result) {
    if (present(rect, result)) *result = enclosingRect16(*rect);
}

void FixedRectRoundToRect16(const FixedRect* rect, Rect16* result) {
    if (!present(rect, result)) return;
    // Clamped, since an edge that rounds to 32768 must become 32767 and not wrap to the other end.
    const auto nearest = [](Fixed x) { return saturate<int16_t>(fixedRound(x)); };
    *result = {nearest(rect->left), nearest(rect->bottom), nearest(rect->right), nearest(rect->top)};
}
