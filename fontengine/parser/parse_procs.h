// What the font program parser tells its client, and how a parse ends.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "fontengine/font_desc.h"
#include "support/bytes.h"

namespace vern::fontengine {

enum class ParseResult : int32_t {
    Ok = 0,
    StoppedAtCurrentFile = 1,
    Refused = -3,  // by the client
    Syntax = -4,
    BadFontType = -5,
    NoMemory = -6,
    BadCount = -8,  // of masters, axes or blended values: beyond its limit, or in conflict
};

// Ends the parse from wherever it stands.
[[noreturn]] void T1ParseRaise(ParseResult result);

// Names a value that goes to the client; each group says through which procedure.
enum class Key : uint8_t {
    // text
    FontName,
    Notice,
    FullName,
    FamilyName,
    Weight,
    Version,
    OriginalFont,  // a stub that only names another font; the parse ends there
    EncodingName,
    CharStringsName,
    SubsVector,
    PrefEnc,
    RunInt,
    Registry,
    Ordering,
    CIDComponentName,  // FontName within a CIDFont
    RearrangedFont,
    UseCMap,

    // integer
    FontType,  // 1000 for a primogenital font
    IsFixedPitch,
    UniqueID,
    CDevProc,  // a CDevProcKind
    WMode,
    FMapType,
    MDID,
    PGFontID,
    GDBytes,
    FDBytes,
    CIDCount,
    CIDMapOffset,
    CIDFontVersion,
    Supplement,
    UIDBase,
    SDBytes,
    SubrMapOffset,
    SubrCount,
    UseFont,

    // number and masterNumber
    ItalicAngle,
    UnderlinePosition,
    UnderlineThickness,

    // listCount and listEntry
    FDepVector,
    PGFArray,
    MDFV,
    FDArray,
    Components,

    // standardEncoding, beginEncoding and encodingEntry
    Encoding,
    AccentEncoding,

    // mapCode and mapRange
    Cid,
    Notdef,
    BaseFont,
};

enum class CDevProcKind : int32_t { Procedure = -1, None = 0, Standard = 1 };

// The count of a list that begins without saying how long it is. The true one follows at its end.
inline constexpr int32_t kCountFollows = -1;

struct CMapCode {
    uint32_t value = 0;
    int32_t byteCount = 0;
};

// A client overrides what it takes. Each procedure answers false to refuse, which ends the parse,
// and refuses unless it is overridden. Texts and bytes are valid during the call only.
class T1ParseProcs {
public:
    using Text = std::string_view;
    using Numbers = std::span<const Fixed>;

    // "currentfile" was met in clear text, which as a rule announces the eexec section.
    virtual bool currentFile() { return false; }

    virtual bool text(Key, Text) { return false; }
    virtual bool integer(Key, int32_t) { return false; }
    virtual bool number(Key, Fixed) { return false; }

    virtual bool standardEncoding(Key) { return false; }
    virtual bool beginEncoding(Key, int32_t /*count*/) { return false; }
    virtual bool encodingEntry(Key, int32_t /*code*/, Text /*glyphName*/) { return false; }

    // The programs are handed over as the font has them, under the charstring cipher.
    virtual bool beginCharStrings(int32_t /*count*/) { return false; }
    virtual bool charString(Text /*glyphName*/, Bytes) { return false; }
    virtual bool beginSubrs(int32_t /*count*/) { return false; }
    virtual bool subr(int32_t /*index*/, Bytes) { return false; }

    // Asked when a font builds on another one. False is no refusal here: it has them read.
    virtual bool knowsCharStrings(Text /*fontName*/) { return false; }
    virtual bool knowsSubrs(Text /*fontName*/) { return false; }

    // Multiple-master fonts. Indexes are below kMaxAxes and kMaxMasters.
    virtual bool masterCount(int) { return false; }
    virtual bool axisCount(int) { return false; }
    virtual bool weightVector(Numbers) { return false; }
    virtual bool axisType(int /*axis*/, Text) { return false; }
    virtual bool designMap(int /*axis*/, std::span<const DesignMapPoint>) { return false; }
    virtual bool designPosition(int /*master*/, const DesignVector&) { return false; }
    virtual bool masterNumber(Key, int /*master*/, Fixed) { return false; }

    // Composite, primogenital and derived fonts.
    virtual bool listCount(Key, int32_t) { return false; }
    virtual bool listEntry(Key, int32_t /*index*/, Text) { return false; }
    virtual bool encodingNumber(int32_t /*code*/, int32_t) { return false; }
    virtual bool charOffsets(Bytes) { return false; }
    virtual bool descendantData(int32_t /*index*/, Text /*fontName*/, bool, int32_t, Bytes) { return false; }
    virtual bool beginMDFVEntry(int32_t /*index*/, Text, Text, Numbers) { return false; }
    virtual bool endMDFVEntry(int32_t /*nameCount*/, const FontMatrix&, CDevProcKind) { return false; }

    // CIDFonts. The client owns the description of each FDArray entry; null refuses.
    virtual T1FontDesc* beginFDArrayEntry(int32_t /*index*/) { return nullptr; }
    virtual bool endFDArrayEntry(int32_t /*index*/) { return false; }
    virtual bool xuid(int32_t, int32_t, int32_t) { return false; }
    virtual bool startData(size_t /*offsetInProgram*/) { return false; }

    // CMaps and rearranged fonts.
    virtual bool codeSpace(CMapCode /*low*/, CMapCode /*high*/) { return false; }
    virtual bool mapCode(Key, CMapCode, int32_t /*value*/) { return false; }
    virtual bool mapRange(Key, CMapCode /*low*/, CMapCode /*high*/, int32_t /*value*/) { return false; }
    virtual bool mapCodeToName(CMapCode, Text) { return false; }
    virtual bool mapRangeElement(CMapCode /*low*/, CMapCode /*high*/, int32_t /*index*/, Text) { return false; }
    virtual bool useMatrix(int32_t /*font*/, Numbers) { return false; }

protected:
    ~T1ParseProcs() = default;
};

}  // namespace vern::fontengine
