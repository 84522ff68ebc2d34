// Where text goes and how much room it takes. Nothing here binds a font or draws.
#pragma once

#include "content/text/text_state.h"
#include "fonts/font.h"

namespace vern::content {

class Machine;

// From ems to user space, with its origin at `start`.
constexpr FixedMatrix PDTextGetRenderMatrix(const TextState& text, FixedPoint start = {}) {
    const FixedMatrix& m = text.matrix;
    const Fixed across = fixedMul(text.size, text.horizontalScale), up = text.size;
    return {fixedMul(m.a, across), fixedMul(m.b, across), fixedMul(m.c, up), fixedMul(m.d, up), start.h, start.v};
}

// The point so many ems along the baseline. It stops at the edge of the plane.
constexpr FixedPoint alongBaseline(const FixedMatrix& m, Fixed ems) {
    return {saturate<Fixed>(m.h + (int64_t(m.a) * ems >> kFixedShift)),
            saturate<Fixed>(m.v + (int64_t(m.b) * ems >> kFixedShift))};
}

constexpr FixedMatrix withOrigin(const FixedMatrix& m, FixedPoint origin) {
    return {m.a, m.b, m.c, m.d, origin.h, origin.v};
}

// Like transformRect, but a long string ends at the edge of the plane and does not come round.
FixedRect saturatedBox(const FixedMatrix& m, const FixedRect& rect);

constexpr FixedRect grown(const FixedRect& rect, Fixed across, Fixed up) {
    return {saturatingSub(rect.left, across), saturatingAdd(rect.top, up), saturatingAdd(rect.right, across),
            saturatingSub(rect.bottom, up)};
}

// The box that holds any glyph of the font, in ems. Empty for a Type 3 font that has yet to be measured.
inline FixedRect fontBox(const PDFontRec& font) { return font.box.left == fonts::kBoxUnset ? FixedRect{} : font.box; }

// The box that holds what the font's glyphs draw, as far as is known: the box that it states and whatever its glyphs
// have been seen to ink beyond that. Only drawing uses it: words and measures keep to the stated box.
inline FixedRect inkBox(const PDFontRec& font) {
    return isEmpty(font.inkBox) ? fontBox(font) : united(fontBox(font), font.inkBox);
}

// Room, in ems about a glyph's origin, that the glyphs of an ordinary font keep within: stacked accents above the
// capitals, descenders and hooks below, and swash or italic overhangs either side. A string may be judged before any
// of its glyphs was drawn, and a font's box is often too small, so whatever decides that a string is out of sight, or
// needs no clip, takes this room as well as what its font is known to ink. A glyph that reaches further is still drawn
// whole, save where its string was judged to lie wholly outside a piece of the page or wholly inside the clip.
inline constexpr FixedRect kRoomOfUndrawnGlyphs{-kFixedHalf, 5 * kFixedOne / 4, kFixedHalf, -kFixedHalf};

// Where the font's glyphs may put ink, for judging what a string can reach before it is drawn. A Type 3 font is
// measured from its own procedures, and keeps to its box.
inline FixedRect reachBox(const PDFontRec& font) {
    return font.isType3() ? fontBox(font) : united(inkBox(font), kRoomOfUndrawnGlyphs);
}

inline Fixed heightOf(const PDFontRec& font) { return saturatingSub(font.box.top, font.box.bottom); }

// The size of text is judged by a square of so many ems: by where `m` takes its diagonal, and by a side's length then.
constexpr FixedPoint sizeVector(const FixedMatrix& m, Fixed ems) {
    return deltaTransform((m.b | m.c) == 0 ? FixedMatrix{m.a, 0, 0, m.a, 0, 0} : m, {ems, ems});
}
constexpr Fixed lengthOf(FixedPoint diagonal) {
    constexpr Fixed kHalfRootOfTwo = 46341;
    const Fixed across = fixedAbs(diagonal.h), up = fixedAbs(diagonal.v);
    return across == up ? up : fixedMul(saturatingAdd(across, up), kHalfRootOfTwo);
}

// The step in ems that a number of a TJ array stands for.
constexpr Fixed adjustmentOf(ArrayItem number) { return number.value / -1000; }

// The current font's widths together with the current spacing, all in ems.
class Advances {
public:
    explicit Advances(const TextState& text)
        : perCode(inEms(text.charSpacing, text)),
          perSpace(inEms(text.wordSpacing, text)),
          widths_(text.font->widths().byCode) {}

    Fixed of(uint8_t code) const {
        return saturate<Fixed>(int64_t(widths_[code]) + perCode + (code == ' ' ? perSpace : 0));
    }
    // The advance of all the codes, spacing included.
    Fixed of(Bytes codes) const {
        int64_t sum = int64_t(perCode) * int64_t(codes.size());
        for (const uint8_t code : codes) sum += widths_[code];
        if (perSpace != 0)
            for (const uint8_t code : codes) sum += code == ' ' ? perSpace : 0;
        return saturate<Fixed>(sum);
    }

    const Fixed perCode;
    const Fixed perSpace;

private:
    static Fixed inEms(Fixed spacing, const TextState& text) { return spacing == 0 ? 0 : fixedDiv(spacing, text.size); }

    const std::array<Fixed, 256>& widths_;
};

// The codes of a TJ array's strings, all together.
size_t PDTextArrayCharCount(Element array);

// Measures a Tj, TJ, ' or " element into its record, and moves the text position past it. Codes that the font leaves
// to layout are turned into spaces for good. Answers the box in user space.
FixedRect PDTextElemGeometry(Machine& machine, Element element);

}  // namespace vern::content
