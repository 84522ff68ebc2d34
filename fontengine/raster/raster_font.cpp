/*
 * Turns a font description and a matrix into the values that glyphs are drawn with at one size.
 * RasterFont::build refuses a matrix that could overflow, splits the flips from the map, blends
 * the masters into one set of Private values, and derives from these the box, size, hinting flags,
 * snap tables and zones. The order matters: setUpStems reads the options and transform already
 * stored in the font, and the program memory is emptied before the weights go into it.
 */
#include "fontengine/raster/raster_font.h"

#include <algorithm>

namespace vern::fontengine {
namespace {

constexpr Wide kSmallestHintedSize = widen(4);
constexpr Wide kCrowdedAbove = widen(13) / 2, kCrowdedBelow = widen(35) / 2;
constexpr Wide kGlyphReach = widen(5) / 2;  // in ems from the origin, when nothing better is known
constexpr uint16_t kStrokedPaintType = 2;
constexpr uint16_t kIdeographicLanguageGroup = 1;

// The Private values of one design, with the number of snap widths that it is left with.
struct Design {
    T1PrivateRec values;
    int snapHCount = 0, snapVCount = 0;
};

// Sorts the widths and keeps each positive one once; answers how many remain.
int cleanSnaps(StemSnaps& widths, int count) {
    // std::unique drops equal neighbours only, hence the sort. {50, 0, 50, 80} becomes 0, 50, 50,
    // 80, then 0, 50, 80, then 50, 80, and the answer is 2; entries past that count are leftovers.
    std::sort(widths.begin(), widths.begin() + count);
    const auto end = std::unique(widths.begin(), widths.begin() + count);
    return static_cast<int>(std::remove_if(widths.begin(), end, [](Fixed w) { return w <= 0; }) - widths.begin());
}

// Adds one master's share onto `sum`, which must start from zero. The counts come from the
// description, so entry i has to stand for the same thing in each master.
void addWeighted(T1PrivateRec& sum, const T1PrivateRec& master, Fixed weight, const T1FontDesc& desc) {
    const auto add = [weight](Fixed& total, Fixed value) { total = narrow(total + times(weight, value)); };
    const auto addZones = [&](BlueZones& total, const BlueZones& zones, int count) {
        for (int i = 0; i < count; ++i) {
            add(total[i].bottom, zones[i].bottom);
            add(total[i].top, zones[i].top);
        }
    };
    for (auto side : {&FontBox::left, &FontBox::bottom, &FontBox::right, &FontBox::top})
        add(sum.fontBBox.*side, master.fontBBox.*side);
    for (auto field : {&T1PrivateRec::stdHW, &T1PrivateRec::stdVW, &T1PrivateRec::blueScale, &T1PrivateRec::blueFuzz,
                       &T1PrivateRec::blueShift})
        add(sum.*field, master.*field);
    for (int i = 0; i < desc.stemSnapHCount; ++i) add(sum.stemSnapH[i], master.stemSnapH[i]);
    for (int i = 0; i < desc.stemSnapVCount; ++i) add(sum.stemSnapV[i], master.stemSnapV[i]);
    addZones(sum.blues, master.blues, desc.blues.count);
    addZones(sum.familyBlues, master.familyBlues, desc.familyBlues.count);
}

Design blendMasters(const T1FontDesc& desc, const WeightVector& weights) {
    if (desc.masters.size() < 2) return {desc.masters.front(), desc.stemSnapHCount, desc.stemSnapVCount};

    Design design;
    T1PrivateRec& values = design.values;
    // addWeighted adds to what is there, so a starting value in these three would be counted on
    // top of the blend.
    values.blueScale = values.blueFuzz = values.blueShift = 0;
    Wide boldWeight = 0;
    for (size_t i = 0; i < desc.masters.size(); ++i) {
        addWeighted(values, desc.masters[i], weights[i], desc);
        if (desc.masters[i].forceBold) boldWeight += weights[i];
    }
    // With 0.3 on a regular master and 0.7 on a bold one, a threshold of 0.6 makes the blend bold.
    values.forceBold = boldWeight > desc.forceBoldThreshold;
    // Sorting puts the narrowest positive width first, which is the one that replaces a missing
    // standard width below.
    design.snapHCount = cleanSnaps(values.stemSnapH, desc.stemSnapHCount);
    design.snapVCount = cleanSnaps(values.stemSnapV, desc.stemSnapVCount);
    // A blend may bring a standard width down to a sliver of a unit, which no stem is; a snap width is a real one.
    if (values.stdHW < kFixedOne) values.stdHW = design.snapHCount > 0 ? values.stemSnapH[0] : 0;
    if (values.stdVW < kFixedOne) values.stdVW = design.snapVCount > 0 ? values.stemSnapV[0] : 0;
    return design;
}

Result checkMatrix(const FixedMatrix& matrix, Fixed em, const RasterOptions& options) {
    if (std::max(absolute(matrix.h), absolute(matrix.v)) > options.grid() / 2) return Result::TranslationTooLarge;
    // A point 2.5 ems out must still fit a 32-bit Fixed. For an em of 1000 units that is 2500
    // units, and 32768 / 2500 allows entries up to about 13.1 pixels to the unit.
    const Wide limit = over(INT32_MAX, times(em, kGlyphReach));
    for (Fixed entry : {matrix.a, matrix.b, matrix.c, matrix.d})
        if (absolute(entry) > limit) return Result::MatrixTooLarge;
    return Result::Ok;
}

// The font's box with room for what fitting its counters may add.
FontBox roomyBox(FontBox box, Fixed em, Fixed expansionFactor) {
    constexpr Wide kLargestMargin = widen(31);
    // The OR is zero only when all four sides are, which counts as having no box.
    if ((box.left | box.bottom | box.right | box.top) == 0) {
        const Wide reach = times(em, kGlyphReach);
        box = {narrow(-reach), narrow(-reach), narrow(reach), narrow(reach)};
    }
    // In character units: at a factor of 0.06 a span of 400 gets 24 on either side, and one of
    // 1000 gets 31 rather than 60.
    const auto margin = [&](Wide span) { return std::min(roundTo(times(span, expansionFactor)), kLargestMargin); };
    const Wide x = margin(Wide{box.right} - box.left), y = margin(Wide{box.top} - box.bottom);
    return {narrow(box.left - x), narrow(box.bottom - y), narrow(box.right + x), narrow(box.top + y)};
}

StemWidth measureStem(const Transform& transform, Axis axis, Fixed width) {
    // With that entry zero, the other coordinate does not affect the position on this axis, so one
    // coordinate gives the width; otherwise the length of the transformed vector has to serve.
    const bool aligned = (axis == kAxisX ? transform.forward().c : transform.forward().b) == 0;
    return {width, aligned ? absolute(transform.toDevice(axis, width)) : transform.lengthOf(Point::along(axis, width))};
}

// Fills the font's snap table of one axis; answers the standard width in whole pixels, or 0.
Wide setUpStems(RasterFont& font, Axis axis, const StemSnaps& snaps, int count, Fixed standardWidth) {
    std::array<StemWidth, kMaxStemSnaps> widths;
    for (int i = 0; i < count; ++i) widths[i] = measureStem(font.transform, axis, snaps[i]);
    const StemWidth standard = measureStem(font.transform, axis, standardWidth);
    font.snapTables[axis] = SnapTable(std::span(widths).first(count), standard, font.options.grid());
    // A stem of 0.3 pixels rounds to nothing but counts as one pixel, since 0 is kept for a font
    // without a standard width.
    return standard.device == 0 ? 0 : std::max(roundTo(standard.device), kPixel);
}

}  // namespace

Fixed flatnessAt(Fixed size) {
    constexpr Fixed kFinest = 0x9000;  // 0.5625
    constexpr Fixed kFinestUpTo = 8 * kFixedOne, kCoarsestFrom = 50 * kFixedOne;
    constexpr Frac kSlope = 0x1861861;  // 1/42
    // Grows in a straight line between the two sizes: 0.5625 up to 8 pixels, 1.0625 at 29, and
    // 1.5625 from 50 on.
    return kFinest + FracMul(std::clamp(size, kFinestUpTo, kCoarsestFrom) - kFinestUpTo, kSlope);
}

Result RasterFont::build(const T1FontDesc& desc, const FixedMatrix& matrix, const WeightVector& weights,
                         const RasterOptions& rasterOptions) {
    options = rasterOptions;
    const Fixed em = unitsPerEm(desc.fontMatrix);
    if (Result result = checkMatrix(matrix, em, options); result != Result::Ok) return result;

    LinearMap map{matrix.a, matrix.b, matrix.c, matrix.d};
    // The transform is made from what is left of the map, and toDevice puts the flips back last.
    flips = extractFlips(map);
    const std::optional<Transform> invertible = Transform::of(map);
    if (!invertible) return Result::MatrixRefused;
    transform = *invertible;

    const Design design = blendMasters(desc, weights);
    const T1PrivateRec& values = design.values;
    // Uses the caller's matrix, flips included, because the box is compared with final device
    // positions.
    deviceBBox = transformBox(roomyBox(values.fontBBox, em, desc.expansionFactor),
                              {matrix.a, matrix.b, matrix.c, matrix.d, 0, 0});
    size = narrow(std::max(transform.lengthOf({em, 0}), transform.lengthOf({0, em})));
    flatness = flatnessAt(size);

    // Hints need at least one axis whose edges stay aligned with the pixels. A slanted font has c
    // set but b zero, so its horizontal stems can still be hinted.
    hinted = (map.b == 0 || map.c == 0) && size >= kSmallestHintedSize;
    hintsHorizontalStems = hinted && map.b == 0;
    crowded = hinted && size > kCrowdedAbove && size < kCrowdedBelow;
    fitsGlobally = hinted && desc.languageGroup == kIdeographicLanguageGroup;
    forceBold = values.forceBold;
    stroked = desc.paintType == kStrokedPaintType;
    strokeWidth = stroked ? desc.strokeWidth : 0;
    expansionFactor = desc.expansionFactor;

    const Wide vertical = setUpStems(*this, kAxisX, values.stemSnapV, design.snapVCount, values.stdVW);
    const Wide horizontal = setUpStems(*this, kAxisY, values.stemSnapH, design.snapHCount, values.stdHW);
    // If either is unknown it is 0, and the sum is then the other one.
    standardStem = vertical && horizontal ? (vertical + horizontal) / 2 : vertical + horizontal;
    zones = hinted ? ZoneTable(desc, values, transform, size, options.grid()) : ZoneTable();

    // A RasterFont may be built again for another font, so nothing that earlier charstrings stored
    // may remain.
    memory.registry = {};
    memory.transient.clear();
    memory.randomSeed = static_cast<uint32_t>(desc.initialRandomSeed);
    if (desc.masters.size() > 1) setWeightVector(std::span(weights).first(desc.masters.size()));
    return Result::Ok;
}

bool RasterFont::setWeightVector(std::span<const Fixed> weights) {
    if (weights.empty() || weights.size() > kMaxMasters) return false;
    std::copy(weights.begin(), weights.end(), memory.registry.weights.begin());
    memory.registry.masterCount = static_cast<int>(weights.size());
    return true;
}

bool RasterFont::forceBoldApplies() const {
    // One pixel on both axes qualifies; one and two average to 1.5, which no longer does.
    return forceBold && standardStem > 0 && standardStem < kPixel + kHalfPixel;
}

RasterFont::Emboldening RasterFont::emboldening() const {
    // What a bold stem has over a regular one; a fifth of a pixel of it earns a whole one.
    constexpr Point kExtraWeight{widen(27), widen(195) / 16};
    // Adding 0.797 before taking the whole pixel makes 0.203 enough. At 12 pixels to an em of
    // 1000, x has 0.324 and gains a pixel, while y has 0.146 and gains none.
    constexpr Wide kRoundUp = 0xCC00;
    const Point extra = toDevice(kExtraWeight);
    return {pixelAt(absolute(extra.x) + kRoundUp), pixelAt(absolute(extra.y) + kRoundUp)};
}

}  // namespace vern::fontengine
