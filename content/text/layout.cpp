#include "content/text/layout.h"

#include <algorithm>

#include "content/machine.h"
#include "content/operators/paths.h"
#include "content/text/type3.h"

namespace vern::content {
namespace {

using fonts::FontFlag;

constexpr size_t kMaxArrayCodes = 65534;

// An element along its baseline, in ems.
struct Extent {
    Fixed lead = 0;   // from the text position to the element's start
    Fixed end = 0;    // from its start to where the next begins
    Fixed least = 0;  // how far it turns back behind its start
    Fixed width = 0;
};

// Turns tabs and zeros into spaces, and answers the length without the line ends that trail.
size_t blankCodes(const PDFontRec& font, MutableBytes codes) {
    const bool tabs = font.has(FontFlag::TabIsBlank), zeros = font.has(FontFlag::NulIsBlank);
    if (tabs || zeros) {
        for (uint8_t& code : codes) {
            if (code <= '\t' && ((code == '\t' && tabs) || (code == 0 && zeros))) [[unlikely]]
                code = ' ';
        }
    }
    const auto endsLine = [&](uint8_t code) {
        return (code == '\r' && font.has(FontFlag::ReturnIsBlank)) ||
               (code == '\n' && font.has(FontFlag::LineFeedIsBlank));
    };
    size_t length = codes.size();
    while (length > 0 && endsLine(codes[length - 1])) --length;
    return length;
}

// A space that trails is drawn like any other code: where the font has no glyph for it, the program may still draw
// one, as a TrueType program draws its glyph 0.
Extent measureString(const PDFontRec& font, const Advances& advances, Element element) {
    const MutableBytes codes = element.string();
    const size_t length = blankCodes(font, codes);
    const Fixed width = advances.of(codes.first(length));
    element.text().drawnLength = uint16_t(length);
    return {.end = width, .least = std::min(width, 0), .width = width};
}

// How far the strings of an array reach, with the moves between them.
Extent measureArray(PDFontRec& font, const Advances& advances, Element element) {
    Extent extent;
    Fixed most = 0;
    size_t count = 0;
    for (const ArrayItem item : element.items()) {
        if (item.isNumber()) {
            Fixed& moved = count == 0 ? extent.lead : extent.end;
            moved = saturatingAdd(moved, adjustmentOf(item));
        } else {
            const MutableBytes codes = element.string(item);
            for (size_t at = blankCodes(font, codes); at < codes.size(); ++at) codes[at] = ' ';
            const Fixed width = advances.of(codes);
            extent.end = saturatingAdd(extent.end, width);
            // A string that is spaced backwards still has its last glyph's own width.
            if (width < 0) most = saturatingAdd(most, font.widths().byCode[codes.back()]);
            count += codes.size();
        }
        most = std::max(most, extent.end);
        extent.least = std::min(extent.least, extent.end);
    }
    require(count <= kMaxArrayCodes, GeneralError::LimitExceeded);
    extent.width = saturatingSub(most, extent.least);
    return extent;
}

// A Type 3 font that states no box gets one from the glyphs that it has shown.
void learnFontBox(Machine& machine, PDFontRec& font, Element element) {
    Type3Glyphs glyphs(font);
    element.forEachString([&](Bytes codes) { glyphs.load(machine, codes); });
}

FixedRect elementBox(const PDGState& state, const FixedMatrix& matrix, const Extent& extent) {
    const TextState& text = state.text;
    const Fixed spacing = saturatingAdd(text.charSpacing, text.wordSpacing);
    const Fixed overhang = spacing == 0 ? 0 : std::max(saturatingSub(0, fixedDiv(spacing, text.size)), 0);

    FixedRect box = reachBox(*text.font);
    box.left = saturatingAdd(box.left, extent.least);
    box.right = saturate<Fixed>(int64_t(box.right) + overhang + std::max(extent.width, 0));
    box = saturatedBox(matrix, box);
    if (!text.strokes()) return box;

    // The line width is in user space, as the box still is.
    const Fixed margin = fixedMul(state.lineWidth / 2, kSquareRootOfTwo);
    return grown(box, margin, margin);
}

}  // namespace

FixedRect saturatedBox(const FixedMatrix& m, const FixedRect& rect) {
    const auto range = [&](int64_t perX, int64_t perY, int64_t offset) {
        const int64_t x0 = perX * rect.left >> kFixedShift, x1 = perX * rect.right >> kFixedShift;
        const int64_t y0 = perY * rect.bottom >> kFixedShift, y1 = perY * rect.top >> kFixedShift;
        return std::pair(saturate<Fixed>(offset + std::min(x0, x1) + std::min(y0, y1)),
                         saturate<Fixed>(offset + std::max(x0, x1) + std::max(y0, y1)));
    };
    const auto [left, right] = range(m.a, m.c, m.h);
    const auto [bottom, top] = range(m.b, m.d, m.v);
    return {left, top, right, bottom};
}

size_t PDTextArrayCharCount(Element array) {
    size_t count = 0;
    for (const ArrayItem item : array.items()) count += size_t(std::max(item.length, 0));
    return count;
}

FixedRect PDTextElemGeometry(Machine& machine, Element element) {
    TextState& text = machine.text();
    PDFontRec& font = *text.font;
    const Advances advances(text);
    const Extent extent =
        element.op() == Op::ShowArray ? measureArray(font, advances, element) : measureString(font, advances, element);
    if (font.isType3() && lacksBox(font)) [[unlikely]]
        learnFontBox(machine, font, element);

    const FixedMatrix line = PDTextGetRenderMatrix(text, text.position);
    PDTextRec& record = element.text();
    record.width = extent.width;
    record.start = alongBaseline(line, extent.lead) + deltaTransform(text.matrix, {0, text.rise});
    text.position = alongBaseline(line, saturatingAdd(extent.lead, extent.end));
    return elementBox(machine.state(), withOrigin(line, record.start), extent);
}

}  // namespace vern::content
