#include "fonts/font_table.h"

#include <algorithm>
#include <bitset>
#include <charconv>

#include "fonts/built_in_encoding.h"
#include "fonts/program.h"
#include "fonts/reading.h"
#include "fonts/server/binding.h"
#include "resources/base14.h"
#include "support/scope.h"

namespace vern::fonts {
namespace {

using namespace objects;

constexpr size_t kLongestName = 62;

constexpr KSAtom kSubtypes[] = {"Type0"_atom,    "Type1"_atom,        "MMType1"_atom,     "Type3"_atom,
                                "TrueType"_atom, "CIDFontType0"_atom, "CIDFontType2"_atom};

KSAtom requiredName(OvoObj dictionary, KSAtom key) {
    const OvoObj name = OvoDictGet(dictionary, key);
    require(isName(name), DocError::BadFont);
    return OvoNameValue(name);
}

// Files may leave a Type 3 font's /Name out, and nothing looks it up by that name: one made from the font's object
// number, or from its place in the table for a direct dictionary, serves as well.
String type3NameOf(OvoObj dictionary, size_t index) {
    if (const OvoObj stated = OvoDictGet(dictionary, "Name"_atom); isName(stated))
        return String(atomText(OvoNameValue(stated)));
    const bool isIndirect = OvoObjIsIndirect(dictionary);
    const uint32_t number = isIndirect ? uint32_t(OvoObjGetID(dictionary)) : uint32_t(index);
    char digits[16];
    String name(isIndirect ? "Type3Obj" : "Type3Font");
    return name.append(digits, std::to_chars(digits, std::end(digits), number).ptr);
}

CharSet charSetOf(const PDFontRec& font) {
    const OvoObj descriptor = font.descriptor();
    if (isNull(descriptor)) {
        const bool isSymbolic = font.name == "Symbol"_atom || font.nameText() == "ZapfDingbats" ||
                                OvoDictKnown(font.dictionary, "CharProcs"_atom);
        return isSymbolic ? CharSet::Symbolic : CharSet::Latin;
    }
    const int32_t flags = getInteger(descriptor, "Flags"_atom, 0);
    if (flags & kPDFontNonsymbolic) return CharSet::Latin;
    if (!(flags & kPDFontSymbolic)) warnOnce(font, DocError::BadFontFlags);
    return CharSet::Symbolic;
}

using CodeSet = std::bitset<256>;

CodeSet namedCodes(const char* const* glyphNames) {
    CodeSet named;
    for (size_t code = 0; code < named.size(); ++code) named[code] = glyphNames[code] != nullptr;
    return named;
}

// Without an encoding of its own, a font shows its program's codes. Only an embedded program can be asked which of
// them it fills; a symbolic one may well put glyphs at the codes of line ends and spaces.
std::optional<CodeSet> readProgramCodes(PDFontRec& font, ProgramClearText& program) {
    if (font.encodingIndex != kPDNoEncoding) return std::nullopt;
    std::optional<CodeSet> filled;
    const Error failure{caught([&] {
        if (font.subtype == "TrueType"_atom) {
            filled = PDFontReadTrueTypeCodes(font);
        } else if ((font.programEncoding = PDFontReadBuiltInEncoding(program))) {
            filled = namedCodes(font.programEncoding->glyphNames.data());
        }
    })};
    if (isTransient(failure)) raise(failure.code);
    return filled;
}

// A code is free for layout only where the font has no glyph.
void markBlankCodes(PDFontRec& font, ProgramClearText& program) {
    const bool isLatin = font.charSet == CharSet::Latin;
    const bool isCustom = font.encodingIndex >= kPDFirstCustomEncoding;
    if (font.isType3() || (isCustom && !isLatin)) return;

    std::optional<CodeSet> filled;
    if (isCustom) {
        const Error failure{caught([&] {
            if (const PDEncodingRec* custom = font.encoding()) filled = namedCodes(custom->glyphNames);
        })};
        if (isTransient(failure)) raise(failure.code);
    } else {
        filled = readProgramCodes(font, program);
    }
    const auto isFree = [&](uint8_t code) { return !filled || !(*filled)[code]; };
    font.set(FontFlag::ReturnIsBlank, isFree('\r'));
    font.set(FontFlag::LineFeedIsBlank, isFree('\n'));
    font.set(FontFlag::SpaceIsBlank, isFree(' '));
    // These two are shown as spaces.
    font.set(FontFlag::TabIsBlank, isLatin && isFree(' ') && isFree('\t'));
    font.set(FontFlag::NulIsBlank, isLatin && isFree(' ') && isFree('\0'));
}

void setType3Box(PDFontRec& font) {
    const auto box = getFontBBox(font.dictionary);
    const auto matrix = getFontMatrix(font.dictionary);
    if (!box || !matrix) return;
    if (*box == FixedRect{}) {
        font.set(FontFlag::EmptyType3BBox);
        return;
    }
    const FixedPoint p = transform(*matrix, {box->left, box->bottom}), q = transform(*matrix, {box->right, box->top});
    font.box = upright({p.h, p.v, q.h, q.v});
}

std::optional<FixedRect> statedBox(const PDFontRec& font) {
    if (const OvoObj descriptor = font.descriptor(); !isNull(descriptor)) {
        const auto box = getFontBBox(descriptor);
        if (!box) return std::nullopt;
        return toEms(fixedRound(box->left), fixedRound(box->top), fixedRound(box->right), fixedRound(box->bottom));
    }
    const resources::Base14Font* standard = resources::findBase14Font(font.nameText());
    if (!standard) return std::nullopt;
    return toEms(standard->left, standard->top, standard->right, standard->bottom);
}

// A composite font's box is in its descendant's descriptor, which the library does not read.
bool hasBoxInDescendant(const PDFontRec& font) {
    const OvoObj descendant = font.descendant();
    const OvoObj descriptor = isDict(descendant) ? OvoDictGet(descendant, "FontDescriptor"_atom) : kNull;
    return isDict(descriptor) && getFontBBox(descriptor).has_value();
}

void setBox(PDFontRec& font) {
    constexpr FixedRect kForEmptyBox = toEms(0, 1000, 1000, -500), kForMissingBox = toEms(0, 1500, 1000, -500);
    if (font.isType3()) return setType3Box(font);
    if (const auto box = statedBox(font)) {
        font.box = isEmpty(*box) ? kForEmptyBox : *box;
    } else {
        font.box = kForMissingBox;
        if (!hasBoxInDescendant(font)) warnOnce(font, DocError::BadFontBBox);
    }
}

uint64_t likenessOf(const PDFontRec& font) {
    return uint64_t(font.name) << 48 | uint64_t(font.subtype) << 32 | uint64_t(font.style()) << 16 |
           uint16_t(font.encodingIndex);
}

}  // namespace

FontTable::~FontTable() {
    for (const auto& font : fonts_) {
        font->cacheEntry.reset();
        unbind(*font);
    }
}

Owned<PDFontRec> FontTable::newFont(std::string_view name, KSAtom subtype) const {
    require(!name.empty() && name.size() <= kLongestName, DocError::BadFont);
    auto font = make<PDFontRec>();
    font->doc = doc_;
    font->subtype = subtype;
    // The names of multiple-master instances end each coordinate with an underscore.
    const bool lacksUnderscore = subtype == "MMType1"_atom && isDigit(name.back());
    font->name = lacksUnderscore ? intern(String(name) + '_') : intern(name);
    return font;
}

void FontTable::classify(PDFontRec& font) {
    const OvoObj encoding = OvoDictGet(font.dictionary, "Encoding"_atom);
    if (isName(encoding)) font.encodingIndex = PDEncodingIndexFromName(OvoNameValue(encoding));
    // A composite font's codes are not read as it means them: its stand-in takes each byte as a code of the host's
    // character set, whose glyphs and widths it has as it stands. So it draws them on the screen and on paper, and
    // so its words are copied.
    if (font.subtype == "Type0"_atom) font.encodingIndex = kPDWinAnsiEncoding;
    if (font.encodingIndex != kPDNoEncoding) {
        font.charSet = font.encodingIndex == kPDMacExpertEncoding ? CharSet::Expert : CharSet::Latin;
        return;
    }
    font.charSet = charSetOf(font);
    const bool isLatin = font.charSet == CharSet::Latin;
    font.encodingIndex = encodings.findOrAdd(encoding, isLatin);
    if (font.encodingIndex == kPDNoEncoding && isLatin) font.encodingIndex = kPDStandardEncoding;
}

// Many producers write a font's dictionary anew for every page. Two programs of one name are not one font, though:
// documents put together from others hold several subsets of a name, each with glyphs that the others lack.
PDFontRec* FontTable::findTwin(PDFontRec& font) const {
    const auto alike = byLikeness_.find(likenessOf(font));
    if (alike == byLikeness_.end()) return nullptr;
    if (isNull(font.dictionary)) return alike->second.front();
    const uint64_t program = identityOf(programOf(font));
    for (PDFontRec* candidate : alike->second) {
        if (identityOf(programOf(*candidate)) == program && font.hasSameWidthsAs(*candidate)) return candidate;
    }
    return nullptr;
}

PDFontRec& FontTable::add(Owned<PDFontRec> owned) {
    require(fonts_.size() < kMaxListLength, GeneralError::LimitExceeded);
    PDFontRec& font = *owned;
    font.index = uint16_t(fonts_.size());
    fonts_.push_back(std::move(owned));
    ScopeExit undo([&] {
        addresses_.erase(&font);
        fonts_.pop_back();
    });
    addresses_.insert(&font);
    // Type 3 fonts of one name and the same widths may still differ in their glyph procedures.
    if (!isNull(font.dictionary) && !font.isType3()) byLikeness_[likenessOf(font)].push_back(&font);
    undo.dismiss();
    return font;
}

PDFontRec& FontTable::findOrAdd(OvoObj dictionary) {
    const uint64_t identity = identityOf(dictionary);
    if (const auto known = byDictionary_.find(identity); known != byDictionary_.end()) return *known->second;
    if (isNull(dictionary)) return addByName("Helvetica");

    require(isDict(dictionary), DocError::BadFont);
    const KSAtom subtype = requiredName(dictionary, "Subtype"_atom);
    require(std::count(std::begin(kSubtypes), std::end(kSubtypes), subtype) != 0, DocError::BadFont);
    const String name = subtype == "Type3"_atom ? type3NameOf(dictionary, fonts_.size())
                                                : String(atomText(requiredName(dictionary, "BaseFont"_atom)));

    Owned<PDFontRec> font = newFont(name, subtype);
    font->dictionary = dictionary;
    classify(*font);
    PDFontRec& found = enter(std::move(font));
    byDictionary_.emplace(identity, &found);
    return found;
}

PDFontRec& FontTable::addByName(std::string_view name) {
    if (name.starts_with('_')) name.remove_prefix(1);
    return enter(newFont(name, name.find('_') == name.npos ? "Type1"_atom : "MMType1"_atom));
}

PDFontRec& FontTable::enter(Owned<PDFontRec> font) {
    ProgramClearText program(*font);
    markBlankCodes(*font, program);
    setBox(*font);
    PDFontRec* twin = findTwin(*font);
    return twin ? *twin : add(std::move(font));
}

bool FontTable::purgeCacheEntries() {
    bool freed = false;
    for (const auto& font : fonts_) {
        if (!font->cacheEntry || font->cacheEntry->useCount > 0) continue;
        font->cacheEntry.reset();
        freed = true;
    }
    return freed;
}

}  // namespace vern::fonts
