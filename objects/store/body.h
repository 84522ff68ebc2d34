// The contents of a string, an array, a dictionary or a stream, while they are in memory.
#pragma once

#include <span>
#include <string_view>

#include "objects/value.h"
#include "support/memory/owned.h"

namespace vern::objects {

// Where a stream's bytes lie.
struct StreamData {
    bool spilled = false;  // In the spill file, not the document's.
    int32_t start = 0;
    int32_t length = 0;     // Only when spilled.
    int32_t keyNumber = 0;  // Only when spilled: which of the document's keys encrypted them.
};

struct Body;
struct ReleaseBody {
    void operator()(Body* body) const;
};
using BodyPtr = std::unique_ptr<Body, ReleaseBody>;

// The head of one allocation. A string's bytes follow it, or else slots: an array's elements, a dictionary's keys and
// values in turn, or a stream's dictionary and then its StreamData.
struct alignas(OvoObj) Body {
    static constexpr size_t kMaxCount = UINT16_MAX;

    static BodyPtr newString(const char* bytes, size_t length);  // Zeros, without `bytes`.
    static BodyPtr newContainer(OvoObjType type, std::span<const OvoObj> slots, size_t capacity);
    static BodyPtr newStream(OvoObj dict, StreamData data);

    // Another owner, who keeps the body alive after the store has let it go.
    BodyPtr share() {
        ++owners;
        return BodyPtr(this);
    }

    char* chars() { return reinterpret_cast<char*>(this + 1); }
    std::string_view text() { return {chars(), count}; }
    std::span<OvoObj> slots() { return {reinterpret_cast<OvoObj*>(this + 1), type == OvoString ? 0U : count}; }
    StreamData& stream() { return *reinterpret_cast<StreamData*>(chars() + sizeof(OvoObj)); }

    // What it counts against the storage budget.
    int32_t cost() const;

    OvoObjType type;
    uint16_t count;
    uint16_t capacity;
    uint32_t owners = 1;
    uint32_t lastUse = 0;
};

}  // namespace vern::objects
