#include "objects/access.h"
#include "objects/resolve.h"

namespace vern::objects {
namespace {

constexpr int kDeepestLevel = 10;

void destroy(OvoObj obj) {
    if (isDirectScalar(obj) || isNull(obj)) return;
    Store& store = *storeOf(obj);
    const Store::Lock lock(store);
    // Loading it also loads its container, if any, whose tree is about to change.
    if (Body* body = store.body(obj)) {
        store.entryAt(obj.body & ~kMaxIndex);  // The head of the free chain: from here on nothing can fail.
        for (const OvoObj slot : body->slots()) {
            if (Entry* part = store.partOf(obj.body, slot)) part->home = Home::Memory;
        }
    }
    store.free(obj.body);
}

// The containers on the way down, which a cycle leads back to.
struct Path {
    OvoObj obj;
    const Path* above;
    int level;

    bool holds(OvoObj other) const { return identityOf(other) == identityOf(obj) || (above && above->holds(other)); }
};

void OvoObjDestroyBelow(const Path& path) {
    const OvoObjType type = OvoObjGetType(path.obj);
    if (path.level <= kDeepestLevel && (type == OvoDict || type == OvoArray || type == OvoStream)) {
        const size_t step = type == OvoDict ? 2 : 1;
        for (size_t index = step - 1;; index += step) {
            const std::span<OvoObj> slots = bodyOf(path.obj, type).slots();
            if (index >= slots.size()) break;
            const OvoObj child = slots[index];
            if (!isDirectScalar(child) && !path.holds(child)) OvoObjDestroyBelow({child, &path, path.level + 1});
        }
    }
    destroy(path.obj);
}

}  // namespace
}  // namespace vern::objects

void OvoObjDestroy(OvoObj obj) {
    vern::entry([&] { vern::objects::destroy(obj); });
}

void OvoObjDestroyTree(OvoObj obj) {
    vern::entry([&] { vern::objects::OvoObjDestroyBelow({obj, nullptr, 0}); });
}
