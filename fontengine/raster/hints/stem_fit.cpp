#include "fontengine/raster/hints/stem_fit.h"

#include <algorithm>

namespace vern::fontengine {
namespace {

constexpr Wide kTopGhostWidth = widen(-20), kBottomGhostWidth = widen(-21);

// Whether a stroke adds an odd number of pixels to the one that its centre line covers.
bool hasOddStroke(const RasterFont& font, Axis axis) {
    if (!font.stroked) return false;
    return std::max(nearestBoundary(font.transform.toDevice(axis, font.strokeWidth)) - 1, 0) % 2 != 0;
}

Wide snappedWidth(const RasterFont& font, const StemHint& stem) {
    const Wide raw = absolute(font.transform.toDevice(stem.axis, stem.width()));
    const Wide width = font.snapTables[stem.axis].snap({stem.width(), raw});
    const Wide grid = font.options.grid();
    return font.options.wholePixelStems && grid > kPixel ? std::max(roundTo(width, grid), grid) : width;
}

// An oversampled stem may be any number of device pixels wide, so only one edge can be crisp.
Wide oversampledCentre(const StemHint& stem, Wide width, Wide centre, Wide grid) {
    const auto onBottomEdge = [&] { return roundTo(centre - width / 2, grid) + width / 2; };
    const auto onTopEdge = [&] { return roundTo(centre + width / 2, grid) - width / 2; };
    if (stem.low == 0 || stem.declaredWidth == kBottomGhostWidth) return onBottomEdge();
    if (stem.declaredWidth == kTopGhostWidth) return onTopEdge();

    const Wide outputPixels = roundTo(width, grid) / grid;
    if (outputPixels % 2 != 0)
        centre = floorTo(centre, grid) + grid / 2;
    else
        centre = roundTo(centre, outputPixels == 0 ? kPixel : grid);
    constexpr Wide kLowStemsBelow = widen(200);
    return stem.low < kLowStemsBelow ? onBottomEdge() : onTopEdge();
}

Wide griddedCentre(const RasterFont& font, const StemHint& stem, Wide width, Wide centre) {
    if (font.options.oversampling > 1) return oversampledCentre(stem, width, centre, font.options.grid());
    const bool odd = std::max(nearestBoundary(width), 1) % 2 != 0;
    return odd != hasOddStroke(font, stem.axis) ? floorTo(centre) + kHalfPixel : roundTo(centre);
}

}  // namespace

StemFit fitStem(const RasterFont& font, const StemHint& stem) {
    const Wide width = snappedWidth(font, stem);
    const Wide centre = griddedCentre(font, stem, width, font.transform.toDevice(stem.axis, stem.centre()));
    return {centre, width, fittedHalfWidth(font, stem, width), false};
}

StemFit fitStemToZones(const RasterFont& font, const StemHint& stem) {
    if (stem.axis == kAxisX) return fitStem(font, stem);
    const auto alignment = font.zones.align(stem.low, stem.high, font.transform);
    if (!alignment) return fitStem(font, stem);

    // Even the thinnest stem is drawn a pixel wide, and that pixel belongs inside the edge.
    const Wide width = snappedWidth(font, stem);
    const Wide inset = std::max(roundTo(width), kPixel) / 2 + (hasOddStroke(font, kAxisY) ? kHalfPixel : 0);
    Wide centre = alignment->deviceEdge + (alignment->atBottom ? inset : -inset);
    if (font.options.oversampling > 1) centre = griddedCentre(font, stem, width, centre);
    return {centre, width, fittedHalfWidth(font, stem, width), true};
}

Wide fittedHalfWidth(const RasterFont& font, const StemHint& stem, Wide deviceWidth) {
    // A stem this much short of its pixels still covers their centres, and keeps more of its shape.
    constexpr Wide kSlack = kPixel * 3 / 16;
    if (font.stroked) return stem.width() / 2;

    const Wide pixels = roundTo(deviceWidth);
    Wide target = kPixel;
    if (pixels > kPixel) {
        const Wide raw = absolute(font.transform.toDevice(stem.axis, stem.width()));
        if (raw >= pixels - kSlack && raw <= pixels) return stem.width() / 2;
        target = std::clamp(deviceWidth, pixels - kSlack, pixels);
    }
    return font.transform.toCharacter(stem.axis, target) / 2;
}

}  // namespace vern::fontengine
