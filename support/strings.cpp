/*
 * Wraps the C string and memory functions so that they accept null pointers, and converts between
 * text and integers. Null text reads as empty or finds nothing, and a null destination is left
 * alone. Numbers go out through writeDecimal and come in through scanInt32, which both work in 64
 * bits so that the 32-bit limits need no special case.
 */
#include <algorithm>
#include <charconv>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include <vern/support/strings.h>

#include "support/arithmetic.h"
#include "support/bytes.h"

using namespace vern;

namespace {

size_t atLeastZero(int32_t count) { return std::max(count, 0); }

// Null bytes or a negative count give an empty view.
std::string_view view(const void* bytes, int32_t count) {
    if (!bytes) return {};
    return {static_cast<const char*>(bytes), atLeastZero(count)};
}

const char* orEmpty(const char* text) { return text ? text : ""; }

void* addressIn(std::string_view text, size_t position) {
    return position == std::string_view::npos ? nullptr : const_cast<char*>(text.data() + position);
}

// memcmp and strcmp promise only the sign of their answer, so it is reduced to -1, 0 or 1.
int sign(int value) { return (value > 0) - (value < 0); }

uint8_t toUpperWindows(uint8_t c) {
    constexpr uint8_t kScaron = 0x9A, kOe = 0x9C, kZcaron = 0x9E, kAgrave = 0xE0, kDivide = 0xF7, kYdieresis = 0xFF;
    constexpr uint8_t kCapitalYdieresis = 0x9F;
    // In the Windows Latin code page the capitals stand 0x10 below these three letters, but 0x20
    // below those from 0xE0 on: 0x9A becomes 0x8A and 0xE9 becomes 0xC9. 0xF7 is the division sign
    // and has no capital.
    if (c == kScaron || c == kOe || c == kZcaron) return c - 0x10;
    if (c == kYdieresis) return kCapitalYdieresis;
    if (c >= kAgrave && c != kDivide) return c - 0x20;
    return toUpperAscii(char(c));
}

void writeDecimal(int64_t value, char* buffer) {
    if (!buffer) return;
    // The longest value has 11 characters, so a buffer of 12 holds it with the terminator.
    constexpr size_t kLongest = sizeof "-2147483648" - 1;
    *std::to_chars(buffer, buffer + kLongest, value).ptr = '\0';
}

}  // namespace

bool vern::equalIgnoringCase(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, {}, toUpperAscii, toUpperAscii);
}

int32_t vern::copyToBuffer(std::string_view text, char* buffer, int32_t size) {
    // Without a buffer the answer is the length needed, not counting the terminator.
    if (!buffer) return int32_t(text.size());
    if (size < 1) return 0;
    // Helvetica in a buffer of 4 becomes Hel and answers 3.
    const size_t length = text.copy(buffer, size - 1);
    buffer[length] = '\0';
    return int32_t(length);
}

void KSmemclear(void* bytes, int32_t count) { KSmemset(bytes, 0, count); }

void KSmemset(void* bytes, int value, int32_t count) {
    // A negative count would turn into a huge size_t.
    if (count > 0 && bytes) std::memset(bytes, value, count);
}

// Goes through memmove, so the two ranges may overlap.
void KSmemcpy(void* to, const void* from, int32_t count) { KSmemmove(to, from, count); }

void KSmemmove(void* to, const void* from, int32_t count) {
    if (count > 0 && to && from) std::memmove(to, from, count);
}

int KSmemcmp(const void* a, const void* b, int32_t count) {
    return count > 0 && a && b ? sign(std::memcmp(a, b, count)) : 0;
}

void* KSmemchr(const void* bytes, int value, int32_t count) {
    const std::string_view text = view(bytes, count);
    // Only the low byte of the value counts: 0x141 finds 0x41.
    return addressIn(text, text.find(char(value)));
}

void* KSmemsubmem(const void* bytes, int32_t count, const void* pattern, int32_t patternCount) {
    const std::string_view text = view(bytes, count);
    return addressIn(text, text.find(view(pattern, patternCount)));
}

void* KSmemrsubmem(const void* bytes, int32_t count, const void* pattern, int32_t patternCount) {
    const std::string_view text = view(bytes, count);
    // An empty pattern is found just after the last byte here, but at the first one in
    // KSmemsubmem.
    return addressIn(text, text.rfind(view(pattern, patternCount)));
}

size_t KSstrlen(const char* text) { return text ? std::strlen(text) : 0; }
char* KSstrcpy(char* to, const char* from) { return to ? std::strcpy(to, orEmpty(from)) : nullptr; }
// As with strncpy itself, text of count or more characters gets no terminator, and shorter text is
// padded with zeros.
char* KSstrncpy(char* to, const char* from, size_t count) {
    return to ? std::strncpy(to, orEmpty(from), count) : nullptr;
}
char* KSstrcat(char* to, const char* from) { return to ? std::strcat(to, orEmpty(from)) : nullptr; }
char* KSstrncat(char* to, const char* from, size_t count) {
    return to ? std::strncat(to, orEmpty(from), count) : nullptr;
}
int KSstrcmp(const char* a, const char* b) { return sign(std::strcmp(orEmpty(a), orEmpty(b))); }
int KSstrncmp(const char* a, const char* b, size_t count) { return std::strncmp(orEmpty(a), orEmpty(b), count); }
char* KSstrchr(const char* text, int c) { return text ? const_cast<char*>(std::strchr(text, c)) : nullptr; }
char* KSstrrchr(const char* text, int c) { return text ? const_cast<char*>(std::strrchr(text, c)) : nullptr; }
char* KSstrstr(const char* text, const char* pattern) {
    return text ? const_cast<char*>(std::strstr(text, orEmpty(pattern))) : nullptr;
}
int KSisspace(int c) { return isSpace(c); }
int KSisdigit(int c) { return isDigit(c); }

int KSsprintf(char* buffer, const char* format, ...) {
    if (!buffer) return 0;
    va_list arguments;
    va_start(arguments, format);
    const int length = std::vsprintf(buffer, orEmpty(format), arguments);
    va_end(arguments);
    return length;
}

// SIZE_MAX serves as no limit; the first difference or the terminator ends the loop.
int KSstrcasecmp(const char* a, const char* b) { return KSstrncasecmp(a, b, SIZE_MAX); }

int KSstrncasecmp(const char* a, const char* b, size_t count) {
    a = orEmpty(a);
    b = orEmpty(b);
    for (size_t i = 0; i < count; ++i) {
        // Bytes compare as signed values, so those from 0x80 up sort before ASCII.
        const int difference = int8_t(toUpperAscii(a[i])) - int8_t(toUpperAscii(b[i]));
        // With no difference, a zero in a means that b ends here too.
        if (difference != 0 || a[i] == '\0') return difference;
    }
    return 0;
}

void KSuppercase(char* text) {
    if (!text) return;
    // The uint8_t parameter keeps bytes from 0x80 up positive even where char is signed.
    for (; *text; ++text) *text = char(toUpperWindows(*text));
}

void Int32ToCString(int32_t value, char* buffer) { writeDecimal(value, buffer); }
void Uns32ToCString(uint32_t value, char* buffer) { writeDecimal(value, buffer); }
void Int16ToCString(int16_t value, char* buffer) { writeDecimal(value, buffer); }
void Uns16ToCString(uint16_t value, char* buffer) { writeDecimal(value, buffer); }

namespace {

const char* scanInt32(const char* text, int32_t& value) {
    constexpr int64_t kBeyondRange = int64_t(1) << 32;
    while (isSpace(*text)) ++text;
    const bool negative = *text == '-';
    if (negative || *text == '+') ++text;

    int64_t number = 0;
    // Capped at 2 to the power 32 after each digit, so the next multiplication cannot overflow,
    // yet the number stays outside int32_t and saturates: 99999999999 ends as 2147483647.
    for (; isDigit(*text); ++text) number = std::min(number * 10 + (*text - '0'), kBeyondRange);
    value = saturate<int32_t>(negative ? -number : number);
    // Without digits the value is 0 and the answer points past the white space and the sign.
    return text;
}

}  // namespace

const char* KSScanInt32(const char* text, int32_t* value) {
    int32_t number = 0;
    // Null text gives the value 0 and a null end.
    const char* end = text ? scanInt32(text, number) : nullptr;
    if (value) *value = number;
    return end;
}

int32_t CStringToInt32(const char* text) {
    int32_t value = 0;
    if (text) scanInt32(text, value);
    return value;
}

uint32_t CStringToUns32(const char* text) { return CStringToInt32(text); }
// Saturates a second time for the narrower type: 70000 gives 32767.
int16_t CStringToInt16(const char* text) { return saturate<int16_t>(CStringToInt32(text)); }
uint16_t CStringToUns16(const char* text) { return std::min(CStringToInt32(text), UINT16_MAX); }
