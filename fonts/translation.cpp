/*
 * Rewrites strings and width tables from a font's own codes into host or PDFDoc codes by looking
 * each byte up in the 256-entry tables of the font's encoding. The exported functions check their
 * arguments inside entry() and then pass the work to the helpers above them. A string code without
 * a counterpart becomes a space, ends the call with false, or is replaced according to its glyph's
 * name, which can take two bytes. The two flags at the end are only stored here, except that
 * logUntranslatable reads the PDFDoc one to choose its table.
 */
#include "fonts/translation.h"

#include <algorithm>

#include <vern/support/strings.h>

#include "document/document.h"
#include "fonts/server_procs.h"
#include "resources/glyph_lists.h"
#include "resources/numbered_glyphs.h"
#include "support/arithmetic.h"

namespace vern::fonts {
namespace {

using CodeTable = uint16_t[256];

// The bullet's place in WinAnsi encoding. It is compared with the font's own code, not with the
// translated one.
constexpr uint8_t kHostBullet = 149;

// The marker is tested at full 16-bit width, before the cast cuts the entry down to a byte.
uint8_t codeOr(uint16_t code, uint8_t otherwise) { return code == kPDNoCode ? otherwise : uint8_t(code); }

// Writes one byte for each byte read, so `translated` needs room for codes.size() bytes. Each code
// is copied before its slot is written, so the output may be the input buffer itself.
void translate(const CodeTable& table, Bytes codes, uint8_t* translated) {
    for (const uint8_t code : codes) *translated++ = codeOr(table[code], ' ');
}

// A code without a name gives an empty view, so callers can compare names without testing for
// null.
std::string_view glyphName(const PDEncodingRec& encoding, uint8_t code) {
    return encoding.glyphNames[code] ? resources::plainGlyphName(encoding.glyphNames[code]) : "";
}

// For calls that cannot work without an encoding: here its absence is a bad argument, where
// PDFontXlateString and PDFontXlateOkay answer false.
const PDEncodingRec& requiredEncoding(PDFontRec& font) {
    requireArgument(font.encoding());
    return *font.encoding();
}

}  // namespace

bool translateExactly(const PDEncodingRec& encoding, Bytes codes, uint8_t* hostCodes) {
    for (const uint8_t code : codes) {
        // The codes before the missing one are already written by now: if the third of five has no
        // host code, the first two bytes of hostCodes have changed.
        if (encoding.toHost[code] == kPDNoCode) return false;
        *hostCodes++ = uint8_t(encoding.toHost[code]);
    }
    return true;
}

// A code yields one or two host codes, so hostCodes, and hostAdvances if given, need room for
// twice codes.size() entries. The output can run ahead of the input and must not overlap it. The
// encoding is used without a test, so the caller has to make sure there is one.
Expansion translateExpanding(PDFontRec& font, Bytes codes, const FixedPoint* advances, uint8_t* hostCodes,
                             FixedPoint* hostAdvances) {
    const PDEncodingRec& encoding = *font.encoding();
    // Looks the ASCII character up as a code of the font; where that has no host code, the ASCII
    // value stands for itself.
    const auto hostCodeOf = [&](uint8_t ascii) { return codeOr(encoding.toHost[ascii], ascii); };
    Expansion result;
    const auto put = [&](uint8_t hostCode, FixedPoint advance) {
        if (advances && hostAdvances) hostAdvances[result.count] = advance;
        hostCodes[result.count++] = hostCode;
    };

    for (size_t i = 0; i < codes.size(); ++i) {
        const FixedPoint advance = advances ? advances[i] : FixedPoint{};
        // A direct host code comes first, so a ligature that the host has is not split.
        if (const uint16_t hostCode = encoding.toHost[codes[i]]; hostCode != kPDNoCode) {
            put(uint8_t(hostCode), advance);
        } else if (const std::string_view name = glyphName(encoding, codes[i]); name == "fi" || name == "fl") {
            // Where the two letters do not fit, the second keeps its whole width and overlaps the first.
            const uint8_t first = hostCodeOf(name[0]), second = hostCodeOf(name[1]);
            const auto& widths = font.widths().byCode;
            // With an advance of 14 and letters 6 wide each, step is min(6, 14 - 6) = 6 and the
            // second letter gets 8. With an advance of 10, step is min(6, 4) = 4 and the second
            // gets 6. Either way the pair moves as far horizontally as the ligature did.
            const Fixed step = std::min(widths[first], saturatingSub(advance.h, widths[second]));
            put(first, {step, advance.v});
            put(second, {saturatingSub(advance.h, step), advance.v});
        } else if (name == "fraction") {
            put(hostCodeOf('/'), advance);
        } else {
            // Only this branch reports a loss; split ligatures and a fraction bar turned into a
            // slash count as translated.
            put(' ', advance);
            result.lostGlyphs = true;
        }
    }
    return result;
}

// Once the document has seen this class of error, later calls return before any table is searched.
void logUntranslatable(PDFontRec& font, Bytes codes) {
    if (font.doc->errors.hasSeen(document::ErrorClass::Untranslatable)) return;
    const PDEncodingRec* encoding = font.encoding();
    if (!encoding) return;
    const CodeTable& table = font.has(FontFlag::XlateToPDFDoc) ? encoding->toPDFDoc : encoding->toHost;
    // A missing entry alone is no loss: the code must also have a glyph name, and one other than
    // kNotdef.
    const auto lost = std::find_if(codes.begin(), codes.end(), [&](uint8_t code) {
        return table[code] == kPDNoCode && encoding->glyphNames[code] &&
               glyphName(*encoding, code) != resources::kNotdef;
    });
    if (lost == codes.end()) return;

    // sizeof " 255" counts the blank, the three digits of the highest code and the terminating
    // zero, which is all that the format adds to the name.
    char message[kFontNameSize + sizeof " 255"];
    KSsprintf(message, "%s %d", font.nameText().data(), *lost);
    font.doc->errors.addOnce(document::ErrorClass::Untranslatable, codeOf(DocError::Untranslatable), message);
}

}  // namespace vern::fonts

using namespace vern;
using namespace vern::fonts;

namespace {

// Codes may be missing only where there are none to read.
void requireCodes(const uint8_t* codes, const uint8_t* translated, uint32_t count) {
    requireArgument((codes && translated) || count == 0);
}

}  // namespace

// True means only that the font has an encoding, since codes without a host code have become
// spaces. On false, hostCodes is untouched.
KSBool PDFontXlateString(PDFont font, const uint8_t* codes, uint8_t* hostCodes, uint32_t count) {
    return entry([&] {
        requireCodes(codes, hostCodes, count);
        const PDEncodingRec* encoding = required(font).encoding();
        if (encoding) translate(encoding->toHost, {codes, count}, hostCodes);
        return encoding != nullptr;
    });
}

KSBool PDFontXlateOkay(PDFont font, const uint8_t* codes, uint8_t* hostCodes, uint32_t count) {
    return entry([&] {
        requireCodes(codes, hostCodes, count);
        return required(font).encoding() && translateExactly(*font->encoding(), {codes, count}, hostCodes);
    });
}

void PDFontXlateStringToPDFDocEnc(PDFont font, const uint8_t* codes, uint8_t* docCodes, uint32_t count) {
    entry([&] {
        requireCodes(codes, docCodes, count);
        translate(requiredEncoding(required(font)).toPDFDoc, {codes, count}, docCodes);
    });
}

void PDFontXlateWidths(PDFont font, const uint16_t widths[256], uint16_t hostWidths[256]) {
    entry([&] {
        requireArgument(widths && hostWidths);
        const PDEncodingRec* encoding = required(font).encoding();
        // Collecting in a zeroed table lets widths and hostWidths be the same array, and leaves 0
        // for host codes that nothing maps to. Where two codes share a host code, the higher one's
        // width stays.
        CodeWidths moved{};
        for (uint16_t code = 0; code < 256; ++code) {
            // Without an encoding each code stands for itself, so the widths are copied unchanged.
            const uint16_t hostCode = encoding ? encoding->toHost[code] : code;
            if (hostCode != kPDNoCode) moved[hostCode] = widths[code];
        }
        std::copy(moved.begin(), moved.end(), hostWidths);
    });
}

void PDFontXlateWidthsToPDFDocEnc(PDFont font, const uint16_t widths[256], uint16_t docWidths[256]) {
    entry([&] {
        requireArgument(widths && docWidths);
        const PDEncodingRec& encoding = requiredEncoding(required(font));
        CodeWidths moved{};
        bool metSpace = false;
        for (uint16_t code = 0; code < 256; ++code) {
            const uint16_t docCode = encoding.toPDFDoc[code];
            // Only the first code that maps to a space counts, even if its width is 0. If codes 32
            // and 160 both map there with widths 0 and 250, the result stays 0; for other
            // characters a 0 would let the later code fill in.
            if (docCode == kPDNoCode || (docCode == ' ' && std::exchange(metSpace, true))) continue;
            // The first code of a glyph gives its width, but the real bullet beats those that fill unused codes.
            const bool isRealBullet = font->encodingIndex == kPDWinAnsiEncoding && code == kHostBullet;
            if (moved[docCode] == 0 || isRealBullet) moved[docCode] = widths[code];
        }
        std::copy(moved.begin(), moved.end(), docWidths);
    });
}

KSBool PDFontBuildXlateForFontServer(PDFont font, const uint8_t* codes, uint8_t* hostCodes, const FixedPoint* advances,
                                     FixedPoint* hostAdvances, uint16_t count, uint16_t* hostCount,
                                     KSBool* untranslatable) {
    return entry([&] {
        requireCodes(codes, hostCodes, count);
        requireArgument(hostCount && untranslatable);
        *hostCount = 0;
        *untranslatable = false;
        // Both results are cleared before this test, so a font without an encoding leaves a count
        // of 0 and no report of loss.
        if (!required(font).encoding()) return false;
        const Expansion expansion = translateExpanding(*font, {codes, count}, advances, hostCodes, hostAdvances);
        // 65535 codes can grow to 131070 host codes, more than the 16-bit count can hold. The test
        // follows the expansion, so when it fails the buffers are already written while *hostCount
        // is still 0.
        require(expansion.count <= UINT16_MAX, GeneralError::LimitExceeded);
        *hostCount = uint16_t(expansion.count);
        *untranslatable = expansion.lostGlyphs;
        return true;
    });
}

void PDFontLogUnableToXlateError(PDFont font, const uint8_t* codes, uint16_t count) {
    entry([&] {
        requireArgument(codes || count == 0);
        logUntranslatable(required(font), {codes, count});
    });
}

void PDFontSetXlate(PDFont font, KSBool xlate) {
    entry([&] { required(font).set(FontFlag::XlateToHost, xlate); });
}
KSBool PDFontGetXlate(PDFont font) {
    return entry([&] { return required(font).has(FontFlag::XlateToHost); });
}

// Makes logUntranslatable look for gaps in toPDFDoc instead of toHost. The translating functions
// above do not consult this flag.
void PDFontSetUsePDFDocEncoding(PDFont font, KSBool use) {
    entry([&] { required(font).set(FontFlag::XlateToPDFDoc, use); });
}
KSBool PDFontGetUsePDFDocEncoding(PDFont font) {
    return entry([&] { return required(font).has(FontFlag::XlateToPDFDoc); });
}
