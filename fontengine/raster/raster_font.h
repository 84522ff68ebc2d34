// A font at one size: its hinting values, blended and taken to device pixels.
#pragma once

#include <cstdint>
#include <span>

#include "fontengine/raster/charstring/program_memory.h"
#include "fontengine/raster/hints/blue_zones.h"
#include "fontengine/raster/hints/snap_table.h"
#include "fontengine/raster/transform.h"
#include "fontengine/results.h"

namespace vern::fontengine {

struct RasterOptions {
    int oversampling = 1;          // 1, 2 or 4 device pixels to the output pixel, each way
    bool wholePixelStems = false;  // when oversampling, stems are whole output pixels wide

    // One output pixel, in device pixels.
    Wide grid() const { return widen(oversampling); }

    bool operator==(const RasterOptions&) const = default;
};

struct RasterFont {
    // `matrix` takes character space to the device; `weights` matter with several masters only.
    // Fails with TranslationTooLarge, MatrixTooLarge or MatrixRefused.
    Result build(const T1FontDesc& desc, const FixedMatrix& matrix, const WeightVector& weights,
                 const RasterOptions& rasterOptions);

    // Changes how glyphs are blended, but not the hinting values. False for 0 or over 16 weights.
    bool setWeightVector(std::span<const Fixed> weights);

    FixedPoint transformPoint(FixedPoint point) const { return toDevice(Point::of(point)).narrowed(); }
    Point toDevice(Point point) const { return flips(transform.forward()(point)); }

    // Whether the font wants its bitmaps emboldened at this size.
    bool forceBoldApplies() const;

    // By how many pixels, in x and in y.
    struct Emboldening {
        int32_t x, y;
    };
    Emboldening emboldening() const;

    // Below a pixel and a half, slanted strokes look heavier than stems unless they are thinned.
    bool hasThinStems() const { return standardStem > 0 && standardStem <= kPixel; }

    Transform transform;
    Flips flips;
    RasterOptions options;
    FontBox deviceBBox;  // no glyph should reach outside it
    Fixed size = 0;      // pixels to the em, the larger of x and y
    Fixed flatness = 0;

    bool hinted = false;
    bool hintsHorizontalStems = false;
    bool crowded = false;  // hinted, at a size where neighbouring strokes tend to run together
    bool fitsGlobally = false;
    bool forceBold = false;
    bool stroked = false;
    Fixed strokeWidth = 0;
    Fixed expansionFactor = 0;

    Wide standardStem = 0;    // whole pixels; 0 when the font does not say
    SnapTable snapTables[2];  // by the axis along which a stem's width is measured
    ZoneTable zones;

    ProgramMemory memory;
};

// How far, in pixels, curves may be flattened at a size.
Fixed flatnessAt(Fixed size);

}  // namespace vern::fontengine
