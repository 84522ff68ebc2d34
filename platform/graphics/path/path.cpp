#include "platform/graphics/path/path.h"

#include <algorithm>

namespace vern::graphics {
namespace {

// Far outside any device, yet near enough for doubles to place a crossing line well within a pixel.
constexpr double kMaxCoordinate = 1e12;

// Enough for a curve as large as the device plane, and a bound on the work for larger ones.
constexpr size_t kMaxCurveLines = 512;

// The length of the lines that make true ends, as a share of the others.
constexpr double kEndStep = 0.25;

// Equal steps of the parameter: n lines stray at most 1 / (8 n^2) of the largest second derivative.
void flattenCurve(Point p0, Point p1, Point p2, Point p3, Flatness flatness, Polylines& out) {
    const Point bend0 = p0 - p1 * 2 + p2, bend1 = p1 - p2 * 2 + p3;
    const double bend = 6 * std::max(bend0.length(), bend1.length());
    const int lines = static_cast<int>(
        bounded(std::sqrt(bend / (8 * flatness.tolerance)) + 1, 1, static_cast<double>(flatness.mostLines)));

    const Point linear = (p1 - p0) * 3, square = bend0 * 3, cubic = bend1 - bend0;
    const auto addAt = [&](double t) { out.add(p0 + (linear + (square + cubic * t) * t) * t, true); };
    const double step = 1.0 / lines;
    if (flatness.trueEnds) addAt(step * kEndStep);
    for (int i = 1; i < lines; ++i) addAt(i * step);
    if (flatness.trueEnds) addAt(1 - step * kEndStep);
    out.add(p3);
}

}  // namespace

void Path::clear() {
    nodes_.clear();
    curves_ = 0;
    extent_ = {};
}

void Path::add(Verb verb, Point at) {
    current_ = {bounded(at.x, -kMaxCoordinate, kMaxCoordinate), bounded(at.y, -kMaxCoordinate, kMaxCoordinate)};
    nodes_.push_back({current_, verb});
    extent_.add(current_);
}

// Sees to it that a subpath is open; false when one had to be started at `fallback`.
bool Path::reopen(Point fallback) {
    if (nodes_.empty()) {
        moveTo(fallback);
        return false;
    }
    if (nodes_.back().verb == Verb::Close) moveTo(start_);
    return true;
}

void Path::moveTo(Point to) {
    add(Verb::Move, to);
    start_ = current_;
}

void Path::lineTo(Point to) {
    if (reopen(to)) add(Verb::Line, to);
}

void Path::curveTo(Point control1, Point control2, Point to) {
    if (!reopen(to)) return;
    add(Verb::Control, control1);
    add(Verb::Control, control2);
    add(Verb::Curve, to);
    ++curves_;
}

void Path::close() {
    if (!nodes_.empty() && nodes_.back().verb != Verb::Close) add(Verb::Close, start_);
}

bool Path::isQuadrilateral() const {
    if (nodes_.size() < kCorners || nodes_.size() > kCorners + 2) return false;
    for (size_t i = 1; i < nodes_.size(); ++i) {
        const Node& node = nodes_[i];
        const bool backAtStart = node.at == nodes_[0].at && node.verb != Verb::Control;
        if (i < kCorners ? node.verb != Verb::Line : !backAtStart) return false;
    }
    return true;
}

bool Path::isRectangle() const {
    if (!isQuadrilateral()) return false;
    const Point p = nodes_[0].at, q = nodes_[1].at, r = nodes_[2].at, s = nodes_[3].at;
    return (p.x == q.x && q.y == r.y && r.x == s.x && s.y == p.y) ||
           (p.y == q.y && q.x == r.x && r.y == s.y && s.x == p.x);
}

// A point that lies strictly on the same side of each edge is inside the polygon by either rule: each edge turns
// about it by less than half a turn, so the four together go round it once.
bool Path::holds(const Extent& area) const {
    if (!isQuadrilateral()) return false;
    int leftTurns = 0, rightTurns = 0;
    for (size_t i = 0; i < kCorners; ++i) {
        const Point from = nodes_[i].at, along = nodes_[(i + 1) % kCorners].at - from;
        for (const Point corner : {Point{area.left, area.top}, Point{area.right, area.top},
                                   Point{area.right, area.bottom}, Point{area.left, area.bottom}}) {
            const Point to = corner - from;
            const double turn = along.x * to.y - along.y * to.x;
            leftTurns += turn > 0;
            rightTurns += turn < 0;
        }
    }
    constexpr int kAllTurns = kCorners * kCorners;
    return leftTurns == kAllTurns || rightTurns == kAllTurns;
}

void Path::flatten(Flatness flatness, Polylines& out) const {
    Flatness perCurve = flatness;
    perCurve.mostLines = std::clamp<size_t>(flatness.mostLines / std::max<size_t>(curves_, 1), 1, kMaxCurveLines);

    out.clear();
    for (size_t i = 0; i < nodes_.size(); ++i) {
        const Point at = nodes_[i].at;
        switch (nodes_[i].verb) {
        case Verb::Move:
            if (i + 1 == nodes_.size() || nodes_[i + 1].verb == Verb::Move) break;
            out.begin();
            out.add(at);
            break;
        case Verb::Line: out.add(at); break;
        case Verb::Control: break;
        case Verb::Curve: flattenCurve(nodes_[i - 3].at, nodes_[i - 2].at, nodes_[i - 1].at, at, perCurve, out); break;
        case Verb::Close: out.close(); break;
        }
    }
}

}  // namespace vern::graphics
