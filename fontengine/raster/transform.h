// From character space to device space.
//
// A device matrix is split in two: a transform that keeps both axes pointing up and to the right,
// in which hints are fitted, and the flips that take its result to the device.
#pragma once

#include <optional>

#include "fontengine/font_desc.h"
#include "fontengine/raster/wide.h"

namespace vern::fontengine {

struct LinearMap {
    Fixed a = 0, b = 0, c = 0, d = 0;

    bool isDiagonal() const { return b == 0 && c == 0; }

    Point operator()(Point p) const {
        if (isDiagonal()) return {times(p.x, a), times(p.y, d)};
        return {times(p.x, a) + times(p.y, c), times(p.x, b) + times(p.y, d)};
    }
};

class Transform {
public:
    Transform() = default;

    // Nothing for a map without an inverse.
    static std::optional<Transform> of(const LinearMap& forward);

    const LinearMap& forward() const { return forward_; }
    const LinearMap& inverse() const { return inverse_; }

    // A distance along one axis, measured along the same axis of the other space.
    Wide toDevice(Axis axis, Wide distance) const { return times(distance, axis == kAxisX ? forward_.a : forward_.d); }
    Wide toCharacter(Axis axis, Wide distance) const {
        return times(distance, axis == kAxisX ? inverse_.a : inverse_.d);
    }

    // The device length of a vector, to within a few percent.
    Wide lengthOf(Point vector) const;

private:
    LinearMap forward_, inverse_;
};

struct Flips {
    bool negateX = false, negateY = false, exchange = false;

    Point operator()(Point p) const {
        if (negateX) p.x = -p.x;
        if (negateY) p.y = -p.y;
        return exchange ? Point{p.y, p.x} : p;
    }

    Point undo(Point p) const { return exchange ? Flips{negateY, negateX, true}(p) : (*this)(p); }
};

// Takes the flips out of `map` and answers them.
Flips extractFlips(LinearMap& map);

// Character units to the em; 0 for a font matrix that collapses an axis.
Fixed unitsPerEm(const FontMatrix& matrix);

// The font matrix followed by the device matrix.
FixedMatrix concatenate(const FontMatrix& font, const FixedMatrix& device);

// The box around a transformed box.
FontBox transformBox(const FontBox& box, const FixedMatrix& matrix);

}  // namespace vern::fontengine
