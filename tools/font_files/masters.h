// Derives the masters of a substitution font from one regular typeface. Its bold companion is of no use for this:
// their outlines have different points, and do not interpolate.
#pragma once

#include "tools/font_files/glyph.h"

namespace vern::tools {

struct MasterDesign {
    double stem;
    double scale;  // of all the white, across the page
};

struct Typeface {
    double stem;  // of an upright stroke in a small letter
    double bar;   // of a level one
    double xHeight, capHeight;
    double barGain;  // by how much bars thicken when stems gain one unit
    PerMaster<MasterDesign> masters;

    double barIn(const MasterDesign& master) const { return bar + barGain * (master.stem - stem); }
};

PerMaster<Glyph> deriveMasters(const Glyph& glyph, const Typeface& typeface);

}  // namespace vern::tools
