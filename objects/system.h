#pragma once

#include <array>

#include <vern/objects.h>

namespace vern::objects {

class Store;

// The object system's process-wide state. It is a plain variable because every use of an object starts here.
struct System {
    static constexpr int32_t kLeastBudget = 100000;

    std::array<Store*, 256> stores = {};  // By the slot in an ObjectId.
    OvoTempPathProc tempPathProc = nullptr;
    int32_t budget = kLeastBudget;  // For each document.
    uint64_t clock = 0;             // Orders the documents by their last use.
    bool started = false;
};

inline constinit System gSystem;

}  // namespace vern::objects
