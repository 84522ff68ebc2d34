// Keeps the white between parts of a small glyph that the outline holds less than a pixel apart.
#pragma once

#include "fontengine/raster/scan/span_image.h"
#include "fontengine/raster/transform.h"

namespace vern::fontengine {

// Moves or removes one pixel at each such contact, within the glyph's box, where its neighbours suggest that its own
// stroke can spare it. Of two equally good pixels, the one that `toCharacter` puts lower goes.
void separateParts(SpanImage& image, const LinearMap& toCharacter);

}  // namespace vern::fontengine
