/*
 * Turns strings, names and numbers into PostScript text on a stream. The token writers end in
 * PSWriteChar or PSWriteBytes, which raise when the stream does not take what it was given. Only
 * the Sp forms put a space after their token, so callers separate the others where the syntax
 * needs it.
 */
#include "support/streams/postscript_writer.h"

#include <algorithm>
#include <charconv>

#include <vern/errors.h>
#include <vern/support/geometry.h>

#include "support/atoms/atoms.h"

namespace vern {
namespace {

constexpr size_t kLineLength = 72;
constexpr int kDecimals = 4;
constexpr size_t kNumberSize = 16;

// What follows the backslash in the byte's two-character escape; 0 when it has none.
char escapeLetter(uint8_t byte, bool binaryOK) {
    // Line ends are escaped even for binary output, since a PostScript reader turns a bare CR or
    // CR LF inside a string into LF.
    switch (byte) {
    case '\r': return 'r';
    case '\n': return 'n';
    case '\b': return binaryOK ? '\0' : 'b';
    case '\t': return binaryOK ? '\0' : 't';
    case '\f': return binaryOK ? '\0' : 'f';
    case '\\':
    case '(':
    case ')': return static_cast<char>(byte);
    default: return '\0';
    }
}

// Answers the columns taken.
size_t writeStringByte(KSStm stm, uint8_t byte, bool binaryOK) {
    const auto emit = [&](auto... characters) {
        (PSWriteChar(stm, static_cast<char>(characters)), ...);
        return sizeof...(characters);
    };
    if (const char letter = escapeLetter(byte, binaryOK)) return emit('\\', letter);
    if (binaryOK || (byte >= ' ' && byte < 0x80)) return emit(byte);
    // Three octal digits, so that a digit after the escape is not read as part of it: 0xE9 gives
    // \351.
    return emit('\\', '0' + byte / 64, '0' + byte / 8 % 8, '0' + byte % 8);
}

}  // namespace

void PSWriteString(KSStm stm, Bytes bytes, bool binaryOK) {
    PSWriteChar(stm, '(');
    size_t column = 0;
    for (const uint8_t byte : bytes) {
        column += writeStringByte(stm, byte, binaryOK);
        // Tested after a whole escape, so none is split: a four-column escape begun after 71
        // columns ends the line at 75. The reader ignores the backslash together with the line end
        // after it.
        if (column >= kLineLength) {
            PSWriteChar(stm, '\\');
            PSWriteCR(stm);
            column = 0;
        }
    }
    PSWriteChar(stm, ')');
}

void PSWriteHexString(KSStm stm, Bytes bytes) {
    constexpr std::string_view kDigits = "0123456789abcdef";
    PSWriteChar(stm, '<');
    for (const uint8_t byte : bytes) {
        PSWriteChar(stm, kDigits[byte / 16]);
        PSWriteChar(stm, kDigits[byte % 16]);
    }
    PSWriteChar(stm, '>');
}

void PSWriteBytes(KSStm stm, Bytes bytes) {
    if (!stm->writeAll(bytes)) raise(kObjectErrorWriteFailed);
}

void PSWriteBytes(KSStm stm, std::string_view text) { PSWriteBytes(stm, asBytes(text)); }

void PSWriteChar(KSStm stm, char character) {
    if (!stm->put(static_cast<uint8_t>(character))) raise(kObjectErrorWriteFailed);
}

void PSWriteAtomString(KSStm stm, KSAtom atom) { PSWriteBytes(stm, atomText(atom)); }

void PSWriteName(KSStm stm, std::string_view name) {
    // all_of is true for empty text, hence the separate test. A name with a space, such as A B,
    // goes out as (A B)cvn, a string that the printer converts.
    if (!name.empty() && std::all_of(name.begin(), name.end(), isPSNameCharacter)) {
        PSWriteChar(stm, '/');
        PSWriteBytes(stm, name);
    } else {
        PSWriteString(stm, asBytes(name), false);
        PSWriteBytes(stm, "cvn");
    }
}

void PSWriteInt(KSStm stm, int32_t value) {
    char text[kNumberSize];
    // to_chars writes no terminator, so the view ends where it stopped.
    PSWriteBytes(stm, std::string_view(text, std::to_chars(text, text + kNumberSize, value).ptr));
}

void PSWriteIntSp(KSStm stm, int32_t value) {
    PSWriteInt(stm, value);
    PSWriteSpace(stm);
}

void PSWriteFixed(KSStm stm, Fixed value) {
    char text[kNumberSize];
    FixedToCString(value, text, sizeof text, kDecimals);
    PSWriteBytes(stm, text);
}

void PSWriteFixedSp(KSStm stm, Fixed value) {
    PSWriteFixed(stm, value);
    PSWriteSpace(stm);
}

}  // namespace vern
