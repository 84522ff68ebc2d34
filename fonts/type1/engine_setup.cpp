/*
 * Brings up the Type 1 engine in steps: the raster device, the font directory and temporary files,
 * then the handler. The first step that fails ends the start, and the ordinary shutdown clears up.
 * The handler calls back through kClient for font data, downloads and encoding names.
 */
#include "fonts/type1/engine_setup.h"

#include "fontengine/handler/client.h"
#include "fonts/platform/download.h"
#include "fonts/type1/font_files.h"
#include "fonts/type1/pfb_segments.h"
#include "fonts/type1/raster_device.h"
#include "resources/glyph_lists.h"

namespace vern::fonts {
namespace {

using namespace fontengine;

constexpr const char* kRequiredFonts[] = {kSansSubstitutionFont, kSerifSubstitutionFont, "ZapfDingbats"};

constexpr T1HandlerClientProcs kClient = {
    .writeFontData = WFWriteFontSegment,
    .needsDownload = WFFontNeedsDownload,
    .wasDownloaded = WFFontWasDownloaded,
    .writePS = WFPassThroughWrite,
    .getEncodingNames = WFGetStdEncodingNames,
    .sansFontName = kSansSubstitutionFont,
    .serifFontName = kSerifSubstitutionFont,
    .requiredFonts = kRequiredFonts,
};

const char* gMissingFont = nullptr;

bool WFRegisterT1FileSys() {
    const T1FileSys* fileSys = &T1GetDefaultFileSys();
    // With a null directory, T1FSPathInDirectory takes the file name for a font name and looks it
    // up.
    return T1AddFontDirectory({fileSys, nullptr, WFReadPFBSegment, T1LoadMMMetrics}) != kNoDirectory &&
           T1SetTempFontFileSys({fileSys, nullptr, WFReadPFBSegment});
}

}  // namespace

bool WFFontEngineInit() {
    // Cleared first, so that a start that fails before T1HandlerInit does not report the font of
    // an earlier failure.
    gMissingFont = nullptr;
    if (WFRegisterRasterDevice() && WFRegisterT1FileSys() &&
        T1HandlerInit(&kClient, &gMissingFont) == T1InitResult::Started)
        return true;
    WFFontEngineShutdown();
    return false;
}

void WFFontEngineShutdown() {
    T1HandlerTerminate();
    T1FSForgetProfile();
}

const char* WFMissingEngineFont() { return gMissingFont; }

std::span<const char* const> WFGetStdEncodingNames() { return resources::kWinAnsiGlyphs; }

}  // namespace vern::fonts
