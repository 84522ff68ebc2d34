// Readies the rasterizer for one glyph of an instance.
#pragma once

#include <optional>

#include "fontengine/handler/instance.h"
#include "fontengine/raster/scaler.h"

namespace vern::fontengine {

// Valid until the scaler prepares another.
struct PreparedGlyph {
    Scaler::Glyph glyph;
    FixedPoint offset;  // from the pen to the glyph's origin: it centres a substitute that is too narrow
    bool outlineOnly;   // the matrix was refused, and the scaler's fallback stands in for it
};

// The translation of `matrix` is ignored. A failure other than lack of memory marks the instance as failed.
std::optional<PreparedGlyph> T1RenderPrepareFont(Scaler& scaler, T1Instance& instance, const FixedMatrix& matrix,
                                                 GlyphIndex glyph);

}  // namespace vern::fontengine
