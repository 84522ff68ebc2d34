// What the document model keeps for the whole process.
#pragma once

#include <vern/document/file_specs.h>

#include "document/security/handlers.h"
#include "support/memory/callbacks.h"
#include "support/memory/hash_map.h"

namespace vern::document {

struct Preferences {
    uint16_t hostEncoding = 0;
    uint16_t greekLevel = 0;
    uint16_t antialiasLevel = 0;
    KSBool largeImages = true;
    KSBool calibratedColor = false;
    uint32_t substituteFonts = kPDSubstAsDescribed;
};

struct PDFileSpecHandlerEntry {
    KSFileSys fileSys;
    const PDFileSpecHandler* handler;
    void* clientData;
};

struct PDGlobals {
    bool giveBack(int32_t bytes);

    Vector<PDDoc> documents;  // in the order of opening
    HashSet<PDPage> pages;    // every record, so that a handle can be checked without following it
    CryptHandlerRegistry cryptHandlers;
    Vector<PDFileSpecHandlerEntry> fileSpecHandlers;  // one for each file system, in the order of registration
    Preferences preferences;
    MemoryCallback<&PDGlobals::giveBack> callback{this, MemoryPriority::PageContents};
};

bool isRunning();
// Raises BadArgument before PDInitialize and after PDShutdown.
PDGlobals& globals();

// Gives back parsed content, page records and thumbnails, document by document, until `bytes` are gained. Answers the
// gain, or 0 if nothing was freed.
int32_t PDPurgePageContents(int32_t bytes);

}  // namespace vern::document
