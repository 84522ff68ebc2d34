#include "platform/graphics/path/scan_converter.h"

#include <memory>
#include <new>

namespace vern::graphics {
namespace {

using Vertex = Polylines::Vertex;

// Cells are held until they are swept, so an intricate path is converted in strips of about this many.
// Each strip goes over all lines again, so many lines get larger strips.
constexpr double kCellsPerStrip = 1 << 17;
constexpr double kMostCellsPerStrip = 1 << 21;

// AGG's line routine goes wrong from 16384 pixels across.
constexpr double kLongestLine = 8192;

int toSubpixels(double pixels) { return agg::iround(pixels * static_cast<double>(agg::poly_subpixel_scale)); }

}  // namespace

int ScanConverter::rowsPerStrip(const Polylines& polygons, const Box& view) {
    const auto lines = static_cast<double>(polygons.vertices().size());
    if (lines * (view.width() + view.height()) <= kCellsPerStrip) return view.height();

    const auto intoView = [&](Point p) {
        return Point{bounded(p.x, view.left, view.right), bounded(p.y, view.top, view.bottom)};
    };
    double cells = 0;
    forEachLine(polygons.vertices(), true, [&](const Vertex& from, const Vertex& to) {
        const Point change = intoView(to.at) - intoView(from.at);
        cells += std::abs(change.x) + std::abs(change.y);
    });
    const double strips = 1 + std::floor(cells / bounded(lines, kCellsPerStrip, kMostCellsPerStrip));
    return static_cast<int>(view.height() / strips) + 1;
}

bool ScanConverter::makeCells(const Polylines& polygons, const Box& strip) {
    const Extent limits = toExtent(strip);
    cells_.reset();
    for (const Polylines::Chain& chain : polygons.chains())
        forEachLine(polygons.vertices(chain), true,
                    [&](const Vertex& from, const Vertex& to) { addLine(from.at, to.at, limits); });
    try {
        cells_.sort_cells();
    } catch (const std::bad_alloc&) {
        // AGG frees an array before it has the larger one, and would free it again. Its memory has to be abandoned.
        std::construct_at(&cells_);
        throw;
    }
    return cells_.total_cells() != 0;
}

// What lies above or below the strip is dropped. What lies beside it is pushed onto its edge, where it still winds.
void ScanConverter::addLine(Point from, Point to, const Extent& strip) {
    const auto inside = [&](Point p) {
        return p.x >= strip.left && p.x <= strip.right && p.y >= strip.top && p.y <= strip.bottom;
    };
    if (inside(from) && inside(to)) return addCells(from, to);

    const double startY = bounded(from.y, strip.top, strip.bottom), endY = bounded(to.y, strip.top, strip.bottom);
    if (startY == endY) return;
    const double slope = (to.x - from.x) / (to.y - from.y);
    const Point start{from.x + (startY - from.y) * slope, startY}, end{to.x + (endY - to.y) * slope, endY};

    // Where the line reaches the columns of the strip, coming from one of its ends.
    const auto entry = [&](Point p) {
        const double x = bounded(p.x, strip.left, strip.right);
        const double y = x == p.x || slope == 0 ? p.y : p.y + (x - p.x) / slope;
        return Point{x, bounded(y, std::min(startY, endY), std::max(startY, endY))};
    };
    const Point first = entry(start), last = entry(end);
    if (first.x == last.x) return addCells({first.x, startY}, {first.x, endY});
    addCells({first.x, startY}, first);
    addCells(first, last);
    addCells(last, {last.x, endY});
}

void ScanConverter::addCells(Point from, Point to) {
    if (std::abs(to.x - from.x) > kLongestLine) {
        const Point middle = (from + to) * 0.5;
        addCells(from, middle);
        addCells(middle, to);
        return;
    }
    cells_.line(toSubpixels(from.x), toSubpixels(from.y), toSubpixels(to.x), toSubpixels(to.y));
}

}  // namespace vern::graphics
