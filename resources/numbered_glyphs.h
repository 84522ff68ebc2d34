// Glyph names that spell out a character's number, as "uni00E4" or "u1F600". Producers that number the glyphs of a
// font as they come write these for glyphs that have no name of their own, so they mean exactly the characters that
// a listed name would.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

#include "resources/glyph_lists.h"
#include "resources/usual_glyph_names.h"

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

// The usual glyph name of a character, or empty: a font's program names its glyphs so, whether or not the host's
// character set has the character. The no-break space and the soft hyphen are named as the Windows character set
// names them.
constexpr std::string_view listedNameOf(char32_t character) {
    using namespace numbered;
    if (character == kNoBreakSpace) return "space";
    if (character == kSoftHyphen) return "hyphen";
    if (character <= kLastLatin1) return kLatin1Glyphs[character] ? kLatin1Glyphs[character] : "";
    const auto named = std::ranges::lower_bound(kUsualNamesBeyondLatin1, character, {}, &UsualName::character);
    return named != std::end(kUsualNamesBeyondLatin1) && named->character == character ? &kUsualNameText[named->at]
                                                                                       : "";
}

// The character beyond Latin-1 whose usual glyph name this is, if it is one.
constexpr std::optional<char32_t> characterOfListedName(std::string_view name) {
    const auto rowName = [](uint16_t row) {
        return std::string_view(&kUsualNameText[kUsualNamesBeyondLatin1[row].at]);
    };
    const auto named = std::ranges::lower_bound(kUsualNamesByName, name, {}, rowName);
    if (named == std::end(kUsualNamesByName) || rowName(*named) != name) return std::nullopt;
    return kUsualNamesBeyondLatin1[*named].character;
}

// The listed name of the character that a numbered name spells, or else the name itself.
constexpr std::string_view plainGlyphName(std::string_view name) {
    if (name.empty() || name.front() != 'u') return name;
    const std::optional<char32_t> character = characterOfNumberedName(name);
    const std::string_view listed = character ? listedNameOf(*character) : "";
    return listed.empty() ? name : listed;
}

}  // namespace vern::resources
