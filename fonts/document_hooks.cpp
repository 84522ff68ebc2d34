/*
 * Ties the fonts to the library's start and stop, to calls for memory, and to each document, whose
 * font table it makes and searches.
 */
#include "document/document.h"
#include "document/upcalls.h"
#include "fonts/font_table.h"
#include "fonts/server/font_server.h"
#include "support/memory/callbacks.h"

namespace vern::fonts {
namespace {

KSBool PDPurgeType3FontCaches(int32_t, void*) {
    return entry([] {
        bool freed = false;
        for (const PDDoc doc : document::openDocuments()) {
            // A document without a font table has nothing to purge.
            if (doc->fonts) freed |= fontTable(doc).purgeCacheEntries();
        }
        return freed;
    });
}

}  // namespace

void start() {
    FSInitialize();
    MemRegisterClientCallback(PDPurgeType3FontCaches, nullptr, uint32_t(MemoryPriority::GlyphProcedures));
}

void stop() {
    // Caught, so that a failed shutdown still lets the callback be unregistered.
    caught(FSShutdown);
    MemUnregisterClientCallback(PDPurgeType3FontCaches, nullptr);
}

Owned<document::Attachment> newFontTable(PDDoc doc) { return make<FontTable>(doc); }

PDFont fontOf(PDDoc doc, OvoObj dict) { return &fontTable(doc).findOrAdd(dict); }

PDFont loadedFont(PDDoc doc, size_t index) { return index < fontTable(doc).size() ? &fontTable(doc)[index] : nullptr; }

}  // namespace vern::fonts
