/*
 * Stores an outline as a list of verbs and a separate list of points, which replay walks in step:
 * a move or line takes one point, a curve three, a close none. startComponent marks how much of
 * both lists is final, and begin cuts back to those marks, so a restarted glyph loses only its own
 * part.
 */
#include "fontengine/raster/recorded_path.h"

#include <algorithm>

namespace vern::fontengine {

void RecordedPath::clear() {
    verbs_.clear();
    points_.clear();
    startComponent({});
}

void RecordedPath::startComponent(Point offset) {
    keptVerbs_ = verbs_.size();
    keptPoints_ = points_.size();
    offset_ = offset;
}

void RecordedPath::settleOnGrid() {
    constexpr Wide kRoundingError = kPixel / 32;
    const auto settled = [](Wide value) {
        // The tolerance is 1/32 pixel: 5.02 becomes 5, but 5.05 stays.
        return absolute(value - roundTo(value)) <= kRoundingError ? roundTo(value) : value;
    };
    for (FixedPoint& point : points_) point = Point{settled(point.h), settled(point.v)}.narrowed();
}

void RecordedPath::replay(PathSink& sink) const {
    sink.begin();
    const FixedPoint* point = points_.data();
    for (Verb verb : verbs_) {
        switch (verb) {
        case Verb::Move: sink.moveTo(*point++); break;
        case Verb::Line: sink.lineTo(*point++); break;
        case Verb::Curve:
            // A curve's start is not stored; it is the point before, so some verb with a point
            // must precede it.
            sink.curveTo(point[-1], point[0], point[1], point[2]);
            point += 3;
            break;
        case Verb::Close: sink.closePath(); break;
        }
    }
    sink.end();
}

FontBox RecordedPath::controlBox() const {
    if (points_.empty()) return {};
    FontBox box{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    for (FixedPoint stored : points_) {
        const Point p = Point::of(stored);
        // Adding one, the smallest Fixed step, makes the upper bounds exclusive.
        box = {std::min(box.left, narrow(p.x)), std::min(box.bottom, narrow(p.y)), std::max(box.right, narrow(p.x + 1)),
               std::max(box.top, narrow(p.y + 1))};
    }
    return box;
}

void RecordedPath::begin() {
    verbs_.resize(keptVerbs_);
    points_.resize(keptPoints_);
}

void RecordedPath::moveTo(FixedPoint to) {
    addPoint(to);
    verbs_.push_back(Verb::Move);
}

void RecordedPath::lineTo(FixedPoint to) {
    addPoint(to);
    verbs_.push_back(Verb::Line);
}

void RecordedPath::curveTo(FixedPoint, FixedPoint control1, FixedPoint control2, FixedPoint to) {
    for (FixedPoint point : {control1, control2, to}) addPoint(point);
    verbs_.push_back(Verb::Curve);
}

void RecordedPath::closePath() { verbs_.push_back(Verb::Close); }

}  // namespace vern::fontengine
