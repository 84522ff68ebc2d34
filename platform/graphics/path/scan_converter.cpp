#include "platform/graphics/path/scan_converter.h"

namespace vern::graphics {
namespace {

using Vertex = Polylines::Vertex;

// Cells are held until they are swept, so an intricate path is converted in strips of about this many.
constexpr double kCellsPerStrip = 1 << 17;

// AGG's line routine goes wrong from 16384 pixels across.
constexpr double kLongestLine = 8192;

int toSubpixels(double pixels) { return agg::iround(pixels * static_cast<double>(agg::poly_subpixel_scale)); }

}  // namespace

int ScanConverter::rowsPerStrip(const Polylines& polygons, const Box& view) {
    const double width = view.width(), height = view.height();
    const std::span<const Vertex> vertices = polygons.vertices();
    double cells = static_cast<double>(vertices.size()) * (width + height);
    if (cells > kCellsPerStrip) {
        cells = 0;
        forEachLine(vertices, true, [&](const Vertex& from, const Vertex& to) {
            cells += std::min(width, std::abs(to.at.x - from.at.x)) + std::min(height, std::abs(to.at.y - from.at.y));
        });
    }
    return static_cast<int>(height / (1 + std::floor(cells / kCellsPerStrip))) + 1;
}

bool ScanConverter::makeCells(const Polylines& polygons, const Box& strip) {
    const Extent limits = toExtent(strip);
    cells_.reset();
    for (const Polylines::Chain& chain : polygons.chains())
        forEachLine(polygons.vertices(chain), true,
                    [&](const Vertex& from, const Vertex& to) { addLine(from.at, to.at, limits); });
    cells_.sort_cells();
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
