// The rasterizer's front door: from a font and a matrix to metrics, outlines, runs and bitmaps.
//
// Device space is whatever the matrix makes it; bitmaps and runs list their rows by increasing y.
// Everything about a glyph is relative to its origin. Nothing here throws.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "fontengine/loaded_font.h"
#include "fontengine/raster/glyph_metrics.h"
#include "fontengine/raster/path_sink.h"
#include "fontengine/raster/raster_font.h"
#include "fontengine/raster/runs.h"
#include "fontengine/results.h"

namespace vern::fontengine {

class Scaler {
public:
    // The uniform scale to try again with when a matrix is refused.
    static constexpr Fixed kFallbackScale = kFixedOne;

    // A font is too large for bitmaps from this many pixels to the em.
    static constexpr Fixed kBitmapSizeLimit = 400 * kFixedOne;

    Scaler();
    ~Scaler();

    // Finds or builds the font at `matrix`, which takes one em to device pixels and has no
    // translation to speak of. `fontId` must never stand for two fonts. `weights` is ignored for a
    // single-master font; when it is empty the font's own are used. `prepared` is valid until the
    // next call and holds no pointer into `font`.
    // Fails with MatrixTooLarge, MatrixRefused, TranslationTooLarge or NoMemory.
    Result prepareFont(const LoadedFont& font, uint32_t fontId, const FixedMatrix& matrix,
                       std::span<const Fixed> weights, RasterFont*& prepared, const RasterOptions& options = {});

    // A glyph of `font`, at a size that was prepared from the same font.
    struct Glyph {
        const LoadedFont& font;
        RasterFont& prepared;
        GlyphIndex index;
    };

    // Reads no further than the glyph's width.
    Result glyphMetrics(const Glyph& glyph, GlyphMetrics& metrics);

    // The hinted glyph with dropout control; `bitmap` keeps its storage from call to call.
    // After TooLarge, NoRoom or NoMemory, `scanOutline` may still succeed.
    Result renderGlyph(const Glyph& glyph, GlyphMetrics& metrics, GlyphBitmap& bitmap);

    // The box of the bitmap that `renderGlyph` would make.
    Result glyphBBox(const Glyph& glyph, GlyphMetrics& metrics, PixelBox& box);

    // The hinted glyph at any size: every pixel that it touches.
    // After ScanBufferFull or NoMemory, `glyphOutline` may still succeed.
    Result scanOutline(const Glyph& glyph, GlyphMetrics& metrics, RunArray& runs);

    // Sends the outline to `sink`, which hears nothing of a glyph that fails. `box`, when given,
    // receives the box of the control points.
    Result glyphOutline(const Glyph& glyph, GlyphMetrics& metrics, PathSink& sink, Hinting hinting = Hinting::Off,
                        FontBox* box = nullptr);

private:
    struct Workspace;

    struct PreparedFont {
        uint32_t fontId = 0;
        std::array<Fixed, 4> matrix{};
        WeightVector weights{};
        RasterOptions options;
        Owned<RasterFont> font;
    };

    template <class Work>
    Result withWorkspace(Work&& work);

    std::array<PreparedFont, 4> prepared_;  // the most recently used first
    Owned<Workspace> workspace_;            // made for the first glyph
    bool busy_ = false;
};

}  // namespace vern::fontengine
