/*
 * Builds the tables that decode a Huffman code together with its magnitude bits. The constructor
 * derives a limit and an offset for each code length, then fills the quick table by running
 * decodeLong on short bit patterns. Later, decode goes to decodeLong only where the quick entry is
 * empty.
 */
#include "objects/filters/jpeg/huffman.h"

namespace vern::objects::jpeg {
namespace {

// A size of at most 11 keeps code and magnitude within 27 bits, so extend finds both in one 32-bit
// window.
bool isValidSymbol(uint8_t symbol, bool isAC) {
    constexpr int kLargestDCSize = 11, kLargestACSize = 10, kEndOfBlock = 0x00, kSixteenZeros = 0xF0;
    if (!isAC) return symbol <= kLargestDCSize;
    const int size = symbol & 0xF;
    return size == 0 ? symbol == kEndOfBlock || symbol == kSixteenZeros : size <= kLargestACSize;
}

}  // namespace

// Codes of one length are consecutive. With two codes of length 2 and one of length 3, the latter
// is 100; its offset is 2 - 4 = -2, so code 4 finds symbol 2.
HuffmanTable::HuffmanTable(Segment& segment, bool isAC) {
    int code = 0, total = 0;
    for (int length = 1; length <= kLongestCode; ++length, code *= 2) {
        const int count = segment.byte();
        offset_[length] = total - code;
        code += count;
        total += count;
        check(code < 1 << length);  // No code may be all ones.
        limit_[length] = code << (kLongestCode - length);
    }
    // Must come before the symbols are read, as it keeps them within symbols_.
    check(total <= (isAC ? kMostACCodes : kMostDCCodes));
    for (int i = 0; i < total; ++i) check(isValidSymbol(symbols_[i] = segment.byte(), isAC));
    fillQuickTable();
}

void HuffmanTable::fillQuickTable() {
    // Patterns from here on begin codes longer than kQuickBits, and their entries stay empty.
    const uint32_t end = limit_[kQuickBits] >> (kLongestCode - kQuickBits);
    for (uint32_t bits = 0; bits < end; ++bits) {
        const Coefficient coefficient = decodeLong(bits << (32 - kQuickBits));
        if (coefficient.length <= kQuickBits) quick_[bits] = coefficient;
    }
}

Coefficient HuffmanTable::decodeLong(uint32_t window) const {
    const uint32_t top = window >> kLongestCode;
    // Ensures that the search below stops at kLongestCode at the latest.
    check(top < limit_[kLongestCode]);
    int length = 1;
    while (top >= limit_[length]) ++length;
    return extend(symbols_[offset_[length] + int32_t(top >> (kLongestCode - length))], length, window);
}

// A magnitude whose first bit is 0 is negative: of three bits, 101 gives 5 and 010 gives 2 - 8 + 1
// = -5. A size of 0 gives 0.
Coefficient HuffmanTable::extend(uint8_t symbol, int codeLength, uint32_t window) {
    const int size = symbol & 0xF, range = 1 << size;
    const int bits = int(window >> (32 - codeLength - size)) & (range - 1);
    const int value = bits < range / 2 ? bits - range + 1 : bits;
    return {int16_t(value), uint8_t(symbol >> 4), uint8_t(codeLength + size)};
}

}  // namespace vern::objects::jpeg
