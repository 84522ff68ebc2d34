// Giving memory back.
#include "document/model.h"
#include "document/page_list.h"
#include "document/thumbnail_list.h"

namespace vern::document {

bool ThumbnailList::purge(size_t keep) {
    bool freed = false;
    for (size_t index = records.size(); index-- > 0 && records.size() > keep;) {
        OvoObjUnloadTree(records[index]->stream);
        // Unloading may allocate, and a purge from within that may have been here first.
        if (index >= records.size() || records[index]->useCount > 0) continue;
        freed |= std::exchange(records[index]->image, nullptr) != nullptr;
        if (index + 1 == records.size()) {
            records.pop_back();
            freed = true;
        }
    }
    return freed;
}

int32_t PDPurgePageContents(int32_t bytes) {
    const int64_t before = KSMemAvail();
    const auto gained = [&] { return KSMemAvail() - before; };
    bool freed = false;
    forEachDocument([&](PDDocRec& doc) {
        if (doc.isClosing()) return true;
        caught([&] {
            const HeldDocument held = hold(doc);
            freed |= doc.pages->purge();
            freed |= doc.thumbnails->purge();
        });
        return !freed || bytes == kMemReleaseAll || gained() < bytes;
    });
    return freed && gained() > 0 ? int32_t(gained()) : 0;
}

uint32_t PDFreeMemory(uint32_t bytes) {
    constexpr int kMaxPasses = 11;
    const uint32_t before = KSMemAvail();
    for (int pass = 0; pass < kMaxPasses; ++pass) {
        if (!MemInvokeClientCallbacks(saturate<int32_t>(bytes)) || KSMemAvail() >= bytes) break;
    }
    const uint32_t after = KSMemAvail();
    return after > before ? after - before : 0;
}

}  // namespace vern::document
