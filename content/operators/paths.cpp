/*
 * Runs one path element: it measures the path's box, announces the element, then traces the path
 * on the port and fills, strokes and clips with it. The box is stored in the path's record, where
 * the tests for skipping a path and the clip bookkeeping read it. Tracing must come before
 * painting, since fill, stroke and clip all work on the path the port then holds. A pending
 * background is dealt with just before the first of these touches the port.
 */
#include "content/operators/paths.h"

#include <algorithm>

#include "content/machine.h"
#include "content/operators/color.h"

namespace vern::content {
namespace {

using namespace graphics;
using Points = std::span<const FixedPoint>;

// The second point is a width and height, not a corner: (10, 20) with (30, -5) gives (40, 15). A
// negative size puts the far corner to the left or below.
FixedPoint farCorner(Points rectangle) {
    return {saturatingAdd(rectangle[0].h, rectangle[1].h), saturatingAdd(rectangle[0].v, rectangle[1].v)};
}

// Both lengths are compared as well, so a path that only begins with these verbs does not match.
bool hasVerbs(Element path, std::initializer_list<Op> verbs) {
    return std::equal(verbs.begin(), verbs.end(), path.verbs().begin(), path.verbs().end());
}

// The box of a path's points, widened by half the line width, as the path's bounds.
void measure(Machine& machine, Element element) {
    FixedRect box = kEmptyRect;
    element.walkPath([&](Op verb, Points points) {
        if (verb == Op::Rectangle) {
            box = united(united(box, points[0]), farCorner(points));
        } else {
            // Control points are counted too. A curve stays within the hull of its points, so the
            // box may be too large for it but not too small.
            for (const FixedPoint point : points) box = united(box, point);
        }
        return true;
    });

    const PDGState& state = machine.state();
    // A width of 2 gives a margin of about 1.414, the reach of a square cap's corner. A width of
    // zero still gets a quarter of a unit, so that a hairline's box is not empty.
    const Fixed margin = state.lineWidth > 0 ? fixedMul(state.lineWidth / 2, kSquareRootOfTwo) : kFixedOne / 4;
    PDPathRec& path = element.path();
    path.bounds = machine.boundsOf({saturatingSub(box.left, margin), saturatingAdd(box.top, margin),
                                    saturatingAdd(box.right, margin), saturatingSub(box.bottom, margin)});

    // Inside a glyph the shape counts whatever its colour. Elsewhere white paint leaves the drawn
    // area as it was, and so does a path that only clips.
    const bool measuresGlyph = machine.does(kRunDrawnArea) && state.text.depth >= 2;
    if (measuresGlyph || (path.fills() && !GFColorIsWhite(state.fill.color)) ||
        (path.strokes() && !GFColorIsWhite(state.stroke.color))) {
        machine.addToDrawnArea(path.bounds);
    }
}

void traceRectangle(GFPort port, FixedPoint near, FixedPoint far) {
    GFMoveTo(port, near);
    GFLineTo(port, {far.h, near.v});
    GFLineTo(port, far);
    GFLineTo(port, {near.h, far.v});
    GFClosePath(port);
}

// Makes it the port's path, which then serves for filling, stroking and clipping alike.
void trace(GFPort port, Element element) {
    GFNewPath(port);
    element.walkPath([&](Op verb, Points p) {
        switch (verb) {
        case Op::MoveTo: GFMoveTo(port, p[0]); break;
        case Op::LineTo: GFLineTo(port, p[0]); break;
        case Op::CurveTo: GFCurveTo(port, p[0], p[1], p[2]); break;
        case Op::CurveToV: GFCurveToV(port, p[0], p[1]); break;
        // The second control point of this curve is its end point, so that point is passed twice.
        case Op::CurveToY: GFCurveTo(port, p[0], p[1], p[1]); break;
        case Op::Rectangle: traceRectangle(port, p[0], farCorner(p)); break;
        default: GFClosePath(port); break;
        }
        return true;
    });
    if (element.path().paint & kPaintClose) GFClosePath(port);
}

// Then there is no need to paint the background first.
bool coversUpdateArea(const Machine& machine, Element element) {
    const auto rect = PDPathRecIsRect(element);
    const FixedMatrix& ctm = machine.state().ctm;
    // Only a matrix that keeps the axes or swaps them turns a rectangle into an upright one. A
    // quarter turn, with a and d both zero, passes; a slant does not.
    if (!rect || ((ctm.b | ctm.c) != 0 && (ctm.a | ctm.d) != 0)) return false;
    const FixedRect area = toFixedRect(machine.setup.updateRect);
    return intersected(transformRect(ctm, toFixedRect(*rect)), area) == area;
}

void fill(Machine& machine, Element element) {
    if (machine.backgroundPending && coversUpdateArea(machine, element)) machine.backgroundPending = false;
    machine.paintBackground();
    if (machine.state().fill.paintsNothing) return;
    PDContentSetFillColor(machine);
    element.path().paint& kPaintFill ? GFFill(machine.port()) : GFEOFill(machine.port());
}

// The pixels from `from` to `to`, and at least one.
std::pair<int16_t, int16_t> pixelSpan(Fixed from, Fixed to) {
    // From 10.2 to 12.7 gives 10 to 13. From 10.2 to 10.4 both ends round to 10, and the upper one
    // is pushed to 11 so that the line does not vanish.
    const int32_t low = fixedRound(std::min(from, to));
    return {saturate<int16_t>(low), saturate<int16_t>(std::max(fixedRound(std::max(from, to)), low + 1))};
}

// A rule along one of the device's axes is drawn as whole pixels, which keeps it crisp.
bool PDContentStrokeThinLine(Machine& machine, Element element) {
    const PDGState& state = machine.state();
    FixedMatrix device;
    // The rectangle drawn below is solid and ends where the line ends, so dashes and projecting or
    // round caps are left to GFStroke.
    if (!hasVerbs(element, {Op::MoveTo, Op::LineTo, Op::ClosePath}) || !machine.environment.portHasPixels ||
        state.lineCap != 0 || state.dashCount != 0 ||
        GFGetDeviceMatrix(machine.port(), &device, nullptr) != GFMatrixForm::Fixed) {
        return false;
    }
    const FixedPoint p = transform(device, element.points()[0]), q = transform(device, element.points()[1]);
    if (p.h != q.h && p.v != q.v) return false;

    // Half the width is taken to device space without the translation, then dropped along the
    // line, so that only the thickness grows. A level line at 50.2 with a reach of 1.5 covers 48.7
    // to 51.7, which becomes the pixels 49 to 52.
    FixedPoint reach = deltaTransform(device, {state.lineWidth / 2, state.lineWidth / 2});
    (p.h == q.h ? reach.v : reach.h) = 0;
    const auto [left, right] = pixelSpan(saturatingSub(p.h, reach.h), saturatingAdd(q.h, reach.h));
    const auto [yMin, yMax] = pixelSpan(saturatingSub(p.v, reach.v), saturatingAdd(q.v, reach.v));
    GFFillDeviceRect(machine.port(), {left, yMin, right, yMax});
    return true;
}

void stroke(Machine& machine, Element element) {
    machine.paintBackground();
    if (machine.state().stroke.paintsNothing) return;
    // The colour is set before either way of stroking, as the thin line needs it as much as
    // GFStroke does.
    if (!machine.state().colorFixed) PDContentSetDeviceColor(machine, machine.state().stroke);
    if (!PDContentStrokeThinLine(machine, element)) GFStroke(machine.port());
}

void clip(Machine& machine, Element element) {
    machine.paintBackground();
    PDGState& state = machine.state();
    if (state.ctm == kIdentityMatrix) {
        const auto rect = PDPathRecIsRect(element);
        // Returning here leaves the port, the clip count and both rectangles untouched. The matrix
        // must be the identity, because the path's corners are in user space and are compared as
        // they stand.
        if (rect && Rect16NearlyEqual(*rect, machine.setup.defaultRect)) return;
    }
    const PDPathRec& path = element.path();
    path.paint& kPaintClip ? GFClip(machine.port()) : GFEOClip(machine.port());
    state.clipCount = saturate<int16_t>(state.clipCount + 1);
    // These keep only the box of the clip, not its shape, which the port alone knows.
    state.clipRect = intersected(state.clipRect, path.bounds);
    state.updateRect = intersected(state.updateRect, path.bounds);
}

Rect16 wholeUnits(FixedPoint p, FixedPoint q) {
    // The corners may come in any order. (10.9, 20.5) and (0.2, 5.7) give 0, 5, 10, 20, since each
    // side is rounded down.
    const FixedRect rect = upright({p.h, p.v, q.h, q.v});
    return {int16_t(fixedFloor(rect.left)), int16_t(fixedFloor(rect.bottom)), int16_t(fixedFloor(rect.right)),
            int16_t(fixedFloor(rect.top))};
}

}  // namespace

std::optional<Rect16> PDPathRecIsRect(Element path) {
    using enum Op;
    const FixedPoint* p = path.points();
    if (hasVerbs(path, {Rectangle}) || hasVerbs(path, {Rectangle, ClosePath}))
        return wholeUnits(p[0], farCorner({p, 2}));

    const bool hasFourLines = hasVerbs(path, {MoveTo, LineTo, LineTo, LineTo, LineTo}) ||
                              hasVerbs(path, {MoveTo, LineTo, LineTo, LineTo, LineTo, ClosePath});
    // Five points must end where they began; four need the ClosePath.
    if (hasFourLines ? p[4] != p[0] : !hasVerbs(path, {MoveTo, LineTo, LineTo, LineTo, ClosePath})) return std::nullopt;

    // The first and third points are taken as a diagonal, and the other two must be the remaining
    // corners, in either direction round. From (0, 0) and (10, 5) these are (10, 0) and (0, 5).
    const FixedPoint beside{p[2].h, p[0].v}, above{p[0].h, p[2].v};
    const bool isSquare = (p[1] == beside && p[3] == above) || (p[1] == above && p[3] == beside);
    return isSquare && p[1] != p[0] ? std::optional(wholeUnits(p[0], p[2])) : std::nullopt;
}

bool Rect16NearlyEqual(Rect16 a, Rect16 b) {
    constexpr int kTolerance = 37;
    // Each difference is how far b goes beyond a on one side. With a from 30 to 582 and b from 0
    // to 612, both are 30 and pass. Where a is the larger the difference is negative and cannot
    // fail.
    return std::max({a.left - b.left, a.yMin - b.yMin, b.right - a.right, b.yMax - a.yMax}) <= kTolerance;
}

void PDOpPath(Machine& machine, Element element) {
    // Measuring comes first, so that the bounds are up to date when the element is announced and
    // when they are tested below.
    if (machine.does(kRunBounds)) measure(machine, element);
    machine.announce(element);
    if (!machine.draws()) return;

    require(!machine.text().clipPending, ContentError::TextClipPending);
    const PDPathRec& path = element.path();
    // A clipping path is run even where nothing of it shows, because it still narrows what later
    // elements may paint.
    if (!path.clips() && (machine.isClippedAway(path.bounds) || machine.isOutsideUpdate(path.bounds))) return;

    trace(machine.port(), element);
    if (path.fills()) fill(machine, element);
    if (path.strokes()) stroke(machine, element);
    // The clip comes last, so that it does not cut the outer half of the path's own stroke.
    if (path.clips()) clip(machine, element);
}

}  // namespace vern::content
