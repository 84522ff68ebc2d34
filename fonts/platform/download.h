// The font engine's way to the printer of the current job. Each context is a WFDownloadRecord.
#pragma once

#include "fontengine/handler/client.h"

namespace vern::fonts {

bool WFFontNeedsDownload(const char* name, fontengine::T1HandlerClientProcs::DownloadKind kind, void* context,
                         uint32_t* flags);
void WFFontWasDownloaded(const char* name, void* context);
bool WFPassThroughWrite(Bytes data, void* context);

}  // namespace vern::fonts
