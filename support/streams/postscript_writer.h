// Puts PostScript tokens on a stream. A failed write raises the write error, except that of white space.
#pragma once

#include "support/streams/stream.h"

namespace vern {

// A string literal, continued on a new line every 72 columns. Without `binaryOK` it is all printable ASCII.
void PSWriteString(KSStm stm, Bytes bytes, bool binaryOK);
void PSWriteHexString(KSStm stm, Bytes bytes);

// The bytes as they are.
void PSWriteBytes(KSStm stm, Bytes bytes);
void PSWriteBytes(KSStm stm, std::string_view text);
void PSWriteChar(KSStm stm, char character);
// The atom's text, without a slash.
void PSWriteAtomString(KSStm stm, KSAtom atom);
// A literal name: a slash and the text, or, for one that the printer would not read as a single token, code that makes
// it.
void PSWriteName(KSStm stm, std::string_view name);

constexpr bool isPSNameCharacter(char character) {
    return character > ' ' && character <= '~' &&
           std::string_view("()<>[]{}/%").find(character) == std::string_view::npos;
}

inline void PSWriteCR(KSStm stm) { stm->put('\r'); }
inline void PSWriteSpace(KSStm stm) { stm->put(' '); }

// Numbers have at most four decimals. The `Sp` forms add a space.
void PSWriteInt(KSStm stm, int32_t value);
void PSWriteIntSp(KSStm stm, int32_t value);
void PSWriteFixed(KSStm stm, Fixed value);
void PSWriteFixedSp(KSStm stm, Fixed value);

}  // namespace vern
