#pragma once

#include <vern/support/memory.h>

#include "support/error.h"

namespace vern {

// Who gives memory back first. What is cheapest to rebuild stands highest.
enum class MemoryPriority : uint32_t {
    DiskCacheIndex = 300,
    Images = 200,
    Fonts = 200,
    PageContents = 150,
    WordFinder = 145,
    GlyphProcedures = 140,
    ObjectStore = 100,
    Resources = 10,
    MachineCaches = 5,
    MachineLastResort = 1,
};

// Keeps a method `bool (int32_t amount)` of its owner registered as a memory callback:
//     MemoryCallback<&Cache::giveBack> callback_{this, MemoryPriority::Images};
// Make it the owner's last member, so that it never sees the owner half made or half destroyed.
template <auto method>
class MemoryCallback;

template <class Owner, bool (Owner::*method)(int32_t)>
class MemoryCallback<method> {
public:
    MemoryCallback(Owner* owner, MemoryPriority priority) : owner_(owner) {
        MemRegisterClientCallback(call, owner, uint32_t(priority));
    }
    ~MemoryCallback() { MemUnregisterClientCallback(call, owner_); }
    MemoryCallback(const MemoryCallback&) = delete;

private:
    static KSBool call(int32_t amount, void* owner) {
        return entry([&] { return (static_cast<Owner*>(owner)->*method)(amount); });
    }

    Owner* owner_;
};

}  // namespace vern
