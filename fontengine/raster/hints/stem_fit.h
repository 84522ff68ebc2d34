// Fits one stem to the pixel grid, with no regard to the others.
#pragma once

#include "fontengine/raster/hints/edge_list.h"
#include "fontengine/raster/raster_font.h"

namespace vern::fontengine {

// A stem as a charstring declares it; `axis` is the one across it.
struct StemHint {
    Axis axis;
    Wide low, high;
    Wide declaredWidth;  // negative for a hint that stands for a single edge

    static StemHint of(Axis axis, Wide edge, Wide width) {
        return width < 0 ? StemHint{axis, edge + width, edge, width} : StemHint{axis, edge, edge + width, width};
    }

    Wide width() const { return high - low; }
    Wide centre() const { return low + width() / 2; }
};

struct StemFit {
    Wide deviceCentre;
    Wide deviceWidth;  // snapped, but not yet rounded
    Wide halfWidth;    // character units
    bool inZone;
};

// Snaps the stem's width and centres it so that its edges fall on pixel boundaries.
StemFit fitStem(const RasterFont& font, const StemHint& stem);

// The same, except that a horizontal stem with an edge in an alignment zone follows the zone.
StemFit fitStemToZones(const RasterFont& font, const StemHint& stem);

// Half the width, in character units, at which the stem covers `deviceWidth` in whole pixels.
Wide fittedHalfWidth(const RasterFont& font, const StemHint& stem, Wide deviceWidth);

inline EdgePair edgesAround(const StemHint& stem, Wide centre, Wide halfWidth, bool fixed) {
    return {stem.low, stem.high, centre - halfWidth, centre + halfWidth, fixed};
}

}  // namespace vern::fontengine
