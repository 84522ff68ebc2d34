// A path in device space, and the polylines it flattens to.
#pragma once

#include <span>
#include <vector>

#include "platform/graphics/geometry.h"

namespace vern::graphics {

// Chains of straight lines. It keeps its memory from one use to the next.
class Polylines {
public:
    struct Vertex {
        Point at;
        bool smooth;  // inside a curve: the corner is ours, not the author's
    };
    struct Chain {
        size_t begin, end;
        bool closed;
    };

    void clear() {
        vertices_.clear();
        chains_.clear();
    }
    void begin() { chains_.push_back({vertices_.size(), vertices_.size(), false}); }
    void add(Point at, bool smooth = false) {
        vertices_.push_back({at, smooth});
        ++chains_.back().end;
    }
    void close() { chains_.back().closed = true; }

    const std::vector<Chain>& chains() const { return chains_; }
    std::span<const Vertex> vertices() const { return vertices_; }
    std::span<const Vertex> vertices(const Chain& chain) const {
        return vertices().subspan(chain.begin, chain.end - chain.begin);
    }

private:
    std::vector<Vertex> vertices_;
    std::vector<Chain> chains_;
};

// Calls visit(from, to) for each line of a chain.
template <class Visit>
void forEachLine(std::span<const Polylines::Vertex> chain, bool closed, Visit&& visit) {
    for (size_t i = 1; i < chain.size(); ++i) visit(chain[i - 1], chain[i]);
    if (closed && !chain.empty()) visit(chain.back(), chain.front());
}

// How closely lines follow a curve.
struct Flatness {
    double tolerance = 0.1;     // how far they may stray, in pixels
    bool trueEnds = false;      // short first and last lines, which point the way the curve does
    size_t mostLines = 250000;  // for all curves of a path together; it prevails over the tolerance
};

class Path {
public:
    void clear();
    void moveTo(Point to);
    // Without a current point these start a subpath where they end.
    void lineTo(Point to);
    void curveTo(Point control1, Point control2, Point to);
    void close();

    Point currentPoint() const { return current_; }

    // Of all points, control points too.
    const Extent& extent() const { return extent_; }

    // Whether it is a single upright rectangle, which is then its extent.
    bool isRectangle() const;

    // Whether it is a single polygon of four corners, such as a turned rectangle, that holds all of `area`.
    bool holds(const Extent& area) const;

    // Replaces `out` with the path as lines. A subpath that is only a move is left out.
    void flatten(Flatness flatness, Polylines& out) const;

private:
    enum class Verb : uint8_t { Move, Line, Control, Curve, Close };
    static constexpr size_t kCorners = 4;

    // A move, three lines, and a line back or a close or both.
    bool isQuadrilateral() const;

    struct Node {
        Point at;
        Verb verb;
    };

    void add(Verb verb, Point at);
    bool reopen(Point fallback);

    std::vector<Node> nodes_;
    size_t curves_ = 0;
    Point start_, current_;
    Extent extent_;
};

}  // namespace vern::graphics
