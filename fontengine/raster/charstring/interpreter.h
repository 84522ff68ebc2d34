// Runs Type 1 charstrings. A malformed one throws Failure; a missing one fails with NoCharString.
#pragma once

#include <optional>

#include "fontengine/loaded_font.h"
#include "fontengine/raster/glyph_metrics.h"
#include "fontengine/raster/path_sink.h"
#include "fontengine/raster/raster_font.h"

namespace vern::fontengine {

class Hinter;

// A glyph that is made of two others.
struct Accent {
    GlyphIndex base, accent;
    Point deviceOffset;  // of the accent
};

// Runs the program as far as its width.
void measureGlyph(const LoadedFont& font, RasterFont& prepared, CharString program, GlyphMetrics& metrics);

// Draws the program into `sink`, starting over with `begin` as often as its hints need.
// An accented glyph is left to the caller to put together.
std::optional<Accent> drawGlyph(const LoadedFont& font, RasterFont& prepared, CharString program, Hinting hinting,
                                Hinter& hinter, GlyphMetrics& metrics, PathSink& sink);

}  // namespace vern::fontengine
