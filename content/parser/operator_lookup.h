// Finds an operator by its spelling with one multiplication and one comparison.
#pragma once

#include <array>

#include "content/list/operator.h"

namespace vern::content {

inline constexpr size_t kMaxOperatorLength = 3;

// The bytes of a spelling, the first one highest.
constexpr uint32_t operatorKey(std::string_view spelling) {
    uint32_t key = 0;
    for (const char byte : spelling) key = key << 8 | uint8_t(byte);
    return key;
}

class OperatorTable {
public:
    constexpr OperatorTable() {
        while (!tryToFill()) multiplier_ += 2 * kGoldenRatio;
    }

    constexpr Op find(uint32_t key) const {
        const uint32_t slot = slots_[slotOf(key)];
        return slot >> 8 == key && key != 0 ? Op(slot & 0xFF) : Op::Unknown;
    }

private:
    static constexpr int kSlotBits = 9;
    static constexpr uint32_t kGoldenRatio = 0x9E3779B1;

    constexpr size_t slotOf(uint32_t key) const { return key * multiplier_ >> (32 - kSlotBits); }

    // False if two operators want the same slot.
    constexpr bool tryToFill() {
        slots_ = {};
        for (uint32_t op = 0; op < std::size(kOperators); ++op) {
            const uint32_t key = operatorKey(kOperators[op].name);
            uint32_t& slot = slots_[slotOf(key)];
            if (slot != 0) return false;
            slot = key << 8 | op;
        }
        return true;
    }

    uint32_t multiplier_ = kGoldenRatio;
    std::array<uint32_t, 1 << kSlotBits> slots_{};  // a key, then its operator in the low byte
};

inline constexpr OperatorTable kOperatorTable;

constexpr Op findOperator(std::string_view spelling) {
    return spelling.size() <= kMaxOperatorLength ? kOperatorTable.find(operatorKey(spelling)) : Op::Unknown;
}

}  // namespace vern::content
