// Gives the font server its platform, and the servers that draw for it.
#include <vern/fonts.h>

#include "fonts/errors.h"
#include "fonts/server_procs.h"
#include "fonts/truetype/truetype_server.h"
#include "fonts/type1/engine_setup.h"

namespace vern::fonts {
namespace {

constexpr uint16_t kBulletCode = 0x95;

constexpr KestFSPlatSpec kPlatSpec = {
    .createTextServer = WFTextDCAcquire,
    .resetTextServer = WFTextDCReset,
    .destroyTextServer = WFTextDCRelease,
    .substituteCode = kBulletCode,
    .nativeEncoding = kPDWinAnsiEncoding,
};

// Servers are asked for a font in the order in which they register.
void WFPlatformFontInit() {
    KestFSRgstPlatSpec(&kPlatSpec);
    if (!WFFontEngineInit())
        raise(WFMissingEngineFont() ? codeOf(FontServerError::FontsMissing) : codeOf(GeneralError::NoMemory));
    require(WFRegisterTrueTypeServer(), GeneralError::NoMemory);
}

void WFPlatformFontShutdown() {
    WFEndFontDownloading();
    WFFontEngineShutdown();
}

}  // namespace
}  // namespace vern::fonts

using namespace vern::fonts;

void RegisterFontServers() { FSSetPlatformHooks({.init = WFPlatformFontInit, .shutdown = WFPlatformFontShutdown}); }

const char* VernGetMissingFont() { return WFMissingEngineFont(); }
