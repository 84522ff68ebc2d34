#pragma once

#include "fonts/server_procs.h"

namespace vern::fonts {

// The context of a font server's `download` on this platform.
struct WFDownloadRecord {
    HDC printer;
    char name[kFontNameSize];  // the font's; a server that sends it under another name puts that here
};

}  // namespace vern::fonts
