/*
 * Works out the advance of each of a font's 256 codes, in fixed-point ems. The document's Widths
 * array comes first, then the base-14 metrics for the font's name, then the font program.
 * PDFontRec::loadWidths runs this search, puts Helvetica's widths in place when it fails, and
 * records whether the result is final. The exported functions read what it stored.
 */
#include <algorithm>

#include "fonts/reading.h"
#include "fonts/server/program_widths.h"
#include "resources/base14.h"

namespace vern::fonts {
namespace {

using namespace objects;
using resources::Base14Font;

// From a width in glyph space to one in ems.
class WidthScale {
public:
    explicit WidthScale(const PDFontRec& font) {
        if (!font.isType3()) return;
        const auto m = getFontMatrix(font.dictionary);
        require(m.has_value(), PageError::BadFontMatrix);
        // A matrix that flips, turns, slants or shifts is kept whole, and the horizontal part of
        // the transformed width is used. Otherwise one divisor will do: a scale of 1/1024 gives
        // 1024 units, so a width of 512 becomes 0.5 em.
        if (m->a <= 0 || m->d <= 0 || (m->b | m->c | m->h | m->v) != 0) {
            matrix_ = m;
        } else if (m->a != toEms(1) && m->a != toEms(1) + 1) {  // The usual 0.001 lies halfway between these two.
            unitsPerEm_ = fixedDiv(kFixedOne, m->a);
        }
    }

    Fixed operator()(Fixed width) const {
        return matrix_ ? transform(*matrix_, {width, 0}).h : fixedDiv(width, unitsPerEm_);
    }

private:
    Fixed unitsPerEm_ = intToFixed(kUnitsPerEm);
    std::optional<FixedMatrix> matrix_;
};

int32_t integerOrZero(OvoObj dictionary, KSAtom key) {
    const OvoObj value = OvoDictGet(dictionary, key);
    return isInteger(value) ? OvoIntegerValue(value) : 0;
}

bool readWidthsArray(const PDFontRec& font, OvoObj array, FontWidths& widths) {
    const int32_t first = integerOrZero(font.dictionary, "FirstChar"_atom);
    const int32_t last = integerOrZero(font.dictionary, "LastChar"_atom);
    // These limits keep the read below within the 256 entries. With both keys absent the range is
    // code 0 alone.
    if (!isArray(array) || first < 0 || first > last || last > 255) return false;

    if (const OvoObj descriptor = font.descriptor(); !isNull(descriptor)) {
        widths.missingWidth = saturate<int16_t>(getInteger(descriptor, "MissingWidth"_atom, 0));
    }
    const WidthScale scale(font);
    // Filled before scaling, so that the loop below converts the missing width along with the
    // others. With FirstChar 32 and LastChar 126, 95 entries are read over it and the other codes
    // keep it. The missingWidth field itself stays unscaled.
    widths.byCode.fill(intToFixed(widths.missingWidth));
    OvoArrayToFixedVec(array, &widths.byCode[first], last - first + 1);
    for (Fixed& width : widths.byCode) width = scale(width);
    widths.firstCode = uint8_t(first);
    widths.lastCode = uint8_t(last);
    return true;
}

// Gives the font the box of the base-14 font as well.
bool PDBase14FillWidths(PDFontRec& font, std::string_view name, FontWidths& widths) {
    const Base14Font* standard = resources::findBase14Font(name);
    if (!standard) return false;
    // In a fixed-pitch font the glyph's name makes no difference to its width, so the encoding is
    // not consulted.
    const PDEncodingRec* encoding = standard->flags & kPDFontFixedPitch ? nullptr : font.encoding();
    for (size_t code = 0; code < widths.byCode.size(); ++code) {
        const char* glyph = encoding ? encoding->glyphNames[code] : nullptr;
        widths.byCode[code] =
            toEms(glyph ? standard->widthOf(glyph).value_or(standard->missingWidth) : standard->widthByCode[code]);
    }
    widths.firstCode = standard->firstCode;
    widths.lastCode = 255;
    widths.missingWidth = standard->missingWidth;
    font.box = toEms(standard->left, standard->top, standard->right, standard->bottom);
    return true;
}

// A document need not give the widths of a font that it does not embed. Another font's would make the glyphs of this
// one overlap, or leave gaps between them, so the program that draws the font is asked before Helvetica stands in.
bool readWidths(PDFontRec& font, FontWidths& widths) {
    const OvoObj array = isNull(font.dictionary) ? kNull : OvoDictGet(font.dictionary, "Widths"_atom);
    // An array that is present but unusable ends the search here, and loadWidths turns to
    // Helvetica.
    if (!isNull(array)) return readWidthsArray(font, array, widths);
    return PDBase14FillWidths(font, font.nameText(), widths) || programWidths(font, widths);
}

}  // namespace

std::array<uint16_t, 256> roundedWidths(PDFontRec& font) {
    const FontWidths& widths = font.widths();
    std::array<uint16_t, 256> rounded{};
    // Codes outside the range stay 0, though byCode may hold a missing width for them. The counter
    // is wider than a byte, since lastCode can be 255.
    for (size_t code = widths.firstCode; code <= widths.lastCode; ++code) {
        rounded[code] = uint16_t(fixedRound(fixedMul(widths.byCode[code], intToFixed(kUnitsPerEm))));
    }
    return rounded;
}

}  // namespace vern::fonts

using namespace vern;
using namespace vern::fonts;

void PDFontRec::loadWidths() {
    const Error failure{caught([&] { widthsAreFinal_ = readWidths(*this, widths_); })};
    if (widthsAreFinal_) return;

    // The failed attempt may have left some widths behind. Half an em remains for each code if
    // Helvetica's cannot be filled in either.
    widths_ = {};
    widths_.byCode.fill(kFixedHalf);
    const Error secondFailure{caught([&] { PDBase14FillWidths(*this, "Helvetica", widths_); })};
    widthsAreFinal_ = !isTransient(failure) && !isTransient(secondFailure);
    // A composite font's widths are its descendant's, which always has some (DW stands for those that W leaves out).
    if (failure.code == 0) {
        if (isNull(descendant())) warnOnce(*this, DocError::BadFontWidths);
    } else if (!failure.isOutOfMemory()) {
        // Running out of memory says nothing about the document, so it is not added to its errors.
        doc->errors.add(failure.code);
    }
}

bool PDFontRec::hasSameWidthsAs(PDFontRec& other) {
    // The flags are read last, since loading the widths sets them. Two fonts that both hold
    // provisional widths do not count as the same.
    return widths() == other.widths() && widthsAreFinal_ && other.widthsAreFinal_;
}

void PDFontGetWidths(PDFont font, uint16_t widths[256]) {
    entry([&] {
        requireArgument(widths != nullptr);
        // Computed in full before the copy, so that an error leaves the caller's array as it was.
        const auto rounded = roundedWidths(checked(font));
        std::copy(rounded.begin(), rounded.end(), widths);
    });
}

void VernFontGetAdvances(PDFont font, Fixed advances[256]) {
    entry([&] {
        requireArgument(advances != nullptr);
        const auto& byCode = checked(font).widths().byCode;
        std::copy(byCode.begin(), byCode.end(), advances);
    });
}

int16_t PDFontGetMissingWidth(PDFont font) {
    return entry([&] { return required(font).widths().missingWidth; });
}
