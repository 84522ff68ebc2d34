/*
 * Changes the slots of a container while keeping each direct part's record of where it lives in
 * step. A caller admits a value, resizes if needed, and then puts it.
 */
#include "objects/store/container_edit.h"

#include <algorithm>

#include "objects/resolve.h"

namespace vern::objects {
namespace {

Store& storeOfContainer(OvoObj container, OvoObjType type) {
    Store* store = storeOf(container);
    if (!store) OvoRaiseTypeError(type);
    return *store;
}

Entry& loadedEntry(Store& store, OvoObj container, OvoObjType type) {
    // Called to check the type and bring the body into memory before the entry is fetched.
    bodyOf(container, type);
    return store.fetch(container.body);
}

}  // namespace

ContainerEdit::ContainerEdit(OvoObj container, OvoObjType type)
    : store_(storeOfContainer(container, type)),
      lock_(store_),
      id_(container.body),
      entry_(loadedEntry(store_, container, type)) {}

void ContainerEdit::admit(OvoObj value, size_t index) {
    if (isDirectScalar(value)) return;
    require(slotOf(value.body) == store_.slot(), ObjectError::BadContainer);
    if (isIndirect(value) || !store_.body(value)) return;
    // A part already in this very slot may be stored there again, although it has a container.
    if (index < slots().size() && identityOf(slots()[index]) == identityOf(value)) return;

    const Entry& entry = store_.fetch(value.body);
    // Storing the root that holds this container would close a ring of direct parts.
    const bool holdsUs = store_.rootOf(id_) == value.body;
    require(entry.home != Home::Container && !entry.stranded && !holdsUs, ObjectError::BadContainer);
}

void ContainerEdit::resize(size_t count) {
    const size_t before = body().count;
    // Tested only on growth, so an oversized container from a file can still shrink.
    if (count > before) require(count <= kMaxSlots, ObjectError::ContainerFull);
    if (count > body().capacity) {
        // Grows by half: from 10 slots to 11 makes room for 15.
        const size_t capacity = std::clamp(before + before / 2, count, kMaxSlots);
        store_.replaceBody(id_, Body::newContainer(body().type, slots(), capacity));
    }
    body().count = uint16_t(count);
    for (size_t index = before; index < count; ++index) slots()[index] = kNull;
    store_.markChanged(id_);
}

OvoObj ContainerEdit::put(size_t index, OvoObj value) {
    const OvoObj before = std::exchange(slots()[index], value);
    // Releases the old part before claiming the new one, so that putting back the same part leaves
    // it linked.
    if (Entry* part = store_.partOf(id_, before)) part->home = Home::Memory;
    if (Entry* part = isDirectComposite(value) ? store_.find(value) : nullptr; part && part->body) {
        part->home = Home::Container;
        part->link = id_;
    }
    store_.markChanged(id_);
    return before;
}

void ContainerEdit::strand(size_t index) {
    // Must precede put, which unlinks the part.
    if (Entry* part = store_.partOf(id_, slots()[index])) part->stranded = true;
    put(index, kNull);
}

}  // namespace vern::objects
