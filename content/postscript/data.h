// Bulk data in a PostScript program. A failed write raises the write error.
#pragma once

#include <initializer_list>

#include <vern/objects.h>

#include "content/postscript/output.h"

namespace vern::content {

// Writes `bytes` as a string: a literal on a binary channel, else in hexadecimal at level 1 and in base 85 above it.
void PSEmitData(const PSOutput& out, Bytes bytes);

// Copies the data of a stream object: decoded, or with OvoOpenUnfiltered only decrypted.
void PSCopyStream(KSStm stm, OvoObj stream, OvoStreamOpenMode mode = OvoOpenFiltered);

// Defines, in the printer's current dictionary, those of `keys` that `dict` has.
void PSEmitEntries(const PSOutput& out, OvoObj dict, std::initializer_list<KSAtom> keys);

}  // namespace vern::content
