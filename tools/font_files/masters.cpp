// Each master is the glyph with its edges pushed out or drawn in, and then stretched sideways. How far an edge yields
// is settled once for all masters. That keeps them on one plane with the glyph as it was drawn, so that the instance
// with its own stem and width gives it back.
#include "tools/font_files/masters.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <optional>

namespace vern::tools {
namespace {

constexpr int kChordsPerCurve = 8;
constexpr double kFullStroke = 0.9;  // a stroke that has this much of the standard thickness gains in full
constexpr double kGapShare = 0.3;    // the most that an edge may take of the white in front of it
constexpr double kSmoothTurn = 0.3;  // the sine of the largest turn that is not a corner
constexpr double kMitreLimit = 2.5;
constexpr double kOvershoot = 16;

Point pointAt(const Segment& segment, double t) {
    const auto& [a, b, c, d] = segment.points;
    const double u = 1 - t;
    return u * u * u * a + 3 * u * u * t * b + 3 * u * t * t * c + t * t * t * d;
}

// Points away from the ink.
Point normalAt(const Segment& segment, double t) {
    // A short chord has a direction even where a handle lies on its end.
    constexpr double kStep = 1e-5;
    const Point chord = pointAt(segment, std::min(t + kStep, 1.0)) - pointAt(segment, std::max(t - kStep, 0.0));
    return 1 / length(chord) * Point{chord.y, -chord.x};
}

// What a quantity that is `size.x` across the page and `size.y` up it comes to in the direction of a unit vector.
double along(Point direction, Point size) {
    return direction.x * direction.x * size.x + direction.y * direction.y * size.y;
}

// How far a master moves an upright and a level edge, before it is stretched.
Point growthOf(const Typeface& typeface, const MasterDesign& master) {
    return {(master.stem / master.scale - typeface.stem) / 2, (typeface.barIn(master) - typeface.bar) / 2};
}

// Measures the ink and the white of a glyph.
class Gauge {
public:
    Gauge(const Glyph& glyph, const Typeface& typeface) : typeface_(typeface) {
        for (const Contour& contour : glyph.contours) {
            for (const Segment& segment : contour) {
                const double count = segment.isLine() ? 1 : kChordsPerCurve;
                for (int i = 0; i < count; ++i)
                    chords_.push_back({pointAt(segment, i / count), pointAt(segment, (i + 1) / count)});
            }
        }
    }

    // The share of a master's growth that an edge takes at the start or the end of a segment.
    double yieldOf(const Segment& segment, bool atEnd) const {
        std::array<double, 3> places = segment.isLine() ? std::array{0.3, 0.5, 0.7} : std::array{0.02, 0.1, 0.2};
        for (double& place : places) place = yieldAt(segment, atEnd ? 1 - place : place);
        std::ranges::sort(places);
        return places[1];
    }

private:
    // Hairlines keep their thickness, and narrow gaps stay open.
    double yieldAt(const Segment& segment, double t) const {
        const Point point = pointAt(segment, t), normal = normalAt(segment, t);
        const double fullStroke = kFullStroke * along(normal, {typeface_.stem, typeface_.bar});
        const double fullness = std::min(1.0, distance(point, -1 * normal, true) / fullStroke);
        const double room = kGapShare * distance(point, normal, false);
        double yield = fullness * fullness;
        for (const MasterDesign& master : typeface_.masters) {
            const double growth = along(normal, growthOf(typeface_, master));
            if (yield * growth > room) yield = room / growth;
        }
        return yield;
    }

    // How far a ray goes until it leaves the ink, or until it enters it.
    double distance(Point origin, Point direction, bool leaving) const {
        double nearest = std::numeric_limits<double>::infinity();
        for (const auto& [from, to] : chords_) {
            const double slant = cross(direction, to - from);
            if (slant == 0 || (slant > 0) != leaving) continue;
            const double onRay = cross(from - origin, to - from) / slant;
            const double onChord = cross(from - origin, direction) / slant;
            if (onRay > 0 && onChord >= 0 && onChord <= 1) nearest = std::min(nearest, onRay);
        }
        return nearest;
    }

    const Typeface& typeface_;
    std::vector<std::pair<Point, Point>> chords_;
};

// One side of the point at which two segments meet.
struct Edge {
    Point normal;
    double yield;
    double lineLength;  // 0 for a curve

    Point shift(Point growth) const { return {yield * growth.x * normal.x, yield * growth.y * normal.y}; }
};

struct Joint {
    Edge in, out;

    Point shift(Point growth) const {
        const Point a = in.normal, b = out.normal;
        const double turn = cross(a, b);
        if (std::abs(turn) < kSmoothTurn && dot(a, b) > 0) {
            // A straight edge has to stay straight; a curve can give way.
            if (in.lineLength != out.lineLength) return (in.lineLength > out.lineLength ? in : out).shift(growth);
            return 0.5 * (in.shift(growth) + out.shift(growth));
        }
        if (turn == 0) return {};

        // To where the two edges meet once each has moved.
        const double inOffset = dot(a, in.shift(growth)), outOffset = dot(b, out.shift(growth));
        Point mitre = 1 / turn * Point{inOffset * b.y - outOffset * a.y, outOffset * a.x - inOffset * b.x};
        const double limit = kMitreLimit * std::max(std::abs(inOffset), std::abs(outOffset));
        if (length(mitre) > limit) mitre = limit / length(mitre) * mitre;
        // A tip may not outgrow its letter.
        if (turn > 0) mitre.y = std::clamp(mitre.y, -std::abs(growth.y), std::abs(growth.y));
        return mitre;
    }
};

// By the segment that starts there.
std::vector<Joint> jointsOf(const Contour& contour, const Gauge& gauge) {
    const auto edgeOf = [&](const Segment& segment, bool atEnd) {
        return Edge{normalAt(segment, atEnd), gauge.yieldOf(segment, atEnd),
                    segment.isLine() ? length(segment.end() - segment.start()) : 0};
    };
    std::vector<Joint> joints;
    const Segment* previous = &contour.back();
    for (const Segment& segment : contour) {
        joints.push_back({edgeOf(*previous, true), edgeOf(segment, false)});
        previous = &segment;
    }
    return joints;
}

// The segment between new ends. On each axis its handles keep their place between them.
Segment withEnds(const Segment& segment, Point start, Point end) {
    if (segment.isLine()) return Segment::line(start, end);
    Segment moved{{start, {}, {}, end}};
    for (const Axis axis : {kX, kY}) {
        const double from = segment.start()[axis], to = segment.end()[axis];
        for (const int i : {1, 2}) {
            const double place = segment.points[i][axis];
            const double share = from == to ? i - 1 : std::clamp((place - from) / (to - from), 0.0, 1.0);
            moved.points[i][axis] = place + std::lerp(start[axis] - from, end[axis] - to, share);
        }
    }
    return moved;
}

// The ends of a short segment, such as the blunt tip of a V, can pass each other as they move. They meet instead.
void untangle(const Contour& contour, std::vector<Point>& starts) {
    for (size_t s = 0; s < contour.size(); ++s) {
        Point &start = starts[s], &end = starts[(s + 1) % starts.size()];
        if (dot(end - start, contour[s].end() - contour[s].start()) < 0) start = end = 0.5 * (start + end);
    }
}

// Where the master has the longest stretch of outline that runs along a hint's edge.
std::optional<double> followEdge(const Glyph& glyph, const Glyph& master, Axis axis, double edge) {
    std::optional<double> followed;
    double longest = 0;
    for (size_t c = 0; c < glyph.contours.size(); ++c) {
        for (size_t s = 0; s < glyph.contours[c].size(); ++s) {
            const auto& points = glyph.contours[c][s].points;
            for (size_t i = 0; i + 1 < points.size(); ++i) {
                const double size = length(points[i + 1] - points[i]);
                if (std::abs(points[i][axis] - edge) > 1 || points[i + 1][axis] != points[i][axis] || size <= longest)
                    continue;
                longest = size;
                followed = master.contours[c][s].points[i][axis];
            }
        }
    }
    return followed;
}

void followStems(const Glyph& glyph, Glyph& master) {
    for (const Axis axis : {kX, kY}) {
        for (const Stem& stem : glyph.stems[axis]) {
            const auto low = followEdge(glyph, master, axis, stem.low);
            const auto high = followEdge(glyph, master, axis, stem.high);
            // A hint with one real edge holds that edge to an alignment zone.
            const double width = stem.high - stem.low;
            if (low && high) {
                master.stems[axis].push_back({*low, *high});
            } else if (axis == kY && (low || high)) {
                master.stems[axis].push_back(low ? Stem{*low, *low + width} : Stem{*high - width, *high});
            }
        }
    }
}

// The height that the body of the glyph reaches, and must still reach in every master.
double bodyHeight(const Glyph& glyph, const Typeface& typeface) {
    const auto endsAtXHeight = [&](const Stem& stem) { return std::abs(stem.high - typeface.xHeight) <= kOvershoot; };
    const bool isSmall = std::islower(glyph.name.front()) && std::ranges::any_of(glyph.stems[kY], endsAtXHeight);
    return isSmall ? typeface.xHeight : typeface.capHeight;
}

Glyph deriveMaster(const Glyph& glyph, const std::vector<std::vector<Joint>>& joints, const Typeface& typeface,
                   const MasterDesign& design) {
    const Point growth = glyph.contours.empty() ? Point{} : growthOf(typeface, design);
    const double height = bodyHeight(glyph, typeface);
    const auto place = [&](Point point, const Joint& joint) {
        // Bars grow into the letter: those at its foot upward, those at its head downward.
        const double level = std::clamp((point.y - typeface.bar) / (height - 2 * typeface.bar), 0.0, 1.0);
        const Point moved = point + joint.shift(growth) + Point{growth.x, growth.y * (1 - 2 * level)};
        return Point{design.scale * moved.x, moved.y};
    };

    Glyph master{glyph.name, design.scale * (glyph.advance + 2 * growth.x)};
    for (size_t c = 0; c < glyph.contours.size(); ++c) {
        Contour contour = glyph.contours[c];
        std::vector<Point> starts;
        for (size_t s = 0; s < contour.size(); ++s) {
            starts.push_back(place(contour[s].start(), joints[c][s]));
            for (Point& point : contour[s].points) point.x *= design.scale;
        }
        untangle(contour, starts);
        for (size_t s = 0; s < contour.size(); ++s)
            contour[s] = withEnds(contour[s], starts[s], starts[(s + 1) % starts.size()]);
        master.contours.push_back(std::move(contour));
    }
    followStems(glyph, master);
    return master;
}

}  // namespace

PerMaster<Glyph> deriveMasters(const Glyph& glyph, const Typeface& typeface) {
    const Gauge gauge(glyph, typeface);
    std::vector<std::vector<Joint>> joints;
    for (const Contour& contour : glyph.contours) joints.push_back(jointsOf(contour, gauge));

    PerMaster<Glyph> masters;
    for (size_t m = 0; m < kMasterCount; ++m) masters[m] = deriveMaster(glyph, joints, typeface, typeface.masters[m]);
    return masters;
}

}  // namespace vern::tools
