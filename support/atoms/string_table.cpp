/*
 * Numbers strings by keeping their views in a vector and finding them again through a hash table
 * of indexes. A new text is copied into a block before addStatic gives it the next number. Blocks
 * are never resized, so the views stay valid as the vectors grow.
 */
#include "support/atoms/string_table.h"

#include <algorithm>

namespace vern {
namespace {

constexpr size_t kFirstSlotCount = 64;
constexpr size_t kBlockSize = 2048;

// FNV-1a: names are short, and it has nothing to set up.
uint32_t hashOf(std::string_view text) {
    uint32_t hash = 2166136261;
    for (const char c : text) hash = (hash ^ uint8_t(c)) * 16777619;
    return hash ^ hash >> 16;
}

}  // namespace

// The slot that holds the text, or else the free one where it belongs.
size_t StringTable::slotFor(std::string_view text) const {
    const size_t mask = slots_.size() - 1;
    size_t slot = hashOf(text) & mask;
    while (slots_[slot] != kNone && strings_[slots_[slot]] != text) slot = (slot + 1) & mask;
    return slot;
}

uint16_t StringTable::intern(std::string_view text) {
    if (const uint16_t index = find(text); index != kNone) return index;
    // Numbers run from 0 to 65534, because 65535 is kNone and marks a free slot.
    require(size() < kNone, GeneralError::NoMemory);
    return addStatic(store(text));
}

uint16_t StringTable::addStatic(std::string_view text) {
    // Growing before the append keeps free slots in the table, and a free slot is what ends a
    // failed search in slotFor. The 33rd string turns 64 slots into 128.
    if (2 * size() >= slots_.size()) growSlots();
    strings_.push_back(text);
    return slots_[slotFor(text)] = uint16_t(size() - 1);
}

void StringTable::growSlots() {
    slots_ = Vector<uint16_t>(std::max(2 * slots_.size(), kFirstSlotCount), kNone);
    for (size_t index = 0; index < size(); ++index) slots_[slotFor(strings_[index])] = uint16_t(index);
}

std::string_view StringTable::store(std::string_view text) {
    const size_t needed = text.size() + 1;
    if (needed > roomLeft_) {
        // A text of 3000 characters gets a block of exactly 3001 bytes.
        const size_t blockSize = std::max(needed, kBlockSize);
        blocks_.push_back(makeUninitialized<char>(blockSize));
        room_ = blocks_.back().get();
        roomLeft_ = blockSize;
    }
    char* copy = std::exchange(room_, room_ + needed);
    roomLeft_ -= needed;
    copy[text.copy(copy, text.size())] = '\0';
    return {copy, text.size()};
}

}  // namespace vern
