// The numbers that hinting computes with.
#pragma once

#include <cstdint>

#include "fontengine/arithmetic.h"

namespace vern::fontengine {

// A Fixed held in 64 bits. Products and quotients saturate as Fixed does, so no sum that a font
// can provoke overflows.
using Wide = int64_t;

inline constexpr Wide kPixel = kFixedOne;
inline constexpr Wide kHalfPixel = kPixel / 2;

constexpr Fixed narrow(Wide value) { return saturate<Fixed>(value); }

constexpr Wide widen(int64_t whole) { return whole * kFixedOne; }
constexpr Wide absolute(Wide value) { return value < 0 ? -value : value; }

constexpr Wide times(Wide a, Wide b) { return fixedMul(narrow(a), narrow(b)); }
constexpr Wide over(Wide a, Wide b) { return fixedDiv(narrow(a), narrow(b)); }

// To a multiple of `grid`, a power of two.
constexpr Wide floorTo(Wide value, Wide grid = kPixel) { return value & -grid; }
constexpr Wide ceilTo(Wide value, Wide grid = kPixel) { return floorTo(value + grid - 1, grid); }
constexpr Wide roundTo(Wide value, Wide grid = kPixel) { return floorTo(value + grid / 2, grid); }

// The number of the pixel that holds a coordinate, and of the pixel boundary nearest to it.
constexpr int32_t pixelAt(Wide value) { return static_cast<int32_t>(value >> 16); }
constexpr int32_t nearestBoundary(Wide value) { return pixelAt(value + kHalfPixel); }

enum Axis { kAxisX, kAxisY };

constexpr Axis otherAxis(Axis axis) { return axis == kAxisX ? kAxisY : kAxisX; }

struct Point {
    Wide x = 0, y = 0;

    static constexpr Point of(FixedPoint p) { return {p.h, p.v}; }
    static constexpr Point along(Axis axis, Wide distance) {
        return axis == kAxisX ? Point{distance, 0} : Point{0, distance};
    }

    constexpr FixedPoint narrowed() const { return {narrow(x), narrow(y)}; }
    constexpr Wide& operator[](Axis axis) { return axis == kAxisX ? x : y; }
    constexpr Wide operator[](Axis axis) const { return axis == kAxisX ? x : y; }
    constexpr Point operator+(Point other) const { return {x + other.x, y + other.y}; }
    constexpr Point operator-(Point other) const { return {x - other.x, y - other.y}; }
    constexpr bool operator==(const Point&) const = default;
};

}  // namespace vern::fontengine
