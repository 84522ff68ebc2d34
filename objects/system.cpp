#include "objects/system.h"

#include <algorithm>

#include "objects/document.h"
#include "objects/upcalls.h"
#include "support/memory/callbacks.h"

namespace vern::objects {
namespace {

// The document that was used longest ago, but after `time`.
Store* OvoFindLeastRecentDoc(uint64_t time) {
    Store* found = nullptr;
    for (Store* store : gSystem.stores) {
        if (store && store->lastUse() > time && (!found || store->lastUse() < found->lastUse())) found = store;
    }
    return found;
}

// Asks the documents in turn, the least recently used first. A request of 0 comes from an allocation that failed,
// and what the first document to give anything gives answers it: emptying every document would have all their
// objects parsed again. A request beyond INT32_MAX, as -1 is, asks for all that can be spared.
KSBool OvoMemCallback(int32_t amount, void*) {
    return entry([&] {
        int64_t wanted = std::min<uint32_t>(uint32_t(amount), INT32_MAX);
        for (Store* store = OvoFindLeastRecentDoc(0); store; store = OvoFindLeastRecentDoc(store->lastUse())) {
            // A document gives what it can of the amount asked, so it is not asked again.
            const int64_t given = wanted > 0 ? store->giveBack(wanted) : store->giveBackSome();
            wanted -= given;
            if (given > 0 && wanted < 1) break;
        }
        return wanted < 1;
    });
}

}  // namespace
}  // namespace vern::objects

using namespace vern;
using namespace vern::objects;

void OvoInit(OvoTempPathProc tempPathProc, int32_t maxDocStorage) {
    entry([&] {
        if (!gSystem.started) MemRegisterClientCallback(OvoMemCallback, nullptr, uint32_t(MemoryPriority::ObjectStore));
        gSystem.started = true;
        gSystem.tempPathProc = tempPathProc;
        OvoSetMaxDocStorage(maxDocStorage);
        extensions::OvoRegisterOvoHFTServer();
    });
}

void OvoFinalize() {
    entry([] {
        for (Store* store : gSystem.stores) {
            if (!store) continue;
            const OwnedStream file(store->doc().file.stm);
            OvoDocDispose(&store->doc());
        }
        MemUnregisterClientCallback(OvoMemCallback, nullptr);
        gSystem = {};
    });
}

void OvoSetMaxDocStorage(int32_t bytes) { gSystem.budget = std::max(bytes, System::kLeastBudget); }
