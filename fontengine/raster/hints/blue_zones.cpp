/*
 * Decides the device height on which an edge of a horizontal stem lands. The constructor converts
 * the zones to device space once, borrowing family edges and adjusting some for small sizes or
 * shallow descenders. align then looks for a zone holding the stem's low edge, if it is a bottom
 * zone, or its high edge otherwise, and place rounds the flat edge and the overshoot separately.
 */
#include "fontengine/raster/hints/blue_zones.h"

#include <algorithm>
#include <span>

namespace vern::fontengine {
namespace {

// The fonts of a family share an edge as long as theirs are less than a pixel apart.
Wide familyEdge(Wide own, Fixed BlueZone::*edge, bool isBottom, const ZoneLayout& layout, const BlueZones& family,
                const Transform& transform) {
    // Starting at a pixel makes that limit exclusive; of two equally near edges the earlier is
    // kept.
    Wide nearest = own, distance = kPixel;
    for (int i = 0; i < layout.count; ++i) {
        const Wide shared = transform.toDevice(kAxisY, family[i].*edge);
        if (layout.isBottom(i) != isBottom || absolute(shared - own) >= distance) continue;
        nearest = shared;
        distance = absolute(shared - own);
    }
    return nearest;
}

Wide coarsened(Wide edge, Wide grid) {
    const Wide rounded = roundTo(edge, grid);
    // With a grid of one pixel, 5.1 stays as it is and 5.2 becomes 5.
    return absolute(edge - rounded) > grid / 8 ? rounded : edge;
}

// A descender of a pixel and a bit reads better as two.
Wide deepened(Wide edge) {
    // The extra unit takes the edge past the rounding tie: on a whole-pixel grid, -1.2 becomes
    // just beyond -1.5 and later rounds to -2.
    constexpr Wide kJustOverOneAndAHalf = kPixel + kHalfPixel + 1;
    if (absolute(edge) <= kPixel || absolute(edge) >= kJustOverOneAndAHalf) return edge;
    return edge < 0 ? -kJustOverOneAndAHalf : kJustOverOneAndAHalf;
}

}  // namespace

ZoneTable::ZoneTable(const T1FontDesc& desc, const T1PrivateRec& values, const Transform& transform, Fixed size,
                     Wide grid)
    : count_(desc.blues.count),
      scale_(times(grid, values.blueScale)),
      fuzz_(values.blueFuzz),
      shift_(values.blueShift),
      grid_(grid) {
    const bool tiny = size < 2 * grid;
    const bool deepensDescenders = count_ >= 3 && shift_ == 0;
    for (int i = 0; i < count_; ++i) {
        const bool isBottom = desc.blues.isBottom(i);
        const auto deviceEdge = [&](Fixed BlueZone::*edge) {
            const Wide device = familyEdge(transform.toDevice(kAxisY, values.blues[i].*edge), edge, isBottom,
                                           desc.familyBlues, values.familyBlues, transform);
            if (isBottom) return deepensDescenders ? deepened(device) : device;
            return tiny ? coarsened(device, grid) : device;
        };
        zones_[i] = {values.blues[i].bottom, values.blues[i].top, deviceEdge(&BlueZone::bottom),
                     deviceEdge(&BlueZone::top), isBottom};
    }
}

std::optional<ZoneTable::Alignment> ZoneTable::align(Wide low, Wide high, const Transform& transform) const {
    // All zones are tried without fuzz first, so one that contains the edge beats an earlier one
    // that only fuzz would reach.
    for (Wide fuzz : {Wide{0}, fuzz_}) {
        for (const Zone& zone : std::span(zones_).first(count_)) {
            const Wide edge = zone.isBottom ? low : high;
            if (edge >= zone.lower - fuzz && edge <= zone.upper + fuzz)
                return Alignment{zone.isBottom, place(zone, edge, transform)};
        }
    }
    return {};
}

Wide ZoneTable::place(const Zone& zone, Wide edge, const Transform& transform) const {
    // An edge that align accepted slightly outside the zone returns to its limit here, before the
    // overshoot is measured.
    if (absolute(edge - zone.lower) <= fuzz_) edge = zone.lower;
    if (absolute(edge - zone.upper) <= fuzz_) edge = zone.upper;

    // Below the size that BlueScale names, round letters are no taller than flat ones.
    const bool suppressesOvershoot =
        !zone.isBottom && roundTo(zone.deviceLower, grid_) < roundTo(absolute(times(scale_, zone.upper)), grid_);
    if (suppressesOvershoot) return roundTo(zone.deviceUpper, grid_);

    // Measured from the flat edge, which is the upper limit of a bottom zone and the lower limit
    // of a top one.
    const Wide overshoot = zone.isBottom ? zone.upper - edge : edge - zone.lower;
    Wide pixels = transform.toDevice(kAxisY, overshoot);
    // Biased so that it becomes a whole pixel at just that size.
    if (overshoot >= shift_) pixels -= std::clamp(times(scale_, overshoot) - kHalfPixel, -kHalfPixel, kHalfPixel);
    // On a whole-pixel grid, an overshoot that scale_ turns into 0.7 pixel has a bias of 0.2: a
    // device overshoot of 0.7 arrives here as 0.5, and one of 0.6 as 0.4, which rounds to nothing.
    pixels = roundTo(pixels, grid_);
    return zone.isBottom ? roundTo(zone.deviceUpper, grid_) - pixels : roundTo(zone.deviceLower, grid_) + pixels;
}

}  // namespace vern::fontengine
