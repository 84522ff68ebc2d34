/*
 * Answers the document layer's calls about page content by passing each on to the cache or parser
 * concerned.
 */
#include "content/forms.h"
#include "content/images/image_cache.h"
#include "content/page_cache/page_cache.h"
#include "content/page_content.h"
#include "document/upcalls.h"

namespace vern::content {

void PDContentInit() {}

void PDContentShutdown() {
    stopPageCache();
    PDImageCacheFree();
}

Owned<document::Attachment> PDDocResCacheNew(PDDoc) { return make<PDDocResCache>(); }

void PDContentMachineCachePurgeUnused(PDDoc doc) { documentResources(doc).clear(); }

void documentWillClose(PDDoc doc) { PDPageCacheFlushDoc(doc); }

void measureContent(PDPage page) { PDPageParseContents(page); }

bool dropContent(PDContent content) {
    // Read before the release, which may free the record. A count of 1 means that the use given up
    // here is the last.
    const bool isLast = content->useCount == 1;
    content->attached = false;
    PDContentRelease(content);
    return isLast;
}

}  // namespace vern::content
