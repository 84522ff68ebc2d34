// The code words of ITU-T T.4, and lookup tables made from them.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace vern::objects::fax {

enum class Meaning : uint8_t { Invalid, Terminating, MakeUp, Vertical, Pass, Horizontal, EndOfLine, Extension };

// What a table says about the next bits. A word is often shorter than the index, so only `length`
// bits may be skipped. An Invalid code has length 0, and skipping it does not move.
struct Code {
    Meaning meaning = Meaning::Invalid;
    uint8_t length = 0;
    int16_t value = 0;  // a run, or a vertical offset
};

inline constexpr int kEndOfLineZeros = 11;

// Indexed by the next `bits` bits of data.
template <int bits>
struct Table {
    // At most 16. BitReader may stop refilling there, so a wider index could contain made-up zeros
    // while data remained.
    static constexpr int kBits = bits;
    std::array<Code, 1 << bits> codes;

    // Fills the entries whose index starts with `word`. With 12 bits, "0111" gives first 7 and
    // count 256, so entries 1792 to 2047 hold the white run of 2. A word must fit in `bits` and
    // must not be the beginning of another, or the later one added would overwrite entries of the
    // earlier.
    constexpr void add(std::string_view word, Meaning meaning, int value = 0) {
        size_t first = 0;
        for (const char bit : word) first = first * 2 + (bit == '1');
        const size_t count = size_t(1) << (bits - word.size());
        for (size_t i = 0; i < count; ++i) codes[first * count + i] = {meaning, uint8_t(word.size()), int16_t(value)};
    }

    // Adds the runs of `words`, which are separated by blanks: from 0 to 63, then the multiples of 64.
    constexpr void addRuns(std::string_view words, int run) {
        // A word's place in the list gives its run: 62, 63, 64, 128. Exactly one blank may
        // separate words, as a second would make an empty word, which fills the whole table.
        for (size_t start = 0; start < words.size(); run += run < 64 ? 1 : 64) {
            size_t end = start;
            while (end < words.size() && words[end] != ' ') ++end;
            // A long run is a make-up word followed by a terminating one: a white run of 200 is
            // "010111" for 192 and "10011" for 8.
            add(words.substr(start, end - start), run < 64 ? Meaning::Terminating : Meaning::MakeUp, run);
            start = end + 1;
        }
    }
};

template <int bits>
constexpr Table<bits> runTable(std::string_view words) {
    // Bit patterns that no word covers stay Invalid.
    Table<bits> table{};
    table.addRuns(words, 0);
    table.addRuns(
        "00000001000 00000001100 00000001101 000000010010 000000010011 000000010100 000000010101 000000010110 "
        "000000010111 000000011100 000000011101 000000011110 000000011111",
        1792);
    // Only the zeros are looked up, not the one after them. The decoder leaves them unskipped for
    // skipEndOfLine, as more zeros may come before that one.
    table.add("00000000000", Meaning::EndOfLine);
    table.add("000000001111", Meaning::Extension);
    return table;
}

inline constexpr auto kWhiteRuns = runTable<12>(
    "00110101 000111 0111 1000 1011 1100 1110 1111 10011 10100 00111 01000 001000 000011 110100 110101 101010 101011 "
    "0100111 0001100 0001000 0010111 0000011 0000100 0101000 0101011 0010011 0100100 0011000 00000010 00000011 "
    "00011010 00011011 00010010 00010011 00010100 00010101 00010110 00010111 00101000 00101001 00101010 00101011 "
    "00101100 00101101 00000100 00000101 00001010 00001011 01010010 01010011 01010100 01010101 00100100 00100101 "
    "01011000 01011001 01011010 01011011 01001010 01001011 00110010 00110011 00110100 "
    "11011 10010 010111 0110111 00110110 00110111 01100100 01100101 01101000 01100111 011001100 011001101 011010010 "
    "011010011 011010100 011010101 011010110 011010111 011011000 011011001 011011010 011011011 010011000 010011001 "
    "010011010 011000 010011011");

// One bit wider than the white table, because the longest black words have 13 bits.
inline constexpr auto kBlackRuns = runTable<13>(
    "0000110111 010 11 10 011 0011 0010 00011 000101 000100 0000100 0000101 0000111 00000100 00000111 000011000 "
    "0000010111 0000011000 0000001000 00001100111 00001101000 00001101100 00000110111 00000101000 00000010111 "
    "00000011000 000011001010 000011001011 000011001100 000011001101 000001101000 000001101001 000001101010 "
    "000001101011 000011010010 000011010011 000011010100 000011010101 000011010110 000011010111 000001101100 "
    "000001101101 000011011010 000011011011 000001010100 000001010101 000001010110 000001010111 000001100100 "
    "000001100101 000001010010 000001010011 000000100100 000000110111 000000111000 000000100111 000000101000 "
    "000001011000 000001011001 000000101011 000000101100 000001011010 000001100110 000001100111 "
    "0000001111 000011001000 000011001001 000001011011 000000110011 000000110100 000000110101 0000001101100 "
    "0000001101101 0000001001010 0000001001011 0000001001100 0000001001101 0000001110010 0000001110011 0000001110100 "
    "0000001110101 0000001110110 0000001110111 0000001010010 0000001010011 0000001010100 0000001010101 0000001011010 "
    "0000001011011 0000001100100 0000001100101");

inline constexpr auto kModes = [] {
    Table<kEndOfLineZeros> table{};
    // The words below are in order of offset, from -3 to 3. So "1" means 0 and "010" means -1:
    // with the reference line's change at 100, the row changes at 99.
    int offset = -3;
    for (const char* word : {"0000010", "000010", "010", "1", "011", "000011", "0000011"})
        table.add(word, Meaning::Vertical, offset++);
    table.add("0001", Meaning::Pass);
    table.add("001", Meaning::Horizontal);
    table.add("0000001111", Meaning::Extension);
    table.add("00000000000", Meaning::EndOfLine);
    return table;
}();

}  // namespace vern::objects::fax
