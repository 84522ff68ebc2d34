// What a platform gives the engine: a place for font files, an output device and a few procedures. Once started, the
// engine is reached through the record that it registers with the font server.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include <vern/support.h>

#include "fontengine/cache/bitmap.h"
#include "fontengine/mmmparse.h"
#include "fonts/server_procs.h"

namespace vern::fontengine {

// ---- Font files ----

struct T1PathProcs {
    // A new path, or null. Without a directory the platform looks for the font wherever it keeps fonts.
    KSPathName (*pathInDirectory)(KSPathName directory, const char* fontName);
    bool (*exists)(KSPathName path);
};

struct T1FileSys {
    KSFileSys files;
    const T1PathProcs* paths;
};

// A segment source's place in one file.
struct T1SegmentCursor {
    fonts::SegmentKind kind = fonts::SegmentKind::Text;
    uint32_t bytesLeft = 0;
};

// Reads on in a font file, leaving out the headers of its segments. Answers the number of bytes that it put in
// `buffer`, all of them of `cursor.kind`; 0 at the end of the font.
using T1SegmentSource = size_t (*)(KSFile file, MutableBytes buffer, T1SegmentCursor& cursor);

using T1MetricsLoader = std::optional<T1SubstWidths> (*)(const T1FileSys& fileSys, KSPathName directory,
                                                         const char* fontName, const LoadedFont& font);

// Reads the file that is named after the font, with ".MMM" added.
std::optional<T1SubstWidths> T1LoadMMMetrics(const T1FileSys& fileSys, KSPathName directory, const char* fontName,
                                             const LoadedFont& font);

// Nothing that it points to is copied.
struct T1FontDirRec {
    const T1FileSys* fileSys = nullptr;
    KSPathName path = nullptr;  // null for the file system's own choice
    T1SegmentSource readSegment = nullptr;
    T1MetricsLoader loadMetrics = nullptr;  // without one, no font of the directory can serve for substitution
};

inline constexpr uint16_t kNoDirectory = 0xFFFF;

// Directories are searched in the order in which they were added. Answers the index, or kNoDirectory.
uint16_t T1AddFontDirectory(const T1FontDirRec& directory);

// Where the fonts go that the font server writes to the engine.
bool T1SetTempFontFileSys(const T1FontDirRec& directory);

// ---- Drawing ----

// Device pixels; the maxima are not part of it.
struct T1Box {
    int32_t xMin, xMax, yMin, yMax;

    bool isEmpty() const { return xMax <= xMin || yMax <= yMin; }
    bool operator==(const T1Box&) const = default;
};

// Draws on the device contexts of show requests. Glyphs come in bands: the box that holds them all, then each of them.
struct T1DeviceProcs {
    void (*beginBand)(const fonts::FSShowRequest& request, const T1Box& box);
    // Draws the part of a glyph that lies in `area`. The whole of it would have its first pixel at (x, y).
    void (*putGlyph)(void* target, const T1GlyphBitmap& glyph, int32_t x, int32_t y, const T1Box& area);
    void (*endBand)(void* target);

    // For glyphs that are too large even to be scanned. Without `outline`, a show fails at such a glyph.
    void (*beginOutline)(const fonts::FSShowRequest& request) = nullptr;
    void (*endOutline)(void* target) = nullptr;
    const fonts::FSPathProcs* outline = nullptr;  // its client is the target
};

enum class T1FilterAnswer { Draw = 1, Decline, Refuse };

struct T1RenderRec {
    const T1DeviceProcs* device = nullptr;
    T1FilterAnswer (*glyphFilter)(const fonts::FSShowRequest& request) = nullptr;
    size_t glyphBudget = 0;      // bytes for the glyph cache
    size_t rasterSizeLimit = 0;  // bytes; a large glyph that needs more is drawn in strips of this size
};

// The sizes take effect when the handler starts.
bool T1SetRenderProcs(const T1RenderRec& render);

// ---- Start-up ----

// Nothing that it points to is copied.
struct T1HandlerClientProcs {
    enum class DownloadKind { FontFile, ReencodedCopy };
    enum DownloadFlags : uint32_t { kBinaryChannel = 1, kReportNotSent = 2 };

    // Adds to a temporary font file. Null data asks for the header of a segment of that kind and length.
    bool (*writeFontData)(KSFile file, fonts::SegmentKind kind, const void* data, int32_t length) = nullptr;

    bool (*needsDownload)(const char* fontName, DownloadKind kind, void* context, uint32_t* flags) = nullptr;
    void (*wasDownloaded)(const char* fontName, void* context) = nullptr;
    bool (*writePS)(Bytes data, void* context) = nullptr;
    bool reencodeOnDownload = false;  // follow a font that has StandardEncoding with a copy in the platform's

    // Optional. May fill in `widths`, by glyph, so that they need not be measured.
    void (*supplyWidths)(const char* fontName, const T1NameHash& glyphNames, std::span<const Fixed> weights,
                         std::span<uint16_t> widths) = nullptr;

    // Optional. The platform's own encoding, through which fonts with StandardEncoding are shown.
    std::span<const char* const> (*getEncodingNames)() = nullptr;

    const char* sansFontName = nullptr;
    const char* serifFontName = nullptr;
    std::span<const char* const> requiredFonts;
};

enum class T1InitResult { Failed, Started, FontMissing, NoDirectory, BadClient };

// Registers the engine with the font server. With FontMissing, stores the name of the required font that has no file.
T1InitResult T1HandlerInit(const T1HandlerClientProcs* client, const char** missingFont);

// Closes every font and forgets all that the calls above have set. The font server calls it when it shuts down.
void T1HandlerTerminate();

}  // namespace vern::fontengine
