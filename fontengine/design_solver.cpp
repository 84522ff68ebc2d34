// With the other axes held still, a blended value is bilinear in the two free coordinates, u and w. So two goals meet
// at the roots of a quadratic, and nothing here iterates.
#include "fontengine/design_solver.h"

#include <algorithm>
#include <cstdlib>

#include "fontengine/xnum.h"

namespace vern::fontengine {
namespace {

// Indexed by free axis.
using Point = std::array<Fixed, 2>;

constexpr int kU = 0, kW = 1;

Fixed interpolate(Fixed from, Fixed to, Fixed t) { return saturatingAdd(from, fixedMul(t, fixedSub(to, from))); }

int64_t distance(Fixed a, Fixed b) { return std::abs(int64_t{a} - b); }

// One goal over the plane of the free axes.
struct Surface {
    Fixed target = 0;
    std::array<Fixed, 4> corners{};  // bit 0 of the index is u, bit 1 is w

    // The values at 0 and at 1 along `axis`, on the line through `point`.
    std::array<Fixed, 2> section(int axis, const Point& point) const {
        const int along = 1 << axis, across = 1 << (1 - axis);
        const Fixed t = point[1 - axis];
        return {interpolate(corners[0], corners[across], t), interpolate(corners[along], corners[along | across], t)};
    }

    Fixed valueAt(const Point& point) const {
        const auto [from, to] = section(kU, point);
        return interpolate(from, to, point[kU]);
    }

    int64_t missAt(const Point& point) const { return distance(valueAt(point), target); }

    // Where on that line the target is met. Saturated when the value hardly changes along it, or not at all.
    Fixed crossing(int axis, const Point& point) const {
        const auto [from, to] = section(axis, point);
        return fixedDiv(fixedSub(target, from), fixedSub(to, from));
    }
};

Surface surfaceOf(const DesignGoal& goal, const MMCornerMap& map, const DesignVector& coords,
                  std::span<const FreeAxis> freeAxes) {
    unsigned freeMask = 0;
    for (const FreeAxis& free : freeAxes) freeMask |= 1U << free.axis;

    Surface surface{goal.target};
    for (int corner = 0; corner < map.masterCount(); ++corner) {
        int index = 0;
        for (size_t i = 0; i < freeAxes.size(); ++i) index |= (corner >> freeAxes[i].axis & 1) << i;
        const Fixed part = fixedMul(goal.masterValues[map.masterAt(corner)], map.shareOf(corner, coords, freeMask));
        surface.corners[index] = saturatingAdd(surface.corners[index], part);
    }
    return surface;
}

std::optional<Fixed> solveOneAxis(const Surface& surface, const FreeAxis& range, Fixed start) {
    if (surface.corners[0] == surface.corners[1]) {
        return surface.target == surface.corners[0] ? std::optional(start) : std::nullopt;
    }
    const Fixed u = surface.crossing(kU, {});
    if (isSaturated(u)) return std::nullopt;
    return std::clamp(u, range.low, range.high);
}

// A surface's goal, written u (e + k w) = a + b w.
struct Equation {
    explicit Equation(const Surface& surface) {
        const auto p = [&](int corner) { return int64_t{surface.corners[corner]}; };
        const auto exactly = [](int64_t fixed) { return XNum(fixed, kFracShift - kFixedShift); };
        a = exactly(surface.target - p(0));
        b = exactly(p(0) - p(2));
        e = exactly(p(1) - p(0));
        k = exactly(p(3) - p(1) + p(0) - p(2));
    }

    XNum slopeAt(XNum w) const { return e + k * w; }

    XNum a, b, e, k;
};

// Keeps the best of the points that are offered; the earliest of equals.
template <class Cost>
class Best {
public:
    void offer(const Point& point, Cost cost) {
        if (point_ && cost >= cost_) return;
        point_ = point;
        cost_ = cost;
    }

    const std::optional<Point>& point() const { return point_; }

private:
    std::optional<Point> point_;
    Cost cost_{};
};

class PlaneSolver {
public:
    PlaneSolver(const Surface& first, const Surface& second, std::span<const FreeAxis> ranges, const Point& start,
                const DesignLimits* limits)
        : first_(first), second_(second), ranges_(ranges), start_(start), limits_(limits) {}

    std::optional<Point> solve() {
        bringFirstWithinReach();
        meetBoth();
        if (joint_.point()) return joint_.point();
        return limits_ ? bestOnEdges() : bestOnFirstLevelCurve();
    }

private:
    std::array<Point, 4> boxCorners() const {
        const FreeAxis &u = ranges_[kU], &w = ranges_[kW];
        return {{{u.low, w.low}, {u.high, w.low}, {u.low, w.high}, {u.high, w.high}}};
    }

    bool inBox(const Point& point) const {
        const auto within = [&](int axis) {
            return !isSaturated(point[axis]) && point[axis] >= ranges_[axis].low && point[axis] <= ranges_[axis].high;
        };
        return within(kU) && within(kW);
    }

    bool withinLimits(const Point& point) const {
        const auto within = [&](int axis) {
            const auto bounds = std::span(*limits_).subspan(4 * axis);
            return point[axis] >= interpolate(bounds[0], bounds[1], point[1 - axis]) &&
                   point[axis] <= interpolate(bounds[2], bounds[3], point[1 - axis]);
        };
        return !limits_ || (within(kU) && within(kW));
    }

    // Calls `visit(axis, point)` for each edge of the box, with the axis it runs along and its first end.
    template <class Visit>
    void forEachEdge(Visit visit) const {
        const std::array<Point, 4> corners = boxCorners();
        visit(kW, corners[0]);
        visit(kW, corners[1]);
        visit(kU, corners[0]);
        visit(kU, corners[2]);
    }

    // A bilinear value has its extremes at the corners of the box.
    void bringFirstWithinReach() {
        Fixed lowest = kFixedMax, highest = kFixedMin;
        for (const Point& corner : boxCorners()) {
            lowest = std::min(lowest, first_.valueAt(corner));
            highest = std::max(highest, first_.valueAt(corner));
        }
        first_.target = std::clamp(first_.target, lowest, highest);
    }

    // Eliminating u leaves q w^2 + l w + r = 0.
    void meetBoth() {
        const Equation one(first_), two(second_);
        const XNum q = one.b * two.k - one.k * two.b;
        const XNum l = (one.a * two.k - one.k * two.a) + (one.b * two.e - one.e * two.b);
        const XNum r = one.a * two.e - one.e * two.a;
        if (q.isZero() && l.isZero()) {
            // The two goals are one, or cannot both be met.
            if (r.isZero()) offerJoint({start_[kU], first_.crossing(kW, start_)});
            return;
        }
        const XNum discriminant = l * l - XNum::fromInt(4) * q * r;
        if (discriminant.isNegative()) return;

        // This form of the roots loses no digits when q is small, and holds when it is 0.
        const XNum root = discriminant.sqrt();
        const XNum half = (l + (l.isNegative() ? -root : root)) / XNum::fromInt(-2);
        if (!q.isZero()) offerRoot(half / q, one, two);
        if (!half.isZero()) offerRoot(r / half, one, two);
    }

    // u comes from the goal that depends on it more: a stem, say, may not depend on the width at all.
    void offerRoot(XNum w, const Equation& one, const Equation& two) {
        const bool useSecond = magnitude(two.slopeAt(w).toFixed()) > magnitude(one.slopeAt(w).toFixed());
        const Equation& equation = useSecond ? two : one;
        const XNum slope = equation.slopeAt(w);
        if (!slope.isZero()) offerJoint({((equation.a + equation.b * w) / slope).toFixed(), w.toFixed()});
    }

    void offerJoint(const Point& point) {
        if (!inBox(point) || !withinLimits(point)) return;
        joint_.offer(point, distance(point[kU], start_[kU]) + distance(point[kW], start_[kW]));
    }

    // Of the points where the first goal is met on the rim of the box, the best for the second.
    std::optional<Point> bestOnFirstLevelCurve() const {
        Best<int64_t> best;
        forEachEdge([&](int axis, Point point) {
            point[axis] = first_.crossing(axis, point);
            if (inBox(point)) best.offer(point, second_.missAt(point));
        });
        for (const Point& corner : boxCorners()) {
            if (first_.missAt(corner) == 0 && inBox(corner)) best.offer(corner, second_.missAt(corner));
        }
        return best.point();
    }

    // The point of the rim that comes nearest to the second goal, and of several the best for the first.
    std::optional<Point> bestOnEdges() const {
        Best<std::pair<int64_t, int64_t>> best;
        forEachEdge([&](int axis, Point point) {
            const Fixed crossing = second_.crossing(axis, point);
            point[axis] = std::clamp(crossing, ranges_[axis].low, ranges_[axis].high);
            if (!inBox(point) || !withinLimits(point)) return;
            best.offer(point, {point[axis] == crossing ? 0 : second_.missAt(point), first_.missAt(point)});
        });
        return best.point();
    }

    Surface first_, second_;
    std::span<const FreeAxis> ranges_;
    Point start_;
    const DesignLimits* limits_;
    Best<int64_t> joint_;
};

bool areUsable(std::span<const FreeAxis> freeAxes, const MMCornerMap& map) {
    const auto isUsable = [&](const FreeAxis& free) {
        return free.axis >= 0 && free.axis < map.axisCount() && free.low <= free.high;
    };
    return !freeAxes.empty() && std::ranges::all_of(freeAxes, isUsable) &&
           (freeAxes.size() == 1 || freeAxes[kU].axis != freeAxes[kW].axis);
}

}  // namespace

std::optional<DesignSolution> MMSolveDesignVector(const MMCornerMap& map, const DesignVector& start,
                                                  std::span<const FreeAxis> freeAxes, std::span<const DesignGoal> goals,
                                                  const DesignLimits* limits) {
    freeAxes = freeAxes.first(std::min<size_t>(freeAxes.size(), 2));
    if (!map.isComplete() || !areUsable(freeAxes, map) || goals.size() < freeAxes.size()) return std::nullopt;

    DesignVector coords = start;
    Fixed& u = coords[freeAxes[kU].axis];
    const Surface first = surfaceOf(goals[0], map, start, freeAxes);
    if (freeAxes.size() == 1) {
        const std::optional<Fixed> solved = solveOneAxis(first, freeAxes[kU], u);
        if (!solved) return std::nullopt;
        u = *solved;
    } else {
        Fixed& w = coords[freeAxes[kW].axis];
        const Surface second = surfaceOf(goals[1], map, start, freeAxes);
        const std::optional<Point> solved = PlaneSolver(first, second, freeAxes, {u, w}, limits).solve();
        if (!solved) return std::nullopt;
        u = (*solved)[kU];
        w = (*solved)[kW];
    }
    return DesignSolution{coords, map.weightsFromCoords(coords)};
}

}  // namespace vern::fontengine
