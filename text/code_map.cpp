#include "text/code_map.h"

#include <algorithm>
#include <charconv>
#include <initializer_list>
#include <span>

#include "document/document.h"
#include "fonts/font.h"
#include "objects/access.h"
#include "resources/char_types.h"
#include "resources/glyph_index.h"
#include "resources/numbered_glyphs.h"

namespace vern::text {
namespace {

using fonts::FontFlag;
using resources::GlyphIndex;
using resources::GlyphList;
using resources::kNoCode;

constexpr size_t kMaxMaps = 256;
constexpr int kMaxNamedSpaces = 9;  // in one font

constexpr std::string_view kLigatures[] = {"fi", "fl", "ff", "ffi", "ffl", "ch", "cl", "ct",
                                           "ll", "ss", "fs", "st",  "oe",  "ae", "OE", "AE"};

// A glyph whose name holds one of these passes for the glyph that is named before it: a variant, as the same letter,
// and an accent that the words' character set does not put on that letter, as the bare letter ("rcaron" as r).
constexpr std::string_view kVariants[] = {"superior", "inferior", "small", "oldstyle", "swash", "alt"};
constexpr std::string_view kAccents[] = {"grave",        "acute",     "circumflex", "tilde", "macron",
                                         "breve",        "dotaccent", "dieresis",   "ring",  "cedilla",
                                         "hungarumlaut", "ogonek",    "caron",      "slash"};

// Glyphs that may stand in for each other, the best first.
constexpr std::string_view kLookalikes[][5] = {
    {"quotesingle", "quoteright", "quoteleft"},
    {"quotedbl", "quotedblright", "quotedblleft"},
    {"tilde", "asciitilde"},
    {"dotlessi", "i"},
    {"hungarumlaut", "dieresis"},
    {"ring", "degree", "bullet", "period", "periodcentered"},
    {"dagger", "asterisk", "daggerdbl"},
};

// clang-format off
constexpr GlyphList kPunctuation = {
    "", "space", "exclam", "quotedbl", "numbersign", "dollar", "percent", "ampersand", "parenleft", "parenright", "plus",
    "comma", "period", "slash", "colon", "semicolon", "less", "equal", "greater", "question", "at", "bracketleft",
    "braceright", "bar", "bullet", "florin", "quotedblbase", "ellipsis", "perthousand", "quotedblleft", "emdash",
    "quotedblright", "endash", "trademark", "tilda", "exclamdown", "cent", "sterling", "currency", "yen", "brokenbar",
    "section", "copyright", "ordfeminine", "registered", "guillemotleft", "logicalnot", "degree", "plusminus",
    "twosuperior", "threesuperior", "paragraph", "periodcentered", "onesuperior", "ordmasculine", "onequarter",
    "guillemotright", "onehalf", "threequarters", "questiondown", "multiply", "hyphen", "divide", "tilde", "asciitilde",
    "circumflex", "asciicircum", "quoteleft", "underscore", "guilsinglleft", "quotesinglbase", "guilsinglright",
    "fraction", "asterisk", "backslash", "dagger", "braceleft", "bracketright", "daggerdbl"};
// clang-format on

constexpr GlyphIndex kPunctuationIndex(kPunctuation);
constexpr GlyphIndex kHostIndex(resources::kHostGlyphs);

bool PDWordFinderIsPunctGlyph(std::string_view name) { return kPunctuationIndex.codeOf(name) != kNoCode; }

// "Expert" and a final "Exp" count; "Expanded" does not.
bool isExpertFont(std::string_view name) {
    const size_t at = name.find("Exp");
    return at != name.npos && !name.substr(at).starts_with("Expa");
}

constexpr std::string_view kStandardSymbolFonts[] = {"Symbol", "SymbolMT", "ZapfDingbats"};

bool hasOwnProgram(const PDFontRec& font) {
    const OvoObj descriptor = font.descriptor();
    if (!objects::isDict(descriptor)) return false;
    return std::ranges::any_of(
        std::initializer_list<KSAtom>{"FontFile"_atom, "FontFile2"_atom, findAtom("FontFile3")},
        [&](KSAtom key) { return key != KSAtomNull && !objects::isNull(OvoDictGet(descriptor, key)); });
}

// The two standard fonts of symbols, however a document describes them, when it does not embed them: their codes
// mean no letters, yet nothing names their glyphs, so the word finder can only copy the codes. Office suites describe
// them, with a style after a comma when it is one, and give the system's TrueType font its name.
bool isStandardSymbolFont(const PDFontRec& font) {
    const std::string_view name = font.nameText().substr(0, font.nameText().find(','));
    return std::ranges::find(kStandardSymbolFonts, name) != std::end(kStandardSymbolFonts) && !hasOwnProgram(font);
}

struct Stem {
    std::string_view name;  // empty if the name has no suffix
    bool losesAccent = false;
};

// Where the first of these suffixes that follows something stands in the name, or npos.
size_t suffixAt(std::string_view name, std::span<const std::string_view> suffixes) {
    for (const std::string_view suffix : suffixes) {
        const size_t at = name.find(suffix);
        if (at != name.npos && at != 0) return at;
    }
    return name.npos;
}

// Variants are cut first, so that "Eacutesmall" is still an E with its accent.
Stem stemOf(std::string_view name) {
    if (const size_t at = suffixAt(name, kVariants); at != name.npos) return {name.substr(0, at)};
    if (const size_t at = suffixAt(name, kAccents); at != name.npos) return {name.substr(0, at), true};
    return {};
}

std::span<const std::string_view> lookalikesOf(std::string_view name) {
    for (const auto& names : kLookalikes) {
        const std::span<const std::string_view> named(names, std::ranges::find(names, std::string_view()));
        if (std::ranges::find(named, name) != named.end()) return named;
    }
    return {};
}

// Some producers name each glyph by its code, as "a65": the code is then meant as the character it is.
bool isNamedByCode(std::string_view name, uint8_t code) {
    const size_t digits = name.find_first_of("0123456789");
    if (digits == 0 || digits == name.npos) return false;
    unsigned number = 0;
    const auto [end, error] = std::from_chars(name.data() + digits, name.data() + name.size(), number);
    return error == std::errc() && end == name.data() + name.size() && number == code;
}

}  // namespace

std::string_view Glyph::ligature() const { return kLigatures[ligatureNumber - 1]; }

// An output encoding that the host has supplied.
struct CodeMaps::OwnEncoding {
    explicit OwnEncoding(const GlyphList& list) : names(list), index(names) {}

    const GlyphList names;
    const GlyphIndex index;
};

// Where the glyph names of a font come from.
struct CodeMaps::Naming {
    explicit Naming(PDFontRec& font)
        : glyphNames(glyphNamesOf(font)),
          isExpert(isExpertFont(font.nameText())),
          isLatin(!isExpert && font.charSet == fonts::CharSet::Latin),
          freeForLayout(glyphNames ? kLayoutCodes : font.flags & kLayoutCodes),
          copiesSymbols(copiesItsCodes(font) && isStandardSymbolFont(font)) {}

    uint64_t key() const {
        return uint64_t(reinterpret_cast<uintptr_t>(glyphNames)) << 6 | copiesSymbols << 5 | freeForLayout << 2 |
               isExpert << 1 | isLatin;
    }

    const char* nameOf(size_t code) const {
        if (glyphNames && glyphNames[code]) return glyphNames[code];
        if (isExpert) return resources::kExpertGlyphs[code];
        return isLatin ? resources::kStandardGlyphs[code] : nullptr;
    }

    // A code of layout that the font leaves without a glyph.
    bool isFree(uint8_t code, FontFlag flag) const {
        const char* name = nameOf(code);
        return (!name || std::string_view(name) == ".notdef") && (freeForLayout & uint16_t(flag));
    }

    // The font draws the glyphs of its program at its codes, yet the words copy the codes, or the Latin names that
    // a built-in encoding gives them: only a Differences array names the glyphs that it means.
    static bool copiesItsCodes(PDFontRec& font) { return font.encodingIndex < kPDFirstCustomEncoding; }

    // A font without an encoding of its own names its glyphs as its program does, when that can be read.
    static const char* const* glyphNamesOf(PDFontRec& font) {
        if (const PDEncodingRec* encoding = font.encoding()) return encoding->glyphNames;
        return font.programEncoding ? font.programEncoding->glyphNames.data() : nullptr;
    }

    // A font that names no glyphs may still have some at these codes, as its flags tell.
    static constexpr uint16_t kLayoutCodes =
        uint16_t(FontFlag::ReturnIsBlank) | uint16_t(FontFlag::LineFeedIsBlank) | uint16_t(FontFlag::SpaceIsBlank);

    const char* const* glyphNames;
    bool isExpert, isLatin;
    uint16_t freeForLayout;
    bool copiesSymbols;  // its codes, copied as they are, are symbols written as letters
};

CodeMaps::CodeMaps(const PDCharType* types, const char* const* glyphNames)
    : types_(types ? types : resources::kHostCharTypes.data()),
      glyphNames_(glyphNames ? glyphNames : resources::kHostGlyphs.data()) {
    if (!glyphNames) return;
    GlyphList list;
    std::copy_n(glyphNames, list.size(), list.begin());
    ownEncoding_ = make<OwnEncoding>(list);
}

CodeMaps::~CodeMaps() = default;

const CodeMap& CodeMaps::PDWordFinderGetFontInfo(PDFontRec& font) {
    if (font.index >= byFont_.size()) byFont_.resize(font.index + 1);
    const CodeMap*& map = byFont_[font.index];
    if (!map) {
        const Naming naming(font);
        auto found = byNaming_.find(naming.key());
        if (found == byNaming_.end()) found = byNaming_.emplace(naming.key(), mapOf(naming)).first;
        map = &found->second;
    }
    return *map;
}

void CodeMaps::trim() {
    if (byNaming_.size() <= kMaxMaps) return;
    byFont_.clear();
    byNaming_.clear();
}

CodeMap CodeMaps::mapOf(const Naming& naming) const {
    CodeMap map;
    int spaces = 0;
    for (size_t code = 0; code < map.glyphs.size(); ++code) {
        Glyph& glyph = map[code];
        if (const char* text = naming.nameOf(code)) {
            // A name that spells its character's number is read as that character's usual name.
            const std::string_view name = resources::plainGlyphName(text);
            glyph = PDWordFinderGlyphToCode(name, uint8_t(code));
            glyph.isPunctuation = PDWordFinderIsPunctGlyph(name);
            glyph.isBlank = name == "space" && code != 0 && !naming.isExpert && ++spaces <= kMaxNamedSpaces;
            glyph.isUnspelled |= glyph.output.is(kPDCharUnclassified) && !glyph.isLigature() &&
                                 name != resources::kNotdef && !meansItsCode(name, uint8_t(code));
            map.hasUnspelled |= glyph.isUnspelled;
        }
        if (glyph.output.is(kPDCharUnclassified)) glyph.output.code = uint8_t(code);
        if (naming.copiesSymbols && code > ' ') glyph.isUnspelled = map.hasUnspelled = true;
    }
    // These codes are layout only where the font has no glyph; a symbolic font often has one.
    map[' '].isBlank |= naming.isFree(' ', FontFlag::SpaceIsBlank);
    map['\r'].isBlank |= naming.isFree('\r', FontFlag::ReturnIsBlank);
    map['\n'].isLineFeed = naming.isFree('\n', FontFlag::LineFeedIsBlank);
    return map;
}

Glyph CodeMaps::PDWordFinderGlyphToCode(std::string_view name, uint8_t code) const {
    // A letter whose accent the character set lacks is written bare, and so is told as unspelled.
    bool lostAccent = false;
    const auto written = [&](uint16_t output) {
        return Glyph{.output = {types_[output], uint8_t(output)}, .isUnspelled = lostAccent};
    };
    for (;;) {
        if (const auto ligature = std::ranges::find(kLigatures, name); ligature != std::end(kLigatures)) {
            return {.ligatureNumber = uint8_t(ligature - kLigatures + 1)};
        }
        if (glyphNames_[code] && name == glyphNames_[code]) return written(code);
        if (const uint16_t output = outputCodeOf(name); output != kNoCode) return written(output);

        const Stem stem = stemOf(name);
        if (stem.name.empty()) break;
        name = stem.name;
        lostAccent |= stem.losesAccent;
    }
    for (const std::string_view lookalike : lookalikesOf(name)) {
        if (const uint16_t output = outputCodeOf(lookalike); output != kNoCode) return written(output);
    }
    return {};
}

// Whether a glyph that is not spelled is yet copied right, as its code. A variant, as "quotesingle.alt", counts as
// the glyph itself.
bool CodeMaps::meansItsCode(std::string_view name, uint8_t code) const {
    if (!glyphNames_[code]) return false;
    return isNamedByCode(name, code) || name.substr(0, name.find('.')) == glyphNames_[code];
}

uint16_t CodeMaps::outputCodeOf(std::string_view name) const {
    return (ownEncoding_ ? ownEncoding_->index : kHostIndex).codeOf(name);
}

void logUnspelled(PDFontRec& font, const CodeMap& map, Bytes codes) {
    if (font.has(FontFlag::LoggedUnspelled)) return;
    if (std::ranges::none_of(codes, [&](uint8_t code) { return map[code].isUnspelled; })) return;
    // When the log is full, a later page tells of it.
    const KSErrorCode code = codeOf(DocError::UnspelledGlyphs);
    font.set(FontFlag::LoggedUnspelled, font.doc->errors.addToList(code, font.nameText().data()));
}

}  // namespace vern::text
