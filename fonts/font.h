// A document's font, as the layers above see it. What text needs for every string is inline.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include <vern/fonts/encoding.h>
#include <vern/fonts/font.h>

#include "support/atoms/atoms.h"
#include "support/geometry/geometry.h"
#include "support/memory/containers.h"

namespace vern::fonts {

enum class CharSet : uint16_t {
    Symbolic = kPDFontCharSetSymbolic,
    Latin = kPDFontCharSetLatin,
    Expert = kPDFontCharSetExpert,
};

enum class FontFlag : uint16_t {
    // The font has no glyph of its own at these codes, so text may treat them as layout.
    ReturnIsBlank = 0x0001,
    LineFeedIsBlank = 0x0002,
    SpaceIsBlank = 0x0004,
    TabIsBlank = 0x0020,
    NulIsBlank = 0x0040,

    NotFound = 0x0008,  // missing from this system, and not a text font
    Reported = 0x0010,  // by the current pass of PDDocEnumFonts
    XlateToHost = 0x0080,
    XlateToPDFDoc = 0x0100,
    LoggedUnspelled = 0x0200,  // logged: the words' character set has no letters for glyphs that it uses
    CachedOnly = 0x0400,       // a text font's program counts as embedded only when the disk cache has it
    Extracted = 0x0800,
    NoXShow = 0x1000,
    EmptyType3BBox = 0x2000,
    HasRef = 0x4000,
    LoggedFillers = 0x8000,  // logged: it shows codes that WinAnsiEncoding fills with a bullet
};

// What must be done to a font's codes before they are shown.
enum class XlateKind { None, ToPDFDoc, ToSubstituteCode, ToHost };

// The left edge of a font box that is not known.
inline constexpr Fixed kBoxUnset = 0x7FFFFFFE;

// The capitals that, with a plus sign, begin the name of a subset.
inline constexpr size_t kSubsetTagLength = 6;

struct FontWidths {
    std::array<Fixed, 256> byCode{};  // in ems
    uint8_t firstCode = 0;            // the codes for which the font gave widths
    uint8_t lastCode = 0;
    int16_t missingWidth = 0;  // in glyph space

    bool operator==(const FontWidths&) const = default;
};

// The glyph name of each code, null where the program puts none.
struct BuiltInEncoding {
    BuiltInEncoding() = default;
    BuiltInEncoding(const BuiltInEncoding&) = delete;
    BuiltInEncoding& operator=(const BuiltInEncoding&) = delete;

    std::array<const char*, 256> glyphNames{};
    String storage;  // the names that are not StandardEncoding's, each ended by a zero
};

// What the content layer keeps for a Type 3 font: it derives from this. An entry may be freed inside any allocation
// unless its use count is above 0.
struct PDFontCacheEntry {
    virtual ~PDFontCacheEntry() = default;

    int useCount = 0;
};

}  // namespace vern::fonts

// Widths, encoding and metrics are worked out on first use and then stay in place while the font lives.
struct PDFontRec {
    using CharSet = vern::fonts::CharSet;
    using Flag = vern::fonts::FontFlag;
    using XlateKind = vern::fonts::XlateKind;

    std::string_view nameText() const { return vern::atomText(name); }
    bool isType3() const;
    bool isSubset() const;
    uint8_t style() const;

    bool has(Flag flag) const { return flags & uint16_t(flag); }
    // Answers the state that the flag had.
    bool set(Flag flag, bool on = true) {
        const bool was = has(flag);
        flags = on ? flags | uint16_t(flag) : flags & ~uint16_t(flag);
        return was;
    }

    XlateKind xlateKind() const {
        if (has(Flag::XlateToPDFDoc)) return XlateKind::ToPDFDoc;
        if (has(Flag::NotFound)) return XlateKind::ToSubstituteCode;
        return has(Flag::XlateToHost) ? XlateKind::ToHost : XlateKind::None;
    }

    // Never raises: a font whose widths cannot be read gets Helvetica's, and a warning.
    const vern::fonts::FontWidths& widths() {
        if (!widthsAreFinal_) [[unlikely]]
            loadWidths();
        return widths_;
    }

    bool hasSameWidthsAs(PDFontRec& other);

    // Null for a font without one. The first use of a custom encoding may raise.
    const PDEncodingRec* encoding() {
        if (!encoding_ && encodingIndex != kPDNoEncoding) [[unlikely]]
            loadEncoding();
        return encoding_;
    }

    // Of the codes at which WinAnsiEncoding has a bullet for want of a glyph, a mask of those that the font's encoding
    // leaves so (see fonts::kWinAnsiFillers). Reading a custom encoding's Differences the first time may raise.
    uint16_t winAnsiFillers() {
        if (!fillersAreKnown_) [[unlikely]]
            loadFillers();
        return fillers_;
    }

    // Never raises: a font whose descriptor cannot be read gets Helvetica's.
    PDFontMetrics metrics();
    void setMetrics(PDFontMetrics wanted);

    // The font descriptor, or the null object.
    OvoObj descriptor() const;
    // Of a composite font, which the library does not read, the first descendant font's dictionary; else null. Its
    // box and widths are told of as not read with the font, and not again as missing.
    OvoObj descendant() const;

    // Stamped by content enumeration, whose handles all begin with a tag, together with the dictionary whose
    // resources held the font.
    uint32_t tag = 0;
    OvoObj resourceOwner{};

    PDDoc doc = nullptr;
    OvoObj dictionary{};  // the null object for a font known only by name
    KSAtom name = KSAtomNull;
    KSAtom subtype = KSAtomNull;
    uint16_t index = 0;
    int16_t encodingIndex = kPDNoEncoding;
    CharSet charSet = CharSet::Symbolic;
    uint16_t flags = 0;
    uint8_t substituteCode = 0;                      // for XlateKind::ToSubstituteCode
    FixedRect box{vern::fonts::kBoxUnset, 0, 0, 0};  // in ems
    // In ems too: what drawn glyphs have been seen to reach beyond `box`, which words and measures never use. Empty
    // until then (see glyph_ink.h).
    FixedRect inkBox = vern::kEmptyRect;
    int32_t ref = 0;                 // the server id, while Flag::HasRef is set
    std::optional<int32_t> binding;  // the server font that is held for this one
    vern::String alias;
    void* clientData = nullptr;
    vern::Owned<vern::fonts::PDFontCacheEntry> cacheEntry;
    // Read from an embedded Type 1 program for a font that names no encoding: which codes hold glyphs.
    vern::Owned<vern::fonts::BuiltInEncoding> programEncoding;

private:
    void loadWidths();
    void loadEncoding();
    void loadFillers();

    bool widthsAreFinal_ = false;
    bool fillersAreKnown_ = false;
    uint16_t fillers_ = 0;
    const PDEncodingRec* encoding_ = nullptr;
    std::optional<PDFontMetrics> metrics_;
    vern::fonts::FontWidths widths_;
};

inline bool PDFontRec::isType3() const {
    using vern::operator""_atom;
    return subtype == "Type3"_atom;
}

namespace vern::fonts {

// The font's cache entry, made now if it has none.
template <class Entry>
Entry& PDFontAcquireCacheEntry(PDFontRec& font) {
    if (!font.cacheEntry) font.cacheEntry = make<Entry>();
    return static_cast<Entry&>(*font.cacheEntry);
}

// PDFontGetWidths.
std::array<uint16_t, 256> roundedWidths(PDFontRec& font);

// Hands a name to a C caller: as much of it as fits, and its full length.
int32_t copyName(std::string_view name, char* buffer, int32_t size);

// Raises the bad-argument error for anything but a font of an open document.
PDFontRec& checked(PDFont font);

}  // namespace vern::fonts
