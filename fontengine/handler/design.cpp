/*
 * Turns design coordinates into weights for a font's masters, and blends the masters' boxes by
 * such weights. A coordinate first goes through its axis's map to the normalised scale, and
 * MMDesignToWeights makes weights of the result. The way back, from the font's own weights to
 * coordinates, needs a complete corner map. Sums and differences saturate, so extreme coordinates
 * do not wrap around.
 */
#include "fontengine/handler/design.h"

#include "support/geometry/fixed.h"

namespace vern::fontengine {
namespace {

// The value at `design` on the line through two points of a map.
Fixed interpolate(DesignMapPoint from, DesignMapPoint to, Fixed design) {
    // Two points at the same design value have no slope to divide out.
    if (from.design == to.design) return from.normalized;
    const Fixed slope = fixedDiv(saturatingSub(to.normalized, from.normalized), saturatingSub(to.design, from.design));
    return saturatingAdd(from.normalized, fixedMul(saturatingSub(design, from.design), slope));
}

// Beyond the last point the slope counts in whole numbers, so that any usual map stays at 1.
Fixed extrapolate(DesignMapPoint previous, DesignMapPoint last, Fixed design) {
    const int64_t span = int64_t{last.design} - previous.design;
    if (span == 0) return kFixedOne;
    // Both operands are raw fixed values, so from 200 at 0 to 1000 at 1 the slope is 65536 /
    // 52428800 = 0, and the result stays at 1.
    const Fixed slope = saturate<Fixed>((int64_t{kFixedOne} - previous.normalized) / span);
    return saturate<Fixed>(kFixedOne + int64_t{saturatingSub(design, last.design)} * slope);
}

Fixed normalize(std::span<const DesignMapPoint> map, Fixed design) {
    if (map.empty()) return 0;
    if (map.size() == 1) return map[0].normalized;
    for (size_t k = 0; k < map.size(); ++k) {
        // Below the first point the line through the first two goes on, so the result can be
        // negative.
        if (map[k].design > design)
            return k == 0 ? interpolate(map[0], map[1], design) : interpolate(map[k - 1], map[k], design);
        // The first point at 1 ends the map, whatever follows it. A map without one holds its last
        // value instead.
        if (map[k].normalized == kFixedOne) return k == 0 ? kFixedOne : extrapolate(map[k - 1], map[k], design);
    }
    return map.back().normalized;
}

}  // namespace

DesignVector T1BlendNormalizeDesign(const T1BlendRec& blend, const DesignVector& design) {
    DesignVector normalized{};
    for (size_t axis = 0; axis < blend.axes.size(); ++axis)
        normalized[axis] = normalize(blend.axes[axis].map, design[axis]);
    return normalized;
}

WeightVector T1BlendWeightsForDesign(const LoadedFont& font, const DesignVector& normalized) {
    WeightVector weights = T1BlendOwnWeights(font);
    // The vector goes in with the font's own weights, so entries that the call leaves alone keep
    // them.
    MMDesignToWeights(font, normalized, weights);
    return weights;
}

WeightVector T1BlendOwnWeights(const LoadedFont& font) {
    return font.blend() ? font.blend()->weightVector : WeightVector{};
}

// Blending is linear along each axis, so the share of the corners on the far side of an axis is the coordinate on it.
DesignVector T1BlendOwnDesign(const LoadedFont& font) {
    DesignVector design;
    design.fill(kFixedHalf);
    const T1BlendRec* blend = font.blend();
    if (!blend || !blend->cornerMap.isComplete()) return design;
    const MMCornerMap& corners = blend->cornerMap;
    for (int axis = 0; axis < corners.axisCount(); ++axis) {
        // Bit `axis` of a corner's number tells its side. With 0.1, 0.2, 0.3 and 0.4 at corners 0
        // to 3, axis 0 gets 0.2 + 0.4 and axis 1 gets 0.3 + 0.4.
        design[axis] = 0;
        for (int corner = 0; corner < corners.masterCount(); ++corner)
            if (corner >> axis & 1)
                design[axis] = saturatingAdd(design[axis], blend->weightVector[corners.masterAt(corner)]);
    }
    return design;
}

FontBox T1BlendBBox(const LoadedFont& font, const WeightVector& weights) {
    const auto& masters = font.desc().masters;
    FontBox box;
    // Weights of 0.25 and 0.75 turn right edges of 800 and 1000 into 950. A lone master needs a
    // weight of 1 to keep its box.
    for (size_t master = 0; master < masters.size(); ++master)
        for (Fixed FontBox::*edge : {&FontBox::left, &FontBox::bottom, &FontBox::right, &FontBox::top})
            box.*edge = saturatingAdd(box.*edge, fixedMul(weights[master], masters[master].fontBBox.*edge));
    return box;
}

}  // namespace vern::fontengine
