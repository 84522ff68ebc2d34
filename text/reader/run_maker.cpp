/*
 * Turns the strings of a text element into runs and gives their characters places on the page. The
 * constructor works out what the strings have in common, such as matrix, widths and style.
 * PDWordFinderRunGeometry then measures one string without touching a line, and append copies that
 * result into a line, renumbers it there and walks the codes to place them. A run points at the
 * code map, so the map must outlive the line.
 */
#include "text/reader/run_maker.h"

#include <algorithm>
#include <cmath>

#include "text/finder.h"

namespace vern::text {
namespace {

// A vector along an axis needs no root. Otherwise (3, 4) gives 25 and then 5, and a sum that
// reaches kFixedMax may have been clipped, so doubles take over.
Fixed lengthOf(FixedPoint vector) {
    if (vector.v == 0) return fixedAbs(vector.h);
    if (vector.h == 0) return fixedAbs(vector.v);
    const Fixed square = saturatingAdd(fixedMul(vector.h, vector.h), fixedMul(vector.v, vector.v));
    return square < kFixedMax ? FixedSqrt(square)
                              : doubleToFixed(std::hypot(fixedToDouble(vector.h), fixedToDouble(vector.v)));
}

PDColorValue colorOf(const content::PDGState& state) {
    const graphics::GFColor& color = (state.text.fills() ? state.fill : state.stroke).color;
    const Fixed* c = color.components;
    switch (color.kind) {
    case kGFGray: return {kPDDeviceGray, {c[0]}};
    case kGFRGB: return {kPDDeviceRGB, {c[0], c[1], c[2]}};
    case kGFCMYK: return {kPDDeviceCMYK, {c[0], c[1], c[2], c[3]}};
    default: return {kPDDeviceGray, {}};
    }
}

// Two elements or-ed together give zero only if both are zero. With b zero the baseline stays
// level while the uprights lean, so a = 12, b = 0, c = 3, d = 12 is sheared.
Slant slantOf(const FixedMatrix& m) {
    if ((m.b | m.c) == 0 || (m.a | m.d) == 0) return Slant::Upright;
    return m.b == 0 ? Slant::Sheared : Slant::Rotated;
}

Direction directionOf(FixedPoint from, FixedPoint to) {
    if (from == to) return Direction::None;
    if (from.v == to.v) return to.h > from.h ? Direction::Right : Direction::Left;
    if (from.h == to.h) return to.v > from.v ? Direction::Up : Direction::Down;
    return Direction::None;
}

}  // namespace

// Members are initialized in the order of their declaration, which matters here: matrix_ needs
// ctm_, codeMap_ needs font_, and style_ needs matrix_. The size in the style is the length of the
// em's upright on the page.
RunMaker::RunMaker(PDWordFinderRec& finder, const content::PDGState& state)
    : ctm_(state.ctm),
      matrix_(concat(ctm_, content::PDTextGetRenderMatrix(state.text))),
      advances_(state.text),
      widths_(state.text.font->widths().byCode),
      font_(*state.text.font),
      codeMap_(finder.codeMaps.PDWordFinderGetFontInfo(font_)),
      charSpacing_(state.text.charSpacing),
      style_(finder.styles.PDWordFinderFindStyle(
          {lengthOf({matrix_.c, matrix_.d}), colorOf(state), state.text.font->index})) {
    const FixedRect box = content::fontBox(*state.text.font);  // which comes with the widths
    toTop_ = deltaTransform(matrix_, {0, box.top});
    toBottom_ = deltaTransform(matrix_, {0, box.bottom});
}

Run RunMaker::PDWordFinderRunGeometry(const content::PDTextRunInfo& shown) const {
    const FixedPoint start = transform(ctm_, shown.text->start + shown.offset);
    const FixedPoint end = content::alongBaseline(content::withOrigin(matrix_, start), shown.width);
    const FixedQuad quad{start + toTop_, end + toTop_, start + toBottom_, end + toBottom_};
    const bool isLevel = start.v == end.v;
    const Fixed spread = wordSpacing(shown.string);
    const FixedPoint glyphsEnd =
        spread == 0 ? end
                    : content::alongBaseline(content::withOrigin(matrix_, start), saturatingSub(shown.width, spread));
    // Measured on one axis. The string must not be empty, because this length is divided by its
    // size: 30 over 5 codes gives an average of 6.
    const uint32_t length =
        magnitude(isLevel ? saturatingSub(glyphsEnd.h, start.h) : saturatingSub(glyphsEnd.v, start.v));
    // A level run takes the higher edge as its top, so its height is not negative even when
    // mirrored. Other runs keep the edges as they fall, and their height may be negative.
    return {.quad = quad,
            .em = {matrix_.a, matrix_.b},
            .endX = saturatingSub(quad.tr.h, std::min(charSpacing_, 0)),
            .top = isLevel ? std::max(quad.tl.v, quad.bl.v) : quad.tl.h,
            .baseline = isLevel ? std::min(quad.tl.v, quad.bl.v) : quad.bl.h,
            .averageWidth = saturate<Fixed>(length / uint32_t(shown.string.size())),
            .charSpacing = charSpacing_,
            .codeMap = &codeMap_,
            .first = 0,
            .end = shown.string.size(),
            .lastVisible = 0,
            .style = style_,
            .direction = directionOf(start, end),
            .slant = slantOf(matrix_),
            .endsLine = false};
}

// A line spread by word spacing has wide blanks but no wider glyphs, and the gaps between its words are the gaps of the
// glyphs' size: so the spacing has no part in a run's average width.
Fixed RunMaker::wordSpacing(Bytes codes) const {
    if (advances_.perSpace == 0) return 0;
    return saturate<Fixed>(int64_t(advances_.perSpace) * std::count(codes.begin(), codes.end(), uint8_t(' ')));
}

void RunMaker::append(const Run& shape, Bytes codes, Line& line) const {
    Run& run = line.runs.emplace_back(shape);
    // A run of nothing but blanks keeps its first character as lastVisible, so the index is valid
    // in any run.
    run.first = run.lastVisible = line.chars.size();
    run.end = run.first + codes.size();
    if (codeMap_.hasUnspelled) [[unlikely]]
        logUnspelled(font_, codeMap_, codes);

    const Fixed em = run.isVertical() ? run.em.v : run.em.h;
    // These carry the sign of the em, while a character's advance is a plain length that endOf
    // gives a sign. Running left with an em of -10, a width of 0.5 leads from 100 to 95, and a
    // spacing of 0.1 then to 94.
    const Fixed perCode = fixedMul(em, advances_.perCode), perSpace = fixedMul(em, advances_.perSpace);
    Fixed position = run.isVertical() ? run.quad.tl.v : run.quad.tl.h, ems = 0;
    for (const uint8_t code : codes) {
        if (!codeMap_[code].isBlank && !codeMap_[code].isLineFeed) run.lastVisible = line.chars.size();
        const Fixed advance = lengthOf({fixedMul(run.em.h, widths_[code]), fixedMul(run.em.v, widths_[code])});
        ems = saturatingAdd(ems, advances_.of(code));
        const RunChar& character = line.chars.emplace_back(RunChar{position, advance, ems, code, false, false});
        position = saturate<Fixed>(run.endOf(character) + perCode + (code == ' ' ? perSpace : 0));
    }
}

}  // namespace vern::text
