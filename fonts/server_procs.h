// What a font technology implements to serve fonts. The Type 1 engine and the TrueType server each register one
// `FSFontServerProcs`; this header is all that they know of the font server.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>

#include <vern/support/geometry.h>

#include "support/error.h"

namespace vern::fonts {

// Names a font of the database. Ids start at 1 and are never given twice.
using FontId = int32_t;
inline constexpr FontId kNoFont = -1;

// A server's own record of a font; opaque to the database.
using FontHandle = void*;

// A database name with its terminator fits in this many bytes.
inline constexpr size_t kFontNameSize = 64;

// An advance for each code, in thousandths of an em.
using CodeWidths = std::array<uint16_t, 256>;

// What a document says of a font: enough to fit a substitute to it. Lengths are in thousandths of an em.
struct FSSubstFontDesc {
    enum Flags : int32_t { kFixedPitch = 0x1, kSerif = 0x2, kItalic = 0x40, kAllCap = 0x10000, kSmallCap = 0x20000 };

    int32_t flags;
    FixedRect bbox;
    int32_t missingWidth;
    uint16_t defaultCode;
    int32_t stemV, stemH, capHeight, xHeight, ascent, descent, leading, maxWidth, avgWidth, italicAngle;
    bool isLatinText;
    CodeWidths widths;                        // by host code
    const char* const* glyphNames = nullptr;  // by font code, where the font's encoding names its glyphs
    const uint16_t* hostCodes = nullptr;      // by font code, of the same encoding
};

// A new encoding for a font.
struct FSEncoding {
    std::span<const char* const, 256> glyphNames;  // a code whose name is null keeps its glyph
    std::span<const uint16_t, 256> widths;         // by font code
};

// A one-bit bitmap into which glyphs are ORed: rows from the top down, the leftmost pixel in the high bit.
struct FSBitmapTarget {
    Rect16 bounds;  // gives the size; the request's matrix already has the top left pixel at (0, 0)
    int32_t rowBytes;
    uint8_t* bits;
};

// How far glyphs' ink reaches from each glyph's own origin, in device space (y growing downward, as the rows of a
// bitmap do), whether or not the target could show all of it. A server that can tell grows it for each glyph it draws.
struct FSGlyphReach {
    Fixed left = kFixedMax, top = kFixedMax, right = kFixedMin, bottom = kFixedMin;

    bool isEmpty() const { return right <= left || bottom <= top; }
    // A glyph's ink, its edges seen from its origin.
    void include(Fixed fromLeft, Fixed fromTop, Fixed toRight, Fixed toBottom) {
        left = std::min(left, fromLeft);
        top = std::min(top, fromTop);
        right = std::max(right, toRight);
        bottom = std::max(bottom, toBottom);
    }
};

enum class FSColorKind : uint32_t { Other, DeviceGray, DeviceRGB, DeviceCMYK, CalGray, CalRGB, Lab };

// Where and how a string is to be shown.
struct FSShowRequest {
    FontId font = kNoFont;
    Fixed* advanceX = nullptr;  // with `advanceY`, receives how far the pen moved; either may be null
    Fixed* advanceY = nullptr;
    const FixedMatrix* matrix = nullptr;  // from text space, one unit to the em, to device space
    const Rect16* clip = nullptr;         // null for none; its yMin and yMax are swapped
    void* target = nullptr;               // a device context, or else an `FSBitmapTarget`
    bool targetIsDC = false;
    bool noColor = false;  // the text is black: no colour is to be set
    FSColorKind colorKind = FSColorKind::Other;
    const Fixed* color = nullptr;
    Fixed charSpacing = 0;  // for information: the advances already hold both spacings
    Fixed wordSpacing = 0;
    FSGlyphReach* reach = nullptr;  // null, or grown as the glyphs are drawn
};

// Receives a glyph's outline.
struct FSPathProcs {
    bool (*newPath)(void* client);
    bool (*moveTo)(void* client, const FixedPoint* to);
    bool (*lineTo)(void* client, const FixedPoint* to);
    bool (*curveTo)(void* client, const FixedPoint* control1, const FixedPoint* control2, const FixedPoint* to);
    bool (*closePath)(void* client);
};

enum class FindResult {
    NotFound,
    Found,       // and no later server is asked
    FoundAskOn,  // later servers may serve the font as well
};

enum class ShowResult {
    Failed,
    Shown,
    Untranslatable,  // the font has no glyphs for these codes; counts as shown
    Declined,        // left to the font's next server
};

// The segments of a font program, numbered as in PFB files.
enum class SegmentKind : int32_t { Text = 1, Binary = 2, End = 3 };

enum class DownloadResult : int32_t {
    UnknownFont = -1,
    Done = 0,
    NotSent = 1,  // the device has the font already, or its driver would not take it
    WriteFailed = 2,
    NoSource = 3,  // no font file, no buffer, or no server that can download
};

// A font server. Any procedure may be null; none raises.
struct FSFontServerProcs {
    enum Flags : uint32_t {
        kTrueType = 0x0020,
        kType1 = 0x0100,             // multiple-master fonts too
        kNoEncodingArrays = 0x1000,  // never offered an `FSEncoding`: text is translated instead
        kDerivesPlainCopies = 0x2000,
        kAcceptsPrograms = 0x8000,
    };
    using Codes = std::span<const uint8_t>;

    uint32_t flags = 0;

    // Opens the font of that name. Given a description, the server may answer with a substitute fitted to it.
    FindResult (*find)(const char* name, const FSSubstFontDesc* description, FontHandle* handle) = nullptr;
    // Finishes a font made by `begin` or `derive`, under its final name. May replace the handle.
    bool (*complete)(const char* name, FontHandle* handle) = nullptr;
    // Drops a font. The name is null for one that was never completed.
    void (*release)(const char* name, FontHandle handle) = nullptr;
    ShowResult (*showGlyphs)(Codes codes, const FSShowRequest& request, FontHandle handle) = nullptr;
    // `advances` is null, or holds a step in device space for each code.
    ShowResult (*showString)(Codes codes, const FixedPoint* advances, const FSShowRequest& request,
                             FontHandle handle) = nullptr;
    bool (*getOutline)(uint8_t code, const FSPathProcs* path, void* client, const FSShowRequest& request,
                       FontHandle handle) = nullptr;
    // Measures a string into the request's `advanceX` and `advanceY`.
    bool (*getWidths)(Codes codes, const FSShowRequest& request, FontHandle handle) = nullptr;
    bool (*init)() = nullptr;
    void (*shutdown)() = nullptr;
    // Starts afresh after the system's fonts changed. Every font has been released by then.
    bool (*reinit)() = nullptr;
    // Opens a new font whose program will arrive through `write`.
    bool (*begin)(const FSSubstFontDesc* description, FontHandle* handle) = nullptr;
    // Null data announces a segment and its whole length; its bytes follow in later calls.
    bool (*write)(SegmentKind kind, const void* data, int32_t length, FontHandle handle) = nullptr;
    // Makes a copy of a font, re-encoded unless `encoding` is null.
    bool (*derive)(FontId id, const FSEncoding* encoding, FontHandle handle, FontHandle* copy) = nullptr;
    bool (*setEncoding)(FontId id, const FSEncoding* encoding, FontHandle handle) = nullptr;
    // Whether text for this target may be translated to host codes, in place of re-encoding the font.
    bool (*mayTranslate)(FontId id, void* target, bool targetIsDC, FontHandle handle) = nullptr;
    // Sends the font to a PostScript device. `context` is the platform's download record.
    DownloadResult (*download)(FontId id, void* context, FontHandle handle) = nullptr;
    // The font's box, in thousandths of an em.
    bool (*getBBox)(FontId id, int32_t* left, int32_t* top, int32_t* right, int32_t* bottom,
                    FontHandle handle) = nullptr;
    // Copies the server's own name of the font, cut to fit and terminated; answers its full length.
    int32_t (*getName)(FontId id, char* buffer, int32_t size, FontHandle handle) = nullptr;
    // A new array of the glyph name of every code, to be given back to `freeEncodingNames`.
    bool (*getEncodingNames)(FontId id, const char*** names, int32_t* count, FontHandle handle) = nullptr;
    bool (*freeEncodingNames)(FontId id, const char** names) = nullptr;
};

// The body of a server's procedure. In place of an error the caller gets the zero of the result's type, which says no.
template <class Body>
auto guarded(Body body) {
    decltype(body()) result{};
    caught([&] { result = body(); });
    return result;
}

// Adds a copy of `procs` to the servers, which are asked in order of registration. Answers its index, or -1.
// When the database is already running the server's `init` is called at once.
int32_t FSRegisterFontServer(const FSFontServerProcs& procs);

// Copies a font's database name, cut to fit and terminated. Answers its full length: 0 for an unknown id.
int32_t FSFontGetName(FontId id, char* buffer, int32_t size);

// How a platform joins in the life of the font database. Any hook may be null.
struct FSPlatformHooks {
    void (*init)() = nullptr;  // registers the servers; may raise
    void (*shutdown)() = nullptr;
    void (*reinit)() = nullptr;
};

// The hooks outlast shutdown: they serve every later start.
void FSSetPlatformHooks(const FSPlatformHooks& hooks);

}  // namespace vern::fonts
