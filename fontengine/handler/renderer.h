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

    // A glyph of it that the cache does not have.
    struct Job {
        const Line& line;
        GlyphIndex glyph;
        const PreparedGlyph& prepared;
        FixedPoint pen;
        GlyphMetrics metrics{};
    };

    Advance drawUncached(const Line& line, GlyphIndex glyph, FixedPoint pen);
    Result drawAsBitmap(Job& job);
    Result drawFromRuns(Job& job);
    Result drawInStrips(const Job& job, const RunArray& runs);
    Result drawAsOutline(Job& job);

    // These two work on the scratch bitmap.
    void embolden(RasterFont::Emboldening by);
    void keepAndPlace(const Job& job);

    T1RenderRec render_;
    GlyphCache cache_;
    Scaler scaler_;
    GlyphBitmap scratch_;
};

}  // namespace vern::fontengine
