/*
 * Works out, for each of the 256 codes of a font, a glyph name and the matching host and PDFDoc
 * codes. The built-in records are constants made from glyph lists; a custom record is made on
 * first use, by laying a dictionary's /Differences over its base encoding, if it has one. A font
 * carries only an index: below kPDFirstCustomEncoding it picks a built-in record, and from there
 * up an entry of CustomEncodings, which findOrAdd must have made before recordFor is asked.
 * PDFontRec then keeps the record's address, so a record must stay where it was made.
 */
#include "fonts/encodings.h"

#include "fonts/font_table.h"
#include "objects/access.h"
#include "resources/glyph_index.h"

namespace vern::fonts {
namespace {

using namespace objects;
using namespace resources;

// kNoCode is stored as it stands in records that the C interface hands out, so it must equal the
// public constant.
static_assert(kNoCode == kPDNoCode);

constexpr GlyphIndex kHostCodes(kHostGlyphs);
constexpr GlyphIndex kPDFDocCodes(kPDFDocGlyphs);
constexpr GlyphIndex kExpertCodes(kExpertGlyphs);
constexpr GlyphIndex kSymbolCodes(kSymbolGlyphs);

struct CodeRange {
    uint16_t first, last;
};

constexpr bool isPlainAscii(uint16_t code) { return code == '\r' || (code >= ' ' && code <= '~'); }

// Names only the codes in `named`; `gap` stands where the list has no glyph for one of them.
constexpr PDEncodingRec textEncoding(const GlyphList& glyphs, std::initializer_list<CodeRange> named, const char* gap,
                                     const GlyphIndex& hostCodes = kHostCodes) {
    PDEncodingRec record{};
    for (uint16_t code = 0; code < 256; ++code) {
        // Plain characters stand for themselves unless a range below names them; other codes have
        // no counterpart until then.
        record.toHost[code] = record.toPDFDoc[code] = isPlainAscii(code) ? code : kNoCode;
    }
    for (const CodeRange& range : named) {
        // The counter is wider than a byte because it must reach 256 to end a range whose last
        // code is 255.
        for (uint16_t code = range.first; code <= range.last; ++code) {
            const char* name = glyphs[code] ? glyphs[code] : gap;
            // With a null `gap` the code keeps its null name and the values set above.
            if (!name) continue;
            record.glyphNames[code] = name;
            record.toHost[code] = hostCodes.codeOf(name);
            record.toPDFDoc[code] = kPDFDocCodes.codeOf(name);
        }
    }
    return record;
}

// The host codes of an expert font are those of its own built-in encoding.
constexpr PDEncodingRec macExpertEncoding() {
    constexpr CodeRange kNamed[] = {{35, 35},   {60, 60},   {62, 62},   {65, 69},   {71, 79},   {82, 84},
                                    {95, 95},   {129, 130}, {135, 159}, {161, 170}, {172, 172}, {174, 176},
                                    {178, 180}, {182, 185}, {187, 197}, {200, 255}};
    PDEncodingRec record{};
    // Both tables start with each code as itself. The loop below replaces toHost at the named
    // codes and leaves toPDFDoc alone.
    for (uint16_t code = 0; code < 256; ++code) record.toHost[code] = record.toPDFDoc[code] = code;
    for (const CodeRange& range : kNamed) {
        for (uint16_t code = range.first; code <= range.last; ++code) {
            record.glyphNames[code] = kMacExpertGlyphs[code] ? kMacExpertGlyphs[code] : kNotdef;
            record.toHost[code] = kExpertCodes.codeOf(record.glyphNames[code]);
        }
    }
    return record;
}

// Both are plain ASCII, yet every text record names them because the encodings disagree here:
// StandardEncoding has curly quotes where WinAnsiEncoding has the straight quote and the grave
// accent.
constexpr CodeRange kQuote{'\'', '\''}, kBackquote{'`', '`'};
constexpr GlyphList kWinAnsiWithAccents = overlaid(kWinAnsiGlyphs, {{1, {"dotlessi", "caron"}}});

constexpr PDEncodingRec kMacRoman = textEncoding(kMacRomanGlyphs, {kQuote, kBackquote, {128, 255}}, kNotdef);
constexpr PDEncodingRec kMacExpert = macExpertEncoding();
// The range from 1 to 2 takes up the two accents laid over the list above.
constexpr PDEncodingRec kWinAnsi = textEncoding(kWinAnsiWithAccents, {{1, 2}, kQuote, kBackquote, {127, 255}}, nullptr);
constexpr PDEncodingRec kStandard = textEncoding(kStandardGlyphs, {kQuote, kBackquote, {127, 255}}, kNotdef);
// Host codes are looked up in the PDFDoc list too, so toHost and toPDFDoc come out the same.
constexpr PDEncodingRec kPDFDoc =
    textEncoding(kPDFDocGlyphs, {{24, 31}, kQuote, kBackquote, {128, 255}}, nullptr, kPDFDocCodes);

// A /BaseEncoding name decides alone, even an unknown one, which gives kPDNoEncoding for a Latin
// font too. The fallback to StandardEncoding serves only where the entry is not a name.
int16_t baseEncodingOf(OvoObj dictionary, bool isLatin) {
    const OvoObj base = OvoDictGet(dictionary, "BaseEncoding"_atom);
    if (isName(base)) return PDEncodingIndexFromName(OvoNameValue(base));
    return isLatin ? kPDStandardEncoding : kPDNoEncoding;
}

// Calls `visit(code, name)` for each glyph that a /Differences array names. The walk ends quietly at anything out of
// place.
template <class Visit>
void forEachDifference(OvoObj differences, Visit&& visit) {
    int32_t code = 0;
    bool followsNumber = false;
    for (const OvoObj element : elements(differences)) {
        // A number sets the code of the name after it, and further names count up from there: [65
        // /A /B 200 /bullet] visits 65, 66 and 200. A second number in a row is not taken here and
        // ends the walk below.
        if (isInteger(element) && !followsNumber) {
            code = OvoIntegerValue(element);
            followsNumber = true;
            continue;
        }
        if (!std::exchange(followsNumber, false)) ++code;
        // Codes visited before this point keep their changes. The test also stops names that count
        // up past 255.
        if (code < 0 || code > 255 || !isName(element)) return;
        visit(uint8_t(code), atomText(OvoNameValue(element)));
    }
}

// Only a text font's glyph names say what characters they are.
void PDEncodingApplyDifferences(OvoObj differences, bool isLatin, PDEncodingRec& record) {
    forEachDifference(differences, [&](uint8_t code, std::string_view name) {
        // The record keeps this pointer, not a copy, so it relies on the atom's text staying in
        // place and ending in a zero.
        record.glyphNames[code] = name.data();
        record.toHost[code] = isLatin ? kHostCodes.codeOf(name) : kNoCode;
        record.toPDFDoc[code] = isLatin ? kPDFDocCodes.codeOf(name) : kNoCode;
    });
}

// One bit for each filler: nine of them give (1 << 9) - 1 = 0x1FF.
constexpr uint16_t kAllFillers = uint16_t((1U << std::size(kWinAnsiFillers)) - 1);

Owned<PDEncodingRec> PDFontBuildEncodingRec(OvoObj dictionary, bool isLatin, bool isSymbol) {
    auto record = make<PDEncodingRec>();
    if (const int16_t base = baseEncodingOf(dictionary, isLatin); base != kPDNoEncoding) {
        *record = builtInEncoding(base);
    } else {
        for (uint16_t code = 0; code < 256; ++code) record->toHost[code] = code;
    }
    // Differences come after the base, so that their names and codes replace the base's.
    PDEncodingApplyDifferences(OvoDictGet(dictionary, "Differences"_atom), isLatin, *record);

    if (isSymbol) {
        for (uint16_t code = 0; code < 256; ++code) {
            // Needs the final names, so it runs last, and it replaces every host code set above: a
            // named code gets its place in the Symbol list, an unnamed one stays itself.
            record->toHost[code] = record->glyphNames[code] ? kSymbolCodes.codeOf(record->glyphNames[code]) : code;
        }
    }
    return record;
}

}  // namespace

const PDEncodingRec& builtInEncoding(int16_t index) {
    // The index picks the place directly, so the order must be that of the kPD...Encoding
    // constants. kPDNoEncoding has no record, and callers test for it first.
    static constexpr const PDEncodingRec* kRecords[] = {&kMacRoman, &kMacExpert, &kWinAnsi, &kStandard, &kPDFDoc};
    return *kRecords[index];
}

int16_t PDEncodingIndexFromName(KSAtom name) {
    switch (name) {
    case "MacRomanEncoding"_atom: return kPDMacRomanEncoding;
    case "MacExpertEncoding"_atom: return kPDMacExpertEncoding;
    case "WinAnsiEncoding"_atom: return kPDWinAnsiEncoding;
    default: return kPDNoEncoding;
    }
}

// Only a dictionary with a /Differences array gets an entry; one without it comes down to its base
// encoding's index. An indirect dictionary is found again by its identity, while a direct one gets
// a new entry at each call.
int16_t CustomEncodings::findOrAdd(OvoObj encoding, bool isLatin) {
    if (const auto known = indirectIndexes_.find(identityOf(encoding)); known != indirectIndexes_.end()) {
        return known->second;
    }
    if (isName(encoding)) return PDEncodingIndexFromName(OvoNameValue(encoding));
    if (!isDict(encoding)) return kPDNoEncoding;

    const int16_t base = baseEncodingOf(encoding, isLatin);
    const OvoObj differences = OvoDictGet(encoding, "Differences"_atom);
    if (!isArray(differences)) return base;
    if (base == kPDNoEncoding && OvoArrayLength(differences) == 0) return kPDNoEncoding;

    require(entries_.size() < kMaxListLength, GeneralError::LimitExceeded);
    // Taken before the entry is added, so the first one gets kPDFirstCustomEncoding itself.
    // Entries are never removed, which keeps the indexes valid.
    const auto index = int16_t(kPDFirstCustomEncoding + entries_.size());
    entries_.push_back({encoding});
    if (isIndirect(encoding)) indirectIndexes_.emplace(identityOf(encoding), index);
    return index;
}

// Compares the finished record with its base by the text of the names, since equal names may lie
// at different addresses. On WinAnsiEncoding, [65 /A] changes nothing: the base leaves 65 unnamed,
// which glyphAt reads as the usual A. Without a base, any nonempty name counts as a change.
bool PDEncodingChangesGlyphs(PDFontRec& font) {
    const PDEncodingRec* encoding = font.encoding();
    if (!encoding || font.encodingIndex < kPDFirstCustomEncoding) return false;
    const int16_t base = baseEncodingOf(OvoDictGet(font.dictionary, "Encoding"_atom), font.charSet == CharSet::Latin);
    const char* const* baseNames = base == kPDNoEncoding ? nullptr : builtInEncoding(base).glyphNames;
    // A record built on a base names the plain characters only where they differ from their usual glyphs.
    const auto glyphAt = [&](const char* const* names, size_t code) -> std::string_view {
        if (names && names[code]) return names[code];
        // The last test keeps a null pointer out of the string_view, for a plain code such as the
        // carriage return may have no standard glyph.
        const bool isUsual = baseNames && isPlainAscii(uint16_t(code)) && kStandardGlyphs[code];
        return isUsual ? kStandardGlyphs[code] : "";
    };
    for (size_t code = 0; code < 256; ++code) {
        if (glyphAt(encoding->glyphNames, code) != glyphAt(baseNames, code)) return true;
    }
    return false;
}

namespace {

// Whether the font's encoding is a text encoding, or is built on one.
bool isOnTextEncoding(PDFontRec& font) {
    const auto isText = [](int16_t index) {
        return index == kPDMacRomanEncoding || index == kPDWinAnsiEncoding || index == kPDStandardEncoding;
    };
    if (font.encodingIndex < kPDFirstCustomEncoding) return isText(font.encodingIndex);
    return isText(baseEncodingOf(OvoDictGet(font.dictionary, "Encoding"_atom), font.charSet == CharSet::Latin));
}

}  // namespace

const char* PDFontGlyphNameAt(PDFontRec& font, uint8_t code) {
    const PDEncodingRec* encoding = font.encoding();
    if (!encoding) return nullptr;
    // The record goes first, so that a difference, or a quote that the encoding names itself, wins
    // over the usual glyph.
    if (encoding->glyphNames[code]) return encoding->glyphNames[code];
    const bool isPlain = code >= ' ' && code <= '~';
    return isPlain && isOnTextEncoding(font) ? kStandardGlyphs[code] : nullptr;
}

const PDEncodingRec& CustomEncodings::recordFor(const PDFontRec& font) {
    const size_t position = font.encodingIndex - kPDFirstCustomEncoding;
    const bool isLatin = font.charSet == CharSet::Latin;
    const bool isSymbol = font.name == "Symbol"_atom;
    if (!entries_[position].records[isLatin][isSymbol]) {
        // Stored only once it is complete: if building raises, the place stays empty and the next
        // use tries again. The record is owned through a pointer, so its address holds while
        // entries_ grows.
        Owned<PDEncodingRec> record = PDFontBuildEncodingRec(entries_[position].dictionary, isLatin, isSymbol);
        entries_[position].records[isLatin][isSymbol] = std::move(record);
    }
    return *entries_[position].records[isLatin][isSymbol];
}

}  // namespace vern::fonts

using namespace vern;
using namespace vern::fonts;

void PDFontRec::loadEncoding() {
    // encoding() has ruled out kPDNoEncoding by now, so a low index is that of a built-in record.
    encoding_ = encodingIndex < kPDFirstCustomEncoding ? &builtInEncoding(encodingIndex)
                                                       : &fontTable(doc).encodings.recordFor(*this);
}

// A filler that a /Differences array names, even as a bullet, is the writer's own glyph. A Type 3 font draws no
// glyph that its procedures lack, and a composite font's bytes are not its codes: a warning tells of its text whole.
void PDFontRec::loadFillers() {
    uint16_t fillers = 0;
    // FontTable::classify gives composite fonts the WinAnsiEncoding index, so the index alone
    // would let them through.
    const bool mayShowFillers = !isType3() && subtype != "Type0"_atom;
    if (mayShowFillers && encodingIndex == kPDWinAnsiEncoding) {
        fillers = kAllFillers;
    } else if (mayShowFillers && encodingIndex >= kPDFirstCustomEncoding) {
        const OvoObj dictionary = OvoDictGet(this->dictionary, "Encoding"_atom);
        if (baseEncodingOf(dictionary, charSet == CharSet::Latin) == kPDWinAnsiEncoding) {
            fillers = kAllFillers;
            // Naming 128 clears bit 1 and turns 0x1FF into 0x1FD. A code that is no filler has the
            // bit value 0 and clears nothing.
            forEachDifference(OvoDictGet(dictionary, "Differences"_atom),
                              [&](uint8_t code, std::string_view) { fillers &= uint16_t(~fillerBit(code)); });
        }
    }
    // Both members are set last, so a raise above leaves the mask unknown and it is worked out
    // anew.
    fillers_ = fillers;
    fillersAreKnown_ = true;
}

int16_t PDFontGetEncodingIndex(PDFont font) {
    return entry([&] { return required(font).encodingIndex; });
}

// Null for a font without an encoding. Within the array, a text encoding leaves most plain
// characters null; PDFontGlyphNameAt fills those in.
const char* const* PDFontAcquireEncodingArray(PDFont font) {
    return entry([&] {
        const PDEncodingRec* encoding = checked(font).encoding();
        return encoding ? encoding->glyphNames : nullptr;
    });
}

const PDEncodingRec* PDFontAcquireXlateTable(PDFont font) {
    return entry([&] { return required(font).encoding(); });
}

// Records last as long as their documents, so there is nothing to count.
void PDFontEncodingArrayRelease(const char* const*) {}
void PDFontXlateTableRelease(const PDEncodingRec*) {}

// Null means that there is no other name to use: `name` was null, or plainGlyphName gave it back
// unchanged.
const char* VernGlyphNameOfNumberedName(const char* name) {
    return entry([&]() -> const char* {
        if (!name) return nullptr;
        const std::string_view numbered(name), listed = plainGlyphName(numbered);
        return listed == numbered ? nullptr : listed.data();
    });
}

// Letters and digits are null here, as the record names only the codes outside plain ASCII and the
// two quotes.
const char* const* PDGetPDFDocEncoding() { return builtInEncoding(kPDDocEncoding).glyphNames; }
