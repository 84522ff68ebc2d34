#include "platform/graphics/path/stroker.h"

#include <agg2/agg_math_stroke.h>

#include <algorithm>
#include <numbers>

namespace vern::graphics {
namespace {

using Vertex = Polylines::Vertex;

// A pen this wide covers any device from anywhere near it.
constexpr double kWidestPen = 1 << 20;
// Vertices nearer to each other than this, in pixels, are one: the direction between them is noise.
constexpr double kSamePoint = 1e-6;
// The widest pen whose arcs stray less than an eighth of a pixel.
constexpr double kWidestFineArc = 2048;
// The mitre limit of a turn by 35 degrees.
constexpr double kSlightBend = 1.05;
// Every dash, and every line of a curve, costs about as many pixels as the pen is wide. One stroke may spend this many.
constexpr double kStrokeBudget = 2e6;
constexpr double kLeastPieceCost = 8, kMostPieceCost = 4096;

// The ellipse that a round pen makes on the device. Strokes are built in the space where it is a circle again.
struct Pen {
    double width;  // of the circle, which is the long axis of the ellipse
    Matrix toDevice;
    Matrix fromDevice;
};

Pen makePen(double width, const Matrix& m) {
    // The axes are the square roots of the eigenvalues of m times its transpose.
    const double xx = m.a * m.a + m.c * m.c, yy = m.b * m.b + m.d * m.d, xy = m.a * m.b + m.c * m.d;
    const double mean = (xx + yy) / 2, spread = Point{(xx - yy) / 2, xy}.length();
    const auto axis = [&](double square) {
        return width == 0 ? 1 : bounded(width * std::sqrt(std::max(square, 0.0)), kThinnestMark, kWidestPen);
    };
    const double major = axis(mean + spread), roundness = axis(mean - spread) / major;
    if (roundness > 0.999) return {major, {}, {}};

    const double angle = std::atan2(2 * xy, xx - yy) / 2, cos = std::cos(angle), sin = std::sin(angle);
    const Matrix toDevice{cos, sin, -sin * roundness, cos * roundness};
    return {major, toDevice, toDevice.inverse()};
}

// How far from the path the stroke can get.
double reach(const Pen& pen, const LineStyle& style) {
    const double corner = style.join == LineJoin::Miter ? style.miterLimit : 1;
    return pen.width / 2 * std::max(corner, std::numbers::sqrt2);
}

// How far from the view the dashes that can show are looked for. A mitre longer than PDF's usual limit is a spike at a
// corner folded almost flat, and only one that lies near the view is drawn; else a large limit would have dashes made
// far and wide.
double dashReach(const Pen& pen, const LineStyle& style) {
    constexpr double kUsualMitreLimit = 10;
    return std::min(reach(pen, style), pen.width / 2 * kUsualMitreLimit);
}

size_t affordablePieces(const Pen& pen) {
    return static_cast<size_t>(kStrokeBudget / bounded(pen.width, kLeastPieceCost, kMostPieceCost));
}

// A wide pen magnifies every error in a curve's direction, most plainly at its caps.
Flatness flatnessFor(const Pen& pen) {
    constexpr double kNarrowPen = 4, kMostRefinement = 16;
    return {Flatness{}.tolerance / bounded(pen.width / kNarrowPen, 1, kMostRefinement), pen.width > kNarrowPen,
            affordablePieces(pen)};
}

// Receives the points of caps and joins from AGG.
struct OutlineWriter {
    using value_type = agg::point_d;

    Polylines& out;
    const Matrix& toDevice;

    void remove_all() {}
    void add(const value_type& point) { out.add(toDevice.apply({point.x, point.y})); }
};

// Goes round chains in pen space: out along one side and back along the other.
class Tracer {
public:
    Tracer(const Pen& pen, const LineStyle& style, Polylines& out) : writer_{out, pen.toDevice}, cap_(style.cap) {
        constexpr agg::line_cap_e kCaps[] = {agg::butt_cap, agg::round_cap, agg::square_cap};
        constexpr agg::line_join_e kJoins[] = {agg::miter_join_revert, agg::round_join, agg::bevel_join};
        corners_.width(pen.width);
        corners_.line_cap(kCaps[static_cast<int>(style.cap)]);
        corners_.line_join(kJoins[static_cast<int>(style.join)]);
        corners_.miter_limit(style.miterLimit);
        corners_.inner_join(agg::inner_jag);
        // Arcs are fine for ordinary pens, and have a bounded number of points for huge ones.
        corners_.approximation_scale(std::min(2.0, kWidestFineArc / pen.width));

        // Within a curve a slight bend needs one point, and a cusp an arc.
        bends_ = corners_;
        bends_.line_join(agg::miter_join_round);
        bends_.miter_limit(kSlightBend);
    }

    void trace(std::span<Vertex> chain, bool closed) {
        if (chain.size() == 1) return traceDot(chain[0].at);
        if (!closed) writer_.out.begin();
        traceSide(chain, closed);
        std::reverse(chain.begin(), chain.end());
        traceSide(chain, closed);
    }

private:
    static agg::vertex_dist toAgg(Point point) { return {point.x, point.y}; }

    void addCap(Point end, Point inward) {
        corners_.calc_cap(writer_, toAgg(end), toAgg(inward), (inward - end).length());
    }

    // A point has no direction, so only a round cap says what it looks like.
    void traceDot(Point at) {
        if (cap_ != LineCap::Round) return;
        writer_.out.begin();
        addCap(at, at + Point{1, 0});
        addCap(at, at - Point{1, 0});
    }

    void traceSide(std::span<const Vertex> chain, bool closed) {
        if (closed)
            writer_.out.begin();
        else
            addCap(chain[0].at, chain[1].at);

        Point before = closed ? chain.back().at : chain[0].at;
        const size_t first = closed ? 0 : 1, end = closed ? chain.size() : chain.size() - 1;
        double lengthBefore = (chain[first].at - before).length();
        for (size_t i = first; i < end; ++i) {
            const Point at = chain[i].at, after = chain[i + 1 < chain.size() ? i + 1 : 0].at;
            const double lengthAfter = (after - at).length();
            (chain[i].smooth ? bends_ : corners_)
                .calc_join(writer_, toAgg(before), toAgg(at), toAgg(after), lengthBefore, lengthAfter);
            before = at;
            lengthBefore = lengthAfter;
        }
    }

    OutlineWriter writer_;
    LineCap cap_;
    agg::math_stroke<OutlineWriter> corners_, bends_;
};

bool isSamePoint(Point p, Point q) { return std::abs(p.x - q.x) < kSamePoint && std::abs(p.y - q.y) < kSamePoint; }

// Replaces `out` with the chain in pen space, without lines of no length.
void toPenSpace(std::span<const Vertex> chain, bool closed, const Pen& pen, std::vector<Vertex>& out) {
    out.clear();
    for (const Vertex& vertex : chain) {
        const Point at = pen.fromDevice.apply(vertex.at);
        if (out.empty() || !isSamePoint(at, out.back().at))
            out.push_back({at, vertex.smooth});
        else
            out.back().smooth &= vertex.smooth;
    }
    while (closed && out.size() > 1 && isSamePoint(out.front().at, out.back().at)) out.pop_back();
}

}  // namespace

const Polylines& Stroker::outline(const Path& path, const LineStyle& style, const Matrix& userToDevice,
                                  const Box& view) {
    outline_.clear();
    opacity_ = 1;
    const Pen pen = makePen(style.width, userToDevice);
    const double margin = reach(pen, style);
    if (path.extent().grown(margin).pixels(view).empty()) return outline_;

    path.flatten(flatnessFor(pen), lines_);

    const bool dashed = style.dash.count != 0 &&
                        cutIntoDashes(lines_, style.dash, userToDevice, toExtent(view).grown(dashReach(pen, style)),
                                      affordablePieces(pen), dashes_);
    const Polylines& lines = dashed ? dashes_ : lines_;
    // Butt dashes finer than a pixel average to their share of ink; with caps they run together.
    opacity_ = style.dash.count != 0 && !dashed && style.cap == LineCap::Butt ? style.dash.inkShare() : 1;

    Tracer tracer(pen, style, outline_);
    for (const Polylines::Chain& chain : lines.chains()) {
        toPenSpace(lines.vertices(chain), chain.closed, pen, chain_);
        tracer.trace(chain_, chain.closed);
    }
    return outline_;
}

}  // namespace vern::graphics
