// A glyph as plain geometry, in thousandths of an em.
#pragma once

#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace vern::tools {

enum Axis { kX, kY };

struct Point {
    double x = 0, y = 0;

    double& operator[](Axis axis) { return axis == kX ? x : y; }
    double operator[](Axis axis) const { return axis == kX ? x : y; }
    bool operator==(const Point&) const = default;
};

inline Point operator+(Point a, Point b) { return {a.x + b.x, a.y + b.y}; }
inline Point operator-(Point a, Point b) { return {a.x - b.x, a.y - b.y}; }
inline Point operator*(double factor, Point p) { return {factor * p.x, factor * p.y}; }
inline double dot(Point a, Point b) { return a.x * b.x + a.y * b.y; }
inline double cross(Point a, Point b) { return a.x * b.y - a.y * b.x; }
inline double length(Point p) { return std::sqrt(dot(p, p)); }

// A cubic curve, or a line, whose handles then lie on its ends.
struct Segment {
    std::array<Point, 4> points;

    static Segment line(Point from, Point to) { return {{from, from, to, to}}; }
    Point start() const { return points[0]; }
    Point end() const { return points[3]; }
    bool isLine() const { return points[0] == points[1] && points[2] == points[3]; }
};

// Closed, and with the ink on its left.
using Contour = std::vector<Segment>;

// A hint: the two edges of a stroke.
struct Stem {
    double low, high;
};

struct Glyph {
    std::string name;
    double advance = 0;
    std::vector<Contour> contours;
    std::array<std::vector<Stem>, 2> stems;  // by the axis along which they are measured; in order, and apart
};

// Light and narrow, bold and narrow, light and wide, bold and wide.
inline constexpr size_t kMasterCount = 4;
template <class T>
using PerMaster = std::array<T, kMasterCount>;

}  // namespace vern::tools
