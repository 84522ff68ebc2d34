// Glyph names that spell out a character's number, as "uni00E4" or "u1F600". Producers that number the glyphs of a
// font as they come write these for glyphs that have no name of their own, so they mean exactly the characters that
// a listed name would.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

#include "resources/glyph_lists.h"

namespace vern::resources {

namespace numbered {

constexpr std::string_view kBmpPrefix = "uni";  // then exactly four digits
constexpr std::string_view kAnyPrefix = "u";    // then four to six
constexpr size_t kBmpDigits = 4, kFewestDigits = 4, kMostDigits = 6;
constexpr char32_t kFirstSurrogate = 0xD800, kLastSurrogate = 0xDFFF, kLastCharacter = 0x10FFFF;

// Only capitals are hexadecimal digits in such a name: "uni00e4" is a name like any other.
constexpr std::optional<char32_t> hexValue(std::string_view digits) {
    char32_t value = 0;
    for (const char c : digits) {
        const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        if (digit < 0) return std::nullopt;
        value = value << 4 | char32_t(digit);
    }
    return value;
}

constexpr std::optional<char32_t> character(std::optional<char32_t> value) {
    if (!value || *value > kLastCharacter || (*value >= kFirstSurrogate && *value <= kLastSurrogate)) {
        return std::nullopt;
    }
    return value;
}

// The characters beyond Latin-1 that our glyph lists name.
constexpr std::pair<char32_t, const char*> kListedBeyondLatin1[] = {
    {0x0131, "dotlessi"},
    {0x0141, "Lslash"},
    {0x0142, "lslash"},
    {0x0152, "OE"},
    {0x0153, "oe"},
    {0x0160, "Scaron"},
    {0x0161, "scaron"},
    {0x0178, "Ydieresis"},
    {0x017D, "Zcaron"},
    {0x017E, "zcaron"},
    {0x0192, "florin"},
    {0x02C6, "circumflex"},
    {0x02C7, "caron"},
    {0x02D8, "breve"},
    {0x02D9, "dotaccent"},
    {0x02DA, "ring"},
    {0x02DB, "ogonek"},
    {0x02DC, "tilde"},
    {0x02DD, "hungarumlaut"},
    {0x2013, "endash"},
    {0x2014, "emdash"},
    {0x2018, "quoteleft"},
    {0x2019, "quoteright"},
    {0x201A, "quotesinglbase"},
    {0x201C, "quotedblleft"},
    {0x201D, "quotedblright"},
    {0x201E, "quotedblbase"},
    {0x2020, "dagger"},
    {0x2021, "daggerdbl"},
    {0x2022, "bullet"},
    {0x2026, "ellipsis"},
    {0x2030, "perthousand"},
    {0x2039, "guilsinglleft"},
    {0x203A, "guilsinglright"},
    {0x2044, "fraction"},
    {0x2122, "trademark"},
    {0x2212, "minus"},
    {0xFB01, "fi"},
    {0xFB02, "fl"},
};

constexpr char32_t kNoBreakSpace = 0xA0, kSoftHyphen = 0xAD, kLastLatin1 = 0xFF;

}  // namespace numbered

// The character that a numbered name spells, if it is one: a name that is cut short, has digits that are not
// capital hexadecimal, or spells a surrogate or a number beyond the last character, is not.
constexpr std::optional<char32_t> characterOfNumberedName(std::string_view name) {
    using namespace numbered;
    if (name.starts_with(kBmpPrefix) && name.size() == kBmpPrefix.size() + kBmpDigits) {
        if (auto value = character(hexValue(name.substr(kBmpPrefix.size())))) return value;
    }
    if (!name.starts_with(kAnyPrefix)) return std::nullopt;
    const size_t digits = name.size() - kAnyPrefix.size();
    if (digits < kFewestDigits || digits > kMostDigits) return std::nullopt;
    return character(hexValue(name.substr(kAnyPrefix.size())));
}

// The name that our glyph lists give a character, or empty. The no-break space and the soft hyphen are named as the
// Windows character set names them.
constexpr std::string_view listedNameOf(char32_t character) {
    using namespace numbered;
    if (character == kNoBreakSpace) return "space";
    if (character == kSoftHyphen) return "hyphen";
    if (character <= kLastLatin1) return kLatin1Glyphs[character] ? kLatin1Glyphs[character] : "";
    for (const auto& [listed, name] : kListedBeyondLatin1) {
        if (listed == character) return name;
    }
    return "";
}

// The character beyond Latin-1 that our glyph lists give a name, if they do.
constexpr std::optional<char32_t> characterOfListedName(std::string_view name) {
    for (const auto& [listed, listedName] : numbered::kListedBeyondLatin1) {
        if (name == listedName) return listed;
    }
    return std::nullopt;
}

// The listed name of the character that a numbered name spells, or else the name itself.
constexpr std::string_view plainGlyphName(std::string_view name) {
    if (name.empty() || name.front() != 'u') return name;
    const std::optional<char32_t> character = characterOfNumberedName(name);
    const std::string_view listed = character ? listedNameOf(*character) : "";
    return listed.empty() ? name : listed;
}

}  // namespace vern::resources
