/*
 * Connects documents to their own word finders, from the start-up of the finder list to page
 * changes, which are passed on as one-page ranges.
 */
#include "document/document.h"
#include "document/upcalls.h"
#include "text/finder.h"

namespace vern::text {

void start() { startFinderList(); }

void stop() { stopFinderList(); }

Owned<document::Attachment> newDocumentFinder(PDDoc doc) {
    auto finder = make<PDWordFinderRec>(*doc, nullptr, nullptr, kPDWordFinderSortedOrder | kPDWordFinderReadingOrder);
    // This mark makes PDWordFinderDestroy leave the finder alone.
    finder->belongsToDocument = true;
    return finder;
}

void pageChanged(PDDoc doc, int32_t change, int32_t pageNumber) {
    PDDocVerifyWordFinder(doc, change, pageNumber, pageNumber, 0);
}

}  // namespace vern::text
