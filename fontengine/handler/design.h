// From the design coordinates in a font's name to the blend of its masters.
#pragma once

#include "fontengine/loaded_font.h"

namespace vern::fontengine {

// Follows each axis's BlendDesignMap, and goes on beyond its ends.
DesignVector T1BlendNormalizeDesign(const T1BlendRec& blend, const DesignVector& design);

// The font's own weights stand in when it cannot say what those of a design are.
WeightVector T1BlendWeightsForDesign(const LoadedFont& font, const DesignVector& normalized);

// The weights that the font itself gives its masters; all 0 when it has only one.
WeightVector T1BlendOwnWeights(const LoadedFont& font);

// The normalised coordinates at which those weights lie; the middle of each axis when the font cannot say.
DesignVector T1BlendOwnDesign(const LoadedFont& font);

FontBox T1BlendBBox(const LoadedFont& font, const WeightVector& weights);

}  // namespace vern::fontengine
