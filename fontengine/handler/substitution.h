// A multiple-master font made to stand in for a missing one, glyph by glyph.
#pragma once

#include <cstdint>
#include <optional>

#include "fontengine/cache/font_record.h"
#include "fonts/server_procs.h"

namespace vern::fontengine {

enum class CaseMode { Normal, SmallCaps, AllCaps };

// Where in the design space a glyph comes nearest to the missing font's stem and width.
struct GlyphFit {
    Fixed weight = kFixedHalf;  // normalised coordinates on those two axes
    Fixed width = kFixedHalf;

    // What the design space leaves to be done. Positive: a factor by which the glyph must be narrowed.
    // Negative: the whole units by which it falls short, half of which go on either side of it.
    Fixed remainder = 0;
};

// How one glyph of the missing font is drawn.
struct SubstituteGlyph {
    GlyphIndex program;  // a capital, for a small letter of a font that has none
    Fixed scale;         // brings small letters down to the missing font's x-height
    DesignVector design;
    Fixed remainder;
};

// Solves for a glyph that is `width` wide and has stems of `stemV` once it is scaled by `scale`.
GlyphFit T1BlendFitWidths(const T1FontRec& record, GlyphIndex glyph, int32_t width, int32_t stemV, Fixed scale);

class Substitution {
public:
    // The record must be that of a substitution font, and outlive this.
    Substitution(const T1FontRec& record, const fonts::FSSubstFontDesc& description);

    // Takes the widths of a new encoding, for which `codeMap` was made. False when they are those that it has.
    bool setWidths(const CodeMap& codeMap, const fonts::FSEncoding& encoding);

    // Fits the glyph the first time that it is asked for.
    SubstituteGlyph glyphDesign(GlyphIndex glyph);

    // By glyph, in thousandths of an em; 0 for those that the missing font does not have.
    std::span<const uint16_t> targetWidths() const { return widths_; }

    const FontBox& box() const { return box_; }
    int32_t italicAngle() const { return italicAngle_; }
    CaseMode caseMode() const { return caseMode_; }
    Fixed widthScale() const { return widthScale_; }

private:
    const T1FontRec* record_;
    FontBox box_;
    int32_t stemV_;
    int32_t italicAngle_;
    CaseMode caseMode_;
    Fixed widthScale_;
    Vector<uint16_t> widths_;
    Vector<std::optional<GlyphFit>> fits_;  // by glyph; empty until one is drawn
};

}  // namespace vern::fontengine
