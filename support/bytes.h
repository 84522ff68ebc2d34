// Views of bytes, and the way text is handed to a C caller.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace vern {

using Bytes = std::span<const uint8_t>;
using MutableBytes = std::span<uint8_t>;

inline Bytes asBytes(std::string_view text) { return {reinterpret_cast<const uint8_t*>(text.data()), text.size()}; }
inline std::string_view asText(Bytes bytes) { return {reinterpret_cast<const char*>(bytes.data()), bytes.size()}; }

constexpr bool isDigit(int c) { return c >= '0' && c <= '9'; }
constexpr bool isSpace(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
constexpr char toUpperAscii(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

// The value of a hexadecimal digit, or -1.
constexpr int hexValue(int c) {
    if (isDigit(c)) return c - '0';
    return (c | 0x20) >= 'a' && (c | 0x20) <= 'f' ? (c | 0x20) - 'a' + 10 : -1;
}

bool equalIgnoringCase(std::string_view a, std::string_view b);

// Copies as much of `text` as fits beside a terminating zero, and answers the length copied. A null buffer asks for
// the whole length; a size below 1 takes nothing.
int32_t copyToBuffer(std::string_view text, char* buffer, int32_t size);

}  // namespace vern
