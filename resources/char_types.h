// The class of each host character, as the word finder sees it.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>

namespace vern::resources {

// `PDCharType` bits by host code.
inline constexpr std::array<uint16_t, 256> kHostCharTypes = [] {
    constexpr uint16_t kLetter = 0x0002, kDigit = 0x0008, kSymbol = 0x0010, kHyphen = 0x0020, kSpace = 0x0100,
                       kComma = 0x0200, kPeriod = 0x0400, kDiacritic = 0x0800, kSentence = 0x2000, kBreaks = 0x8000;
    constexpr uint16_t kSeparator = kSymbol | kBreaks;

    std::array<uint16_t, 256> types{};
    auto range = [&](size_t first, size_t last, uint16_t type) {
        for (size_t code = first; code <= last; ++code) types[code] = type;
    };
    auto each = [&](std::initializer_list<int> codes, uint16_t type) {
        for (int code : codes) types[code] = type;
    };

    range(' ', 0xFF, kSeparator);
    range('0', '9', kDigit);
    range('A', 'Z', kLetter);
    range('a', 'z', kLetter);
    range(0xC0, 0xFF, kLetter | kDiacritic);
    each({0x8A, 0x8C, 0x9A, 0x9C, 0x9F}, kLetter | kDiacritic);  // Scaron, OE, scaron, oe, Ydieresis
    each({0xB5, 0xC6, 0xDE, 0xDF, 0xE6, 0xFE}, kLetter);         // mu, AE, Thorn, germandbls, ae, thorn
    each({0xD7, 0xF7}, kSeparator);                              // multiply, divide
    each({' ', 0xA0}, kSeparator | kSpace);
    each({'-', 0xAD}, kSeparator | kHyphen);
    each({'!', ':', ';', '?'}, kSeparator | kSentence);
    each({','}, kSeparator | kSentence | kComma);
    each({'.'}, kSeparator | kSentence | kPeriod);
    each({'\'', 0x92}, kSymbol);  // an apostrophe stays inside its word
    each({'^', '~', 0x88, 0x98}, kSeparator | kDiacritic);
    each({'`', 0xA8, 0xAF, 0xB4, 0xB8}, kSymbol | kDiacritic);
    return types;
}();

}  // namespace vern::resources
