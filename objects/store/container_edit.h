#pragma once

#include "objects/store/store.h"

namespace vern::objects {

// A change to the slots of an array, a dictionary or a stream. It keeps the container in memory and the links of its
// parts true. Only `admit` and `resize` can fail, so a caller who does those first changes all or nothing.
class ContainerEdit {
public:
    ContainerEdit(OvoObj container, OvoObjType type);

    Body& body() const { return *entry_.body; }
    std::span<OvoObj> slots() const { return body().slots(); }

    // Raises unless `value` may be stored at `index`, which need not exist yet.
    void admit(OvoObj value, size_t index = SIZE_MAX);
    // New slots hold null. Slots that are cut off must hold no parts.
    void resize(size_t count);
    // Stores an admitted value, and answers the one before, which is now free to be stored elsewhere.
    OvoObj put(size_t index, OvoObj value);
    // Empties the slot, leaving a part that was in it fit for no container.
    void strand(size_t index);

private:
    Store& store_;
    Store::Lock lock_;
    ObjectId id_;
    Entry& entry_;
};

// The most slots that a container can be given. One that is read from a file may have more.
inline constexpr size_t kMaxSlots = 32766;

}  // namespace vern::objects
