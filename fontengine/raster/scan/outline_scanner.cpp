#include "fontengine/raster/scan/outline_scanner.h"

#include <algorithm>

namespace vern::fontengine {
namespace {

// Edges and the rows that they touch: several times what the most intricate glyph has at the largest size.
constexpr int32_t kMaxWork = 1 << 20;

Point checked(FixedPoint point) {
    if (std::max(absolute(point.h), absolute(point.v)) >= widen(INT16_MAX)) fail(Result::ScanBufferFull);
    return Point::of(point);
}

// The columns whose insides lie between two values of x; none, when both are the same boundary.
Run columnsBetween(double a, double b) {
    const auto [left, right] = std::minmax(a, b);
    Wide low = static_cast<Wide>(left), high = static_cast<Wide>(right);
    low -= left < static_cast<double>(low);
    high += right > static_cast<double>(high);
    return {pixelAt(low), pixelAt(ceilTo(high))};
}

}  // namespace

void OutlineScanner::begin() {
    touches_.clear();
    work_ = 0;
    current_ = start_ = {};
}

void OutlineScanner::moveTo(FixedPoint to) {
    closePath();
    current_ = start_ = checked(to);
}

void OutlineScanner::lineTo(FixedPoint to) {
    const Point from = current_;
    current_ = checked(to);
    addEdge(from, current_);
}

void OutlineScanner::closePath() {
    if (current_ != start_) lineTo(start_.narrowed());
}

void OutlineScanner::addEdge(Point from, Point to) {
    const int32_t direction = to.y > from.y ? 1 : -1;
    if (direction < 0) std::swap(from, to);
    const int32_t firstRow = pixelAt(from.y), rowLimit = pixelAt(ceilTo(to.y));
    work_ += 1 + rowLimit - firstRow;
    if (work_ > kMaxWork) fail(Result::NoMemory);

    // Doubles hold the products exactly enough that an edge through a pixel's corner stays on it.
    const auto dx = static_cast<double>(to.x - from.x), dy = static_cast<double>(to.y - from.y);
    auto x = static_cast<double>(from.x);
    for (int32_t row = firstRow; row < rowLimit; ++row) {
        const Wide bottom = widen(row), top = bottom + kPixel;
        const double nextX = to.y <= top ? static_cast<double>(to.x)
                                         : static_cast<double>(from.x) + dx * static_cast<double>(top - from.y) / dy;
        touches_.push_back({row, columnsBetween(x, nextX), direction * ((from.y <= bottom) + (to.y >= top))});
        x = nextX;
    }
}

void OutlineScanner::toRuns(RunArray& runs) {
    std::sort(touches_.begin(), touches_.end(), [](const Touch& a, const Touch& b) {
        return a.row != b.row ? a.row < b.row : a.columns.start < b.columns.start;
    });

    runs.clear();
    for (auto touch = touches_.begin(); touch != touches_.end();) {
        const int32_t row = touch->row;
        Run run = touch->columns;
        int32_t winding = 0;
        do {
            if (touch == touches_.end() || touch->row != row) fail(Result::BadPathRecord);
            run.limit = std::max(run.limit, touch->columns.limit);
            winding += touch->winding;
            ++touch;
        } while (winding != 0);
        runs.add(row, run);
    }
}

}  // namespace vern::fontengine
