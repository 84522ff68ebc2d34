/*
 * Fits a multiple-master font to the measurements of a missing one. A Substitution turns the
 * description's widths by code into widths by glyph, and glyphDesign then finds, on demand, which
 * glyph to draw, at what scale and at which point of the design space. T1BlendFitWidths does the
 * fitting by solving for stem and width together, and reports what the design space could not
 * reach as a remainder. Fits are cached by glyph and hold only for the current widths, so
 * setWidths drops them when the widths change.
 */
#include "fontengine/handler/substitution.h"

#include "fontengine/design_solver.h"
#include "fontengine/handler/design.h"
#include "support/geometry/fixed.h"

namespace vern::fontengine {
namespace {

using fonts::FSSubstFontDesc;

// When both flags are set, all capitals win.
CaseMode caseModeOf(const FSSubstFontDesc& description) {
    if (description.flags & FSSubstFontDesc::kAllCap) return CaseMode::AllCaps;
    return description.flags & FSSubstFontDesc::kSmallCap ? CaseMode::SmallCaps : CaseMode::Normal;
}

// The factor for small letters, never above 1. With an x-height of 450 against a reference of 500
// it is 0.9; with 520 it stays 1, as letters are never enlarged. A missing x-height also gives 1,
// and a reference of 0 never gets as far as the division.
Fixed smallLetterScale(const T1SubstWidths& metrics, CaseMode mode, int32_t xHeight) {
    if (mode == CaseMode::AllCaps || xHeight <= 0) return kFixedOne;
    const Fixed reference = mode == CaseMode::SmallCaps ? metrics.smallCapReference : metrics.regularReference;
    return intToFixed(xHeight) < reference ? fixedDiv(intToFixed(xHeight), reference) : kFixedOne;
}

// Several codes can lead to one glyph: space, hyphen and bullet each have spare ones, to which a font gives no width.
void noteWidth(Vector<uint16_t>& widths, GlyphIndex glyph, uint16_t width) {
    if (width != 0) widths[glyph] = width;
}

// Places the fit on the weight and width axes and leaves any other axis in the middle of its
// range.
DesignVector designOf(const T1FontRec& record, const GlyphFit& fit) {
    DesignVector design{};
    for (int axis = 0; axis < record.axisCount(); ++axis) design[axis] = kFixedHalf;
    design[record.widths.weightAxis] = fit.weight;
    design[record.widths.widthAxis] = fit.width;
    return design;
}

// The metrics file tells, in 1024ths, how far beyond each side of the design square a glyph still looks right.
// Limits make the solver give up the stem for the width, so a file without a table gets none rather than zeros: each i
// and l of a monospaced font would come out black.
std::optional<DesignLimits> limitsOf(const T1FontRec& record, GlyphIndex glyph) {
    constexpr Fixed kUnit = kFixedOne / 1024;
    const std::span<const uint16_t> row = record.widths.cornerRowOf(glyph);
    if (row.empty() || record.axisCount() != 2) return std::nullopt;
    DesignLimits limits;
    // Entries 0, 1, 4 and 5 are lower limits, the others upper ones. A table value of 512 moves a
    // lower limit from 0 to -0.5 and an upper one from 1 to 1.5; a value of 0 keeps the edge of
    // the design square.
    for (size_t i = 0; i < limits.size(); ++i) limits[i] = i % 4 < 2 ? -kUnit * row[i] : kFixedOne + kUnit * row[i];
    return limits;
}

// The value that the goal takes at a design: each master's value times its weight, summed with
// saturation.
Fixed blended(const DesignGoal& goal, const WeightVector& weights) {
    Fixed sum = 0;
    for (size_t master = 0; master < weights.size(); ++master)
        sum = saturatingAdd(sum, fixedMul(weights[master], goal.masterValues[master]));
    return sum;
}

// Compares whole units, so a glyph less than one unit short needs nothing more. Reaching 600 for a
// wanted 500 gives the narrowing factor 0.833; reaching 480 at a scale of 1 gives -20. A wanted
// width of 0 asks for no correction.
Fixed remainderOf(Fixed reached, int32_t wanted, Fixed scale) {
    if (wanted == 0) return 0;
    if (fixedFloor(reached) > wanted) return fixedDiv(intToFixed(wanted), reached);
    if (fixedFloor(reached) >= wanted - 1) return 0;
    return intToFixed(fixedFloor(fixedMul(saturatingSub(reached, intToFixed(wanted)), scale)));
}

}  // namespace

// The record's font must have a blend, since its corner map is used unchecked.
GlyphFit T1BlendFitWidths(const T1FontRec& record, GlyphIndex glyph, int32_t width, int32_t stemV, Fixed scale) {
    const T1SubstWidths& metrics = record.widths;
    const auto& masters = record.font.desc().masters;
    const std::span<const uint16_t> masterWidths = metrics.widthsOf(glyph);

    DesignGoal stemGoal{intToFixed(stemV)}, widthGoal{intToFixed(width)};
    for (size_t master = 0; master < masters.size() && master < masterWidths.size(); ++master) {
        // Both goals hold the masters' values after scaling, so the solver compares them with the
        // wanted sizes as they will be drawn.
        stemGoal.masterValues[master] = fixedMul(scale, masters[master].stdVW);
        widthGoal.masterValues[master] = fixedMul(scale, intToFixed(masterWidths[master]));
    }

    GlyphFit fit;
    // Axes and goals are paired by position: the stem with weight, the width with the width axis.
    const FreeAxis axes[] = {{metrics.weightAxis}, {metrics.widthAxis}};
    const DesignGoal goals[] = {stemGoal, widthGoal};
    const auto solve = [&](const DesignLimits* limits) {
        return MMSolveDesignVector(record.font.blend()->cornerMap, designOf(record, fit), axes, goals, limits);
    };
    std::optional<DesignSolution> solution;
    if (const auto limits = limitsOf(record, glyph)) solution = solve(&*limits);
    // If no answer lies within the glyph's limits, or it has none, the solver tries again without
    // them. If that fails too, the fit keeps its default in the middle of both axes.
    if (!solution) solution = solve(nullptr);
    if (solution) fit = {solution->coords[metrics.weightAxis], solution->coords[metrics.widthAxis]};

    // The remainder is measured at the design finally chosen, so it also covers a fit that the
    // solver could not find.
    const WeightVector weights = T1BlendWeightsForDesign(record.font, designOf(record, fit));
    fit.remainder = remainderOf(blended(widthGoal, weights), width, scale);
    return fit;
}

// widthScale_ is computed from caseMode_, so the class must go on declaring caseMode_ first.
Substitution::Substitution(const T1FontRec& record, const FSSubstFontDesc& description)
    : record_(&record),
      box_{description.bbox.left, description.bbox.bottom, description.bbox.right, description.bbox.top},
      stemV_(description.stemV),
      italicAngle_(saturate<int16_t>(description.italicAngle)),
      caseMode_(caseModeOf(description)),
      widthScale_(smallLetterScale(record.widths, caseMode_, description.xHeight)),
      widths_(record.font.glyphCount()) {
    // The description gives its widths by code, and the font's own encoding leads from there to
    // glyphs. Glyphs that no code reaches keep a width of 0.
    const CodeMap& codeMap = record.font.codeMap();
    for (size_t code = 0; code < codeMap.size(); ++code) noteWidth(widths_, codeMap[code], description.widths[code]);
}

bool Substitution::setWidths(const CodeMap& codeMap, const fonts::FSEncoding& encoding) {
    Vector<uint16_t> widths(widths_.size());
    // A code without a name only happens to lead to a glyph, so those with one have the last word.
    for (const bool named : {false, true})
        for (size_t code = 0; code < codeMap.size(); ++code)
            if ((encoding.glyphNames[code] != nullptr) == named)
                noteWidth(widths, codeMap[code], encoding.widths[code]);
    // Equal widths keep the fits already made, which spares solving them again.
    if (widths == widths_) return false;
    widths_ = std::move(widths);
    fits_.clear();
    return true;
}

// In small capitals, a small letter is drawn with its capital's program but fitted to its own
// width and scaled down. In all capitals it takes the capital's width too, at full scale.
SubstituteGlyph Substitution::glyphDesign(GlyphIndex glyph) {
    const GlyphIndex capital = record_->capitals[glyph];
    const GlyphIndex program = caseMode_ == CaseMode::Normal ? glyph : capital;
    const GlyphIndex measured = caseMode_ == CaseMode::AllCaps ? capital : glyph;
    const Fixed scale = measured != capital ? widthScale_ : kFixedOne;

    // Gives the table its size on first use and after setWidths has cleared it; otherwise this
    // changes nothing.
    fits_.resize(widths_.size());
    // The measured glyph is enough as a key: the case mode is fixed for the object's life, so it
    // settles the program and scale as well.
    std::optional<GlyphFit>& fit = fits_[measured];
    if (!fit) fit = T1BlendFitWidths(*record_, program, widths_[measured], stemV_, scale);
    return {program, scale, designOf(*record_, *fit), fit->remainder};
}

}  // namespace vern::fontengine
