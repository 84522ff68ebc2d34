// Points and matrices in double precision, and the way to them from the engine's records.
#pragma once

#include <cmath>

#include <vern/support/geometry.h>

#include "platform/gdi/pixmap.h"

namespace vern::graphics {

using gdi::Box;
using gdi::kRgbBytes;
using gdi::Pixmap;
using gdi::Rgb;

constexpr double kFixedUnit = kFixedOne;

constexpr double toDouble(Fixed value) { return value / kFixedUnit; }

// `value` brought into [low, high]; `low` when it is not a number.
constexpr double bounded(double value, double low, double high) {
    return value > low ? (value < high ? value : high) : low;
}

// All the pixels that a Rect16 can name.
constexpr Box kDevicePlane{-32768, -32768, 32767, 32767};

inline Box toBox(const Rect16& rect) { return {rect.left, rect.yMin, rect.right, rect.yMax}; }

// For a box within kDevicePlane.
inline Rect16 toRect16(const Box& box) {
    return {static_cast<int16_t>(box.left), static_cast<int16_t>(box.top), static_cast<int16_t>(box.right),
            static_cast<int16_t>(box.bottom)};
}

struct Point {
    double x = 0, y = 0;

    Point operator+(Point other) const { return {x + other.x, y + other.y}; }
    Point operator-(Point other) const { return {x - other.x, y - other.y}; }
    Point operator*(double factor) const { return {x * factor, y * factor}; }
    bool operator==(const Point&) const = default;
    double length() const { return std::sqrt(x * x + y * y); }
};

// An upright rectangle; it starts empty.
struct Extent {
    double left = HUGE_VAL, top = HUGE_VAL, right = -HUGE_VAL, bottom = -HUGE_VAL;

    void add(Point point) {
        left = point.x < left ? point.x : left;
        right = point.x > right ? point.x : right;
        top = point.y < top ? point.y : top;
        bottom = point.y > bottom ? point.y : bottom;
    }

    Extent grown(double margin) const { return {left - margin, top - margin, right + margin, bottom + margin}; }

    // The pixels of `within` that it touches.
    Box pixels(const Box& within) const {
        const auto x = [&](double value) { return static_cast<int>(bounded(value, within.left, within.right)); };
        const auto y = [&](double value) { return static_cast<int>(bounded(value, within.top, within.bottom)); };
        return Box{x(std::floor(left)), y(std::floor(top)), x(std::ceil(right)), y(std::ceil(bottom))} & within;
    }
};

inline Extent toExtent(const Box& box) { return {1.0 * box.left, 1.0 * box.top, 1.0 * box.right, 1.0 * box.bottom}; }

// (x, y) goes to (a x + c y + h, b x + d y + v).
struct Matrix {
    double a = 1, b = 0, c = 0, d = 1, h = 0, v = 0;

    Point applyLinear(Point p) const { return {a * p.x + c * p.y, b * p.x + d * p.y}; }
    Point apply(Point p) const { return applyLinear(p) + Point{h, v}; }
    double determinant() const { return a * d - b * c; }
    bool operator==(const Matrix&) const = default;

    // This one, then `next`. The result is kept finite, however often a file multiplies.
    Matrix then(const Matrix& next) const {
        constexpr double kLimit = 1e30;
        const auto finite = [](double value) { return bounded(value, -kLimit, kLimit); };
        const Point x = next.applyLinear({a, b}), y = next.applyLinear({c, d}), origin = next.apply({h, v});
        return {finite(x.x), finite(x.y), finite(y.x), finite(y.y), finite(origin.x), finite(origin.y)};
    }

    // For a matrix whose determinant is not zero.
    Matrix inverse() const {
        const double det = determinant();
        return {d / det, -b / det, -c / det, a / det, (c * v - d * h) / det, (b * h - a * v) / det};
    }
};

inline Matrix toMatrix(const FixedMatrix& m) {
    return {toDouble(m.a), toDouble(m.b), toDouble(m.c), toDouble(m.d), toDouble(m.h), toDouble(m.v)};
}

inline Matrix toMatrix(const FloatMatrix& m) { return {m.a, m.b, m.c, m.d, m.h, m.v}; }

// Rounds to the nearest, and saturates.
inline FixedMatrix toFixedMatrix(const Matrix& m) {
    const auto fixed = [](double value) {
        const double scaled = bounded(value * kFixedUnit, INT32_MIN, INT32_MAX);
        return static_cast<Fixed>(static_cast<int64_t>(scaled + std::copysign(0.5, scaled)));
    };
    return {fixed(m.a), fixed(m.b), fixed(m.c), fixed(m.d), fixed(m.h), fixed(m.v)};
}

}  // namespace vern::graphics
