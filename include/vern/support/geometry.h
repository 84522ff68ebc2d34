/* Fixed-point numbers, points, matrices, rectangles and quads. None of these raises, and a result may be written over
 * one of its own arguments. A null pointer in any place makes a call write nothing and answer 0 (false). */
#ifndef VERN_SUPPORT_GEOMETRY_H
#define VERN_SUPPORT_GEOMETRY_H

#include <vern/types.h>

VERN_BEGIN_C

enum { kFixedOne = 0x10000, kFixedHalf = 0x8000, kFixedMax = INT32_MAX, kFixedMin = INT32_MIN };

typedef struct FixedPoint {
    Fixed h, v;
} FixedPoint;

/* Maps (x, y) to (a x + c y + h, b x + d y + v). Products saturate; sums wrap. */
typedef struct FixedMatrix {
    Fixed a, b, c, d, h, v;
} FixedMatrix;

typedef struct FloatMatrix {
    float a, b, c, d, h, v;
} FloatMatrix;

/* y grows upward: the rectangle is empty unless right > left and top > bottom. */
typedef struct FixedRect {
    Fixed left, top, right, bottom;
} FixedRect;

typedef struct FixedQuad {
    FixedPoint tl, tr, bl, br;
} FixedQuad;

/* In device space y grows downward, so yMin is the upper edge on the screen. It answers to a FixedRect's bottom. */
typedef struct Rect16 {
    int16_t left, yMin, right, yMax;
} Rect16;

typedef struct Point16 {
    int16_t h, v;
} Point16;

typedef struct Quad {
    Point16 tl, tr, bl, br;
} Quad;

/* Where a union starts, and the whole plane. */
VERN_API extern const FixedRect emptyFixedRect, uniFixedRect;
VERN_API extern const Rect16 emptyRect16, uniRect16;

/* ---- Numbers. Results beyond the range are kFixedMax or kFixedMin. ---- */

/* The sum. An infinite operand stays infinite; kFixedMax wins over kFixedMin. */
VERN_API Fixed FixedAdd(Fixed a, Fixed b);
/* The product, rounded down. */
VERN_API Fixed FixedMul(Fixed a, Fixed b);
/* The quotient of two Fixed or two integers, rounded toward zero; kFixedMax for a divisor of 0. */
VERN_API Fixed FixedDiv(Fixed a, Fixed b);
VERN_API Fixed FixedDivInt32(int32_t a, int32_t b);
VERN_API Fixed FixedDivInt16(int16_t a, int16_t b);
/* a b + c d. */
VERN_API Fixed FixedSumProducts(Fixed a, Fixed b, Fixed c, Fixed d);
/* The square root of the magnitude. */
VERN_API Fixed FixedSqrt(Fixed x);

/* Conversions. Those to Fixed round toward zero. */
VERN_API float FixedToFloat(Fixed x);
VERN_API double FixedToDouble(Fixed x);
VERN_API Fixed FloatToFixed(float x);
VERN_API Fixed DoubleToFixed(double x);

/* Writes decimal text, rounded to `precision` places (0 to 9) without trailing zeros, and cut to fit `size`. */
VERN_API void FixedToCString(Fixed value, char* buffer, size_t size, int16_t precision);
/* Reads blanks, a sign, digits and up to eight places. */
VERN_API Fixed CStringToFixed(const char* text);

/* ---- Points. Sums and differences wrap. ---- */

VERN_API void FixedPointSet(FixedPoint* point, Fixed h, Fixed v);
VERN_API KSBool FixedPointEqual(const FixedPoint* p, const FixedPoint* q);
VERN_API void FixedPointAdd(FixedPoint* result, const FixedPoint* p, const FixedPoint* q);
VERN_API void FixedPointSubtract(FixedPoint* result, const FixedPoint* p, const FixedPoint* q);
VERN_API void FixedPointNegate(FixedPoint* result, const FixedPoint* p);
VERN_API Fixed FixedPointDistance(const FixedPoint* p, const FixedPoint* q);

/* ---- Matrices ---- */

/* Set and compare. */
VERN_API void FixedMatrixSet(FixedMatrix* m, Fixed a, Fixed b, Fixed c, Fixed d, Fixed h, Fixed v);
VERN_API void FixedMatrixIdentity(FixedMatrix* m);
VERN_API KSBool FixedMatrixEqual(const FixedMatrix* m1, const FixedMatrix* m2);
VERN_API KSBool FixedMatrixIsIdentity(const FixedMatrix* m);
VERN_API KSBool FixedMatrixIsTranslation(const FixedMatrix* m);

/* The matrix that applies m2 first and then m1. */
VERN_API void FixedMatrixConcat(FixedMatrix* result, const FixedMatrix* m1, const FixedMatrix* m2);
/* The inverse, in single precision; the identity for a singular matrix. */
VERN_API void FixedMatrixInvert(FixedMatrix* result, const FixedMatrix* m);

/* Put a translation, a scaling or a counter-clockwise turn in degrees before the matrix. */
VERN_API void FixedMatrixTranslate(FixedMatrix* m, Fixed tx, Fixed ty);
VERN_API void FixedMatrixScale(FixedMatrix* m, Fixed sx, Fixed sy);
VERN_API void FixedMatrixRotate(FixedMatrix* m, Fixed degrees);
/* Puts a translation after the matrix. */
VERN_API void FixedMatrixPostTranslate(FixedMatrix* m, Fixed tx, Fixed ty);
/* Scales a, b and h by sx, and c, d and v by sy: a scaling after the matrix only when b and c are 0. */
VERN_API void FixedMatrixPostScale(FixedMatrix* m, Fixed sx, Fixed sy);

/* Map a point; a distance, which is not translated; a rectangle, to the box of its corners; a quad. */
VERN_API void FixedMatrixTransform(FixedPoint* result, const FixedMatrix* m, const FixedPoint* point);
VERN_API void FixedMatrixDeltaTransform(FixedPoint* result, const FixedMatrix* m, const FixedPoint* point);
VERN_API void FixedMatrixTransformRect(FixedRect* result, const FixedMatrix* m, const FixedRect* rect);
VERN_API void FixedMatrixTransformQuad(FixedQuad* result, const FixedMatrix* m, const FixedQuad* quad);

/* Their single-precision counterparts. */
VERN_API void FloatMatrixSet(FloatMatrix* m, float a, float b, float c, float d, float h, float v);
VERN_API void FloatMatrixIdentity(FloatMatrix* m);
VERN_API void FloatMatrixInvert(FloatMatrix* result, const FloatMatrix* m);
VERN_API void FixedMatrixToFloatMatrix(FloatMatrix* result, const FixedMatrix* m);
VERN_API void FloatMatrixToFixedMatrix(FixedMatrix* result, const FloatMatrix* m);

/* ---- Rectangles in user space. The result comes first. ---- */

/* Set, compare and move. */
VERN_API void FixedRectSet(FixedRect* rect, Fixed left, Fixed top, Fixed right, Fixed bottom);
VERN_API KSBool FixedRectEqual(const FixedRect* a, const FixedRect* b);
VERN_API KSBool FixedRectEmpty(const FixedRect* rect);
VERN_API void FixedRectInset(FixedRect* rect, Fixed dh, Fixed dv);
VERN_API void FixedRectOffset(FixedRect* rect, Fixed dh, Fixed dv);
/* Widens a rectangle to whole units. */
VERN_API void FixedRectAlign(FixedRect* rect);
/* Swaps edges that are the wrong way round. */
VERN_API void FixedRectUpright(FixedRect* rect);
/* The smallest rectangle that holds both. */
VERN_API void FixedRectUnion(FixedRect* result, const FixedRect* a, const FixedRect* b);
VERN_API void FixedPointFixedRectUnion(FixedRect* result, const FixedPoint* point, const FixedRect* rect);
/* Writes the intersection, and answers whether it is not empty. */
VERN_API KSBool FixedRectIntersect(FixedRect* result, const FixedRect* a, const FixedRect* b);
/* Tests in which an edge counts as inside, except in the strict one. */
VERN_API KSBool FixedRectOverlap(const FixedRect* a, const FixedRect* b);
VERN_API KSBool FixedPointInFixedRect(Fixed h, Fixed v, const FixedRect* rect);
VERN_API KSBool FixedRectInFixedRect(const FixedRect* inner, const FixedRect* outer);
VERN_API KSBool FixedRectStrictlyInFixedRect(const FixedRect* inner, const FixedRect* outer);

/* ---- Rectangles in device space. The result comes last. ---- */

/* `top` is the larger y, as in a FixedRect. */
VERN_API void Rect16Set(Rect16* rect, int16_t left, int16_t top, int16_t right, int16_t bottom);
/* As for FixedRect. */
VERN_API KSBool Rect16Equal(const Rect16* a, const Rect16* b);
VERN_API KSBool Rect16Empty(const Rect16* rect);
VERN_API KSBool Rect16Intersect(const Rect16* a, const Rect16* b, Rect16* result);
VERN_API void Rect16Union(const Rect16* a, const Rect16* b, Rect16* result);
VERN_API KSBool PointInRect16(int16_t x, int16_t y, const Rect16* rect);
/* Conversions: exact, enclosing, and to the nearest with halves up. */
VERN_API void Rect16ToFixedRect(const Rect16* rect, FixedRect* result);
VERN_API void FixedRectToEncRect16(const FixedRect* rect, Rect16* result);
VERN_API void FixedRectRoundToRect16(const FixedRect* rect, Rect16* result);

/* ---- Quads. The result comes last. ---- */

/* Compare and move. */
VERN_API KSBool QuadEqual(const Quad* a, const Quad* b);
VERN_API void QuadOffset(Quad* quad, int16_t dh, int16_t dv);
/* Conversions: exact; to the nearest; outward, for a quad whose y grows downward. */
VERN_API void QuadToFixedQuad(const Quad* quad, FixedQuad* result);
VERN_API void FixedQuadRoundToQuad(const FixedQuad* quad, Quad* result);
VERN_API void FixedQuadRoundToEncQuad(const FixedQuad* quad, Quad* result);
/* The corners of a rectangle, and the box of a quad. */
VERN_API void FixedRectToFixedQuad(const FixedRect* rect, FixedQuad* result);
VERN_API void FixedQuadToEnclosingRect(const FixedQuad* quad, FixedRect* result);
/* Tests on coordinates rounded to whole units: the segment p-q meets an edge; the point is inside; the two meet. */
VERN_API KSBool LineIntersectQuad(const FixedPoint* p, const FixedPoint* q, const FixedQuad* quad);
VERN_API KSBool FixedPointInFixedQuad(const FixedPoint* point, const FixedQuad* quad);
VERN_API KSBool FixedQuadOverlap(const FixedQuad* a, const FixedQuad* b);

VERN_END_C

#endif
