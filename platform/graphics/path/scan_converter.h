// Turns polygons into runs of coverage, through AGG's exact-area cells.
#pragma once

#include <agg2/agg_rasterizer_scanline_aa_nogamma.h>

#include <algorithm>
#include <cstdlib>

#include "platform/graphics/path/path.h"
#include "platform/graphics/row_kernels.h"

namespace vern::graphics {

enum class FillRule { NonZero, EvenOdd };

class ScanConverter {
public:
    // Calls emit(y, left, right, alpha) for the inside of `polygons` within `view`, from the top and from the left.
    // Every chain counts as closed.
    template <class Emit>
    void convert(const Polylines& polygons, FillRule rule, const Box& view, Emit&& emit) {
        // At least 1 whenever the loop runs, so `top` moves on even when a costly path gets the
        // thinnest strips.
        const int stripRows = rowsPerStrip(polygons, view);
        for (int top = view.top; top < view.bottom; top += stripRows) {
            const Box strip{view.left, top, view.right, std::min(top + stripRows, view.bottom)};
            if (!makeCells(polygons, strip)) continue;
            // makeCells keeps lines that lie on the strip's lower edge, and these can leave cells
            // in row strip.bottom. That row belongs to the next strip, so it is cut off here;
            // swept twice, it would be blended twice.
            const int bottom = std::min(cells_.max_y() + 1, strip.bottom);
            for (int y = std::max(cells_.min_y(), top); y < bottom; ++y) sweepRow(y, rule, strip, emit);
        }
    }

private:
    // A cell's area counts twice the square subpixels; its cover, the subpixel rows crossed.
    static constexpr int kAreaPerCover = 2 * agg::poly_subpixel_scale;

    static int rowsPerStrip(const Polylines& polygons, const Box& view);
    bool makeCells(const Polylines& polygons, const Box& strip);

    // One full winding of a pixel is an area of 2 * 256 * 256, which divides to 256 and is held to
    // kOpaque. Even-odd folds the value instead: two windings give 512 and so 0, and one and a
    // half give 384 and so 128.
    static unsigned alphaOf(int64_t area, FillRule rule) {
        constexpr unsigned kOnce = agg::poly_subpixel_scale;
        auto alpha = static_cast<unsigned>(std::abs(area) / kAreaPerCover);
        if (rule == FillRule::EvenOdd) {
            alpha %= 2 * kOnce;
            if (alpha > kOnce) alpha = 2 * kOnce - alpha;
        }
        return std::min(alpha, kOpaque);
    }

    template <class Emit>
    void sweepRow(int y, FillRule rule, const Box& strip, Emit& emit) const {
        const agg::cell_aa* const* cell = cells_.scanline_cells(y);
        const agg::cell_aa* const* const end = cell + cells_.scanline_num_cells(y);
        // Lines pushed onto the right edge make cells in column strip.right, so spans are cut to
        // the strip again.
        const auto put = [&](int left, int right, int64_t area) {
            left = std::max(left, strip.left);
            right = std::min(right, strip.right);
            const unsigned alpha = alphaOf(area, rule);
            if (alpha != 0 && left < right) emit(y, left, right, alpha);
        };
        int64_t cover = 0;
        while (cell != end) {
            const int x = (*cell)->x;
            int64_t area = 0;
            // Several lines may cross one pixel. Their cells are summed first, so that the pixel
            // is emitted once.
            for (; cell != end && (*cell)->x == x; ++cell) {
                area += (*cell)->area;
                cover += (*cell)->cover;
            }
            // An edge straight down the middle of a pixel has cover 256 and area 65536: 256 * 512
            // - 65536 leaves 65536, an alpha of 128. The pixels after it take the full cover.
            put(x, x + 1, cover * kAreaPerCover - area);
            if (cell != end) put(x + 1, (*cell)->x, cover * kAreaPerCover);
        }
    }

    void addLine(Point from, Point to, const Extent& strip);
    void addCells(Point from, Point to);

    agg::rasterizer_cells_aa<agg::cell_aa> cells_;
};

}  // namespace vern::graphics
