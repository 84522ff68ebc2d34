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

// A failed allocation asks for 0 bytes and is tried only once more, so it gets all that can be spared.
KSBool OvoMemCallback(int32_t amount, void*) {
    return entry([&] {
        int64_t wanted = amount > 0 ? amount : INT32_MAX;
        for (Store* store = OvoFindLeastRecentDoc(0); store && wanted > 0;
             store = OvoFindLeastRecentDoc(store->lastUse())) {
            wanted -= store->giveBack(wanted);
        }
        return amount == 0 || wanted <= 0;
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
