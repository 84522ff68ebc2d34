#pragma once

#include <cstdint>

#include "support/memory/containers.h"

namespace vern {

// Numbers strings in the order in which they are first seen. Their text never moves, and ends in a zero.
class StringTable {
public:
    static constexpr uint16_t kNone = UINT16_MAX;

    uint16_t find(std::string_view text) const { return slots_.empty() ? kNone : slots_[slotFor(text)]; }

    // The string's number, adding a copy if it is new. Raises 0x40000002 when the numbers run out.
    uint16_t intern(std::string_view text);

    // Adds a new string that outlives the table, without copying it.
    uint16_t addStatic(std::string_view text);

    std::string_view operator[](uint16_t index) const { return strings_[index]; }
    size_t size() const { return strings_.size(); }

private:
    size_t slotFor(std::string_view text) const;
    void growSlots();
    std::string_view store(std::string_view text);

    Vector<std::string_view> strings_;
    Vector<uint16_t> slots_;  // open addressing: a power of two, at most half full
    Vector<Block<char[]>> blocks_;
    char* room_ = nullptr;
    size_t roomLeft_ = 0;
};

}  // namespace vern
