// Building a port's path, and painting or clipping with it.
#include <cmath>

#include "platform/graphics/port.h"

namespace vern::graphics {
namespace {

// Points are stored in device space, so a later change of the matrix does not move the pieces
// already in the path.
Point toDevice(GFPort port, FixedPoint point) {
    return port->state.matrix.apply({toDouble(point.h), toDouble(point.v)});
}

// A path that lost a piece would be a wrong shape, so it is dropped whole.
template <class Extend>
void extendPath(GFPort port, Extend&& extend) {
    if (!port->attempt(extend)) port->path.clear();
}

void paint(GFPort port, const Canvas& canvas, const Polylines& polygons, FillRule rule, const Box& area,
           double opacity = 1) {
    // An opacity of 0.5 makes a share of 128, by which each span's alpha is then scaled. The usual
    // opacity of 1 skips the division.
    const auto share = static_cast<unsigned>(std::lround(bounded(opacity, 0, 1) * kOpaque));
    port->scanConverter.convert(polygons, rule, area, [&](int y, int left, int right, unsigned alpha) {
        canvas.paintSpan(y, left, right, share == kOpaque ? alpha : divideBy255(alpha * share));
    });
}

// Grows the range about its middle: 10.0 to 10.1 lacks 0.4 and becomes 9.8 to 10.3. A range that
// is wide enough stays as it is.
void widenRange(double& low, double& high) {
    const double lack = std::max(kThinnestMark - (high - low), 0.0);
    low -= lack / 2;
    high += lack / 2;
}

// Rules are often filled rectangles, and however thin, they are meant to be seen. A mere point is not one.
Extent outlineRule(Extent rule, Polylines& out) {
    if (rule.left == rule.right && rule.top == rule.bottom) return {};
    widenRange(rule.left, rule.right);
    widenRange(rule.top, rule.bottom);
    out.clear();
    out.begin();
    for (const Point corner :
         {Point{rule.left, rule.top}, {rule.right, rule.top}, {rule.right, rule.bottom}, {rule.left, rule.bottom}})
        out.add(corner);
    return rule;
}

// The path is left in place, so it can be filled and then stroked. Spans are painted strip by
// strip; if memory runs out midway, the strips already painted remain and the port's error is set.
void fill(GFPort port, FillRule rule) {
    port->attempt([&] {
        const Canvas canvas = port->beginMark();
        const Path& path = port->path;
        const bool isRectangle = path.isRectangle();
        // outlineRule returns the widened rectangle, so the area takes in what was added to a thin
        // rule. For other shapes the area is found before flattening, which spares the work when
        // nothing can show.
        const Box area =
            (isRectangle ? outlineRule(path.extent(), port->polygons) : path.extent()).pixels(canvas.box());
        if (area.empty()) return;
        if (!isRectangle) path.flatten({}, port->polygons);
        paint(port, canvas, port->polygons, rule, area);
    });
}

void clip(GFPort port, FillRule rule) {
    Clip& clip = port->state.clip;
    const Path& path = port->path;
    if (path.isRectangle()) {
        // Every pixel that the rectangle touches by more than the error of 16.16 numbers.
        constexpr double kSlack = 1.0 / 64;
        // A right edge at 100.01 is taken as 99.994, so column 100 stays out.
        clip.intersect(path.extent().grown(-kSlack).pixels(kDevicePlane));
        return;
    }
    // A form's box, turned on the page, mostly holds all that is visible; a mask would only slow what follows.
    if (path.holds(toExtent(port->visibleBox()))) return;
    port->attemptClip([&] {
        // Unlike fill, this does not stop at an empty area: the scan converter then adds no spans,
        // but the clip must still be narrowed.
        const Box area = path.extent().pixels(port->visibleBox());
        path.flatten({}, port->polygons);
        clip.intersectShape([&](auto&& add) { port->scanConverter.convert(port->polygons, rule, area, add); });
    });
}

}  // namespace

void GFNewPath(GFPort port) { port->path.clear(); }

void GFMoveTo(GFPort port, FixedPoint to) {
    extendPath(port, [&] { port->path.moveTo(toDevice(port, to)); });
}

void GFLineTo(GFPort port, FixedPoint to) {
    extendPath(port, [&] { port->path.lineTo(toDevice(port, to)); });
}

void GFCurveTo(GFPort port, FixedPoint control1, FixedPoint control2, FixedPoint to) {
    extendPath(port,
               [&] { port->path.curveTo(toDevice(port, control1), toDevice(port, control2), toDevice(port, to)); });
}

void GFCurveToV(GFPort port, FixedPoint control2, FixedPoint to) {
    // The current point is already in device space and must not go through the matrix again.
    extendPath(port,
               [&] { port->path.curveTo(port->path.currentPoint(), toDevice(port, control2), toDevice(port, to)); });
}

void GFClosePath(GFPort port) {
    extendPath(port, [&] { port->path.close(); });
}

void GFFill(GFPort port) { fill(port, FillRule::NonZero); }

void GFEOFill(GFPort port) { fill(port, FillRule::EvenOdd); }

void GFStroke(GFPort port) {
    port->attempt([&] {
        const Canvas canvas = port->beginMark();
        // The outline is the stroker's own memory and is right only within the box given here, so
        // the same box is painted. The opacity belongs to this outline and has to be read after
        // the call.
        const Polylines& outline =
            port->stroker.outline(port->path, port->state.line, port->state.matrix, canvas.box());
        paint(port, canvas, outline, FillRule::NonZero, canvas.box(), port->stroker.opacity());
    });
}

void GFClip(GFPort port) { clip(port, FillRule::NonZero); }

void GFEOClip(GFPort port) { clip(port, FillRule::EvenOdd); }

// The rectangle is in device pixels: matrix and path play no part, while the clip and the colour
// do.
void GFFillDeviceRect(GFPort port, const Rect16& rect) { port->beginMark().paintBox(toBox(rect)); }

GFVisibility GFRectVisibility(GFPort port, const Rect16& rect) {
    const Box area = toBox(rect), onDevice = area & port->target().bounds;
    const GFVisibility visibility = port->state.clip.visibility(onDevice);
    // The clip is asked only about the part on the device. A rectangle that hangs over the edge is
    // therefore at most partly visible, even when the clip shows all of that part.
    return visibility == GFVisibility::Wholly && onDevice != area ? GFVisibility::Partly : visibility;
}

}  // namespace vern::graphics
