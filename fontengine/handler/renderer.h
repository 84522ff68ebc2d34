// Turns character codes into marks: from the glyph cache where it can, else by way of the rasterizer.
#pragma once

#include <optional>

#include "fontengine/cache/glyph_cache.h"
#include "fontengine/handler/client.h"
#include "fontengine/handler/prepared_glyph.h"

namespace vern::fontengine {

class GlyphBatch;

// Each function answers how far the pen moved, in device space, or nothing when a glyph failed.
// Device and path procedures must not call back into it.
class T1Renderer {
public:
    using Advance = std::optional<FixedPoint>;

    explicit T1Renderer(const T1RenderRec& render) : render_(render), cache_(render.glyphBudget) {}

    // `advances` is null, or has a step for each code. What was drawn before a failure stays.
    Advance renderGlyphs(T1Instance& instance, Bytes codes, const FixedPoint* advances,
                         const fonts::FSShowRequest& request);

    // The points are relative to the pen.
    Advance renderOutline(T1Instance& instance, GlyphIndex glyph, const FixedMatrix& matrix,
                          const fonts::FSPathProcs& path, void* client);

    Advance measure(T1Instance& instance, GlyphIndex glyph, const FixedMatrix& matrix);

private:
    // The string being drawn.
    struct Line {
        T1Instance& instance;
        const fonts::FSShowRequest& request;
        StrikeKey key;
        GlyphBatch& batch;
    };

    Advance drawUncached(const Line& line, GlyphIndex glyph, FixedPoint pen);
    void embolden(RasterFont::Emboldening by);
    Result drawInStrips(const PreparedGlyph& prepared, GlyphMetrics& metrics, FixedPoint pen, GlyphBatch& batch);
    Result drawAsOutline(const PreparedGlyph& prepared, GlyphMetrics& metrics, FixedPoint pen,
                         const fonts::FSShowRequest& request);

    T1RenderRec render_;
    GlyphCache cache_;
    Scaler scaler_;
    GlyphBitmap scratch_;
};

}  // namespace vern::fontengine
