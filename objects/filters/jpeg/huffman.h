#pragma once

#include <array>

#include "objects/filters/jpeg/input.h"

namespace vern::objects::jpeg {

// A symbol, with the magnitude bits that follow it worked in.
struct Coefficient {
    int16_t value;  // 0 for the end of a block and for a run of sixteen zeros
    uint8_t zerosBefore;
    uint8_t length;  // of all its bits
};

class HuffmanTable {
public:
    HuffmanTable(Segment& segment, bool isAC);

    [[gnu::always_inline]] Coefficient decode(Input& input, Bits& bits) const {
        input.refill(bits);
        Coefficient coefficient = quick_[bits.peek(kQuickBits)];
        if (coefficient.length == 0) coefficient = decodeLong(bits.peek(32));
        bits.skip(coefficient.length);
        // Zeros may complete a code that meets a marker, but not a magnitude.
        if (bits.count < 0) [[unlikely]]
            check(coefficient.value == 0);
        return coefficient;
    }

private:
    static constexpr int kQuickBits = 11;
    static constexpr int kLongestCode = 16;
    static constexpr int kMostDCCodes = 12, kMostACCodes = 162;

    static Coefficient extend(uint8_t symbol, int codeLength, uint32_t window);
    Coefficient decodeLong(uint32_t window) const;
    void fillQuickTable();

    // For each length: the first 16-bit window beyond its codes, and what to add to a code to index its symbol.
    std::array<uint32_t, kLongestCode + 1> limit_ = {};
    std::array<int32_t, kLongestCode + 1> offset_ = {};
    std::array<uint8_t, kMostACCodes> symbols_ = {};
    // Whole coefficients, by their bits; a length of 0 where there are more bits than these.
    std::array<Coefficient, 1 << kQuickBits> quick_ = {};
};

}  // namespace vern::objects::jpeg
