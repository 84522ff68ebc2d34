#pragma once

#include <vern/fonts/font_server.h>

#include "fonts/server/database.h"

namespace vern::fonts {

// The process-wide state of the font layer, from the first server's registration to FSShutdown.
class FontServer {
public:
    int32_t registerServer(const FSFontServerProcs& procs);
    bool start();
    void restart();
    void stop();

    ServerFont::Servers servers() const { return servers_; }

    // The font that stands in when nothing else will, opened when it is first needed. Null when there is none.
    ServerFont* defaultFont();
    // The name of the font of which it is a copy.
    std::string_view defaultFontSource() const { return defaultFontSource_; }

    FontDatabase database;
    uint32_t subsetCount = 0;

    // Kept from string to string, so that showing text allocates nothing.
    Vector<uint8_t> codeBuffer;
    Vector<FixedPoint> advanceBuffer;

private:
    void dropFonts();

    Vector<Owned<FSFontServerProcs>> servers_;
    bool started_ = false;
    FontId defaultFont_ = kNoFont;
    std::string_view defaultFontSource_;
};

FontServer& fontServer();

// Has the platform register its servers, which may raise, and starts them. False when one of them did not start.
bool FSInitialize();
void FSShutdown();

// What KestFSRgstPlatSpec was last given.
const KestFSPlatSpec& platSpec();

}  // namespace vern::fonts
