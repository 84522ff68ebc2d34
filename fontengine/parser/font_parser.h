// Reads font programs without interpreting PostScript: it knows the dictionaries that fonts are
// made of by their keys, and skips everything else.
#pragma once

#include <cstdint>
#include <span>

#include "fontengine/font_desc.h"
#include "fontengine/parser/parse_procs.h"
#include "support/bytes.h"

namespace vern::fontengine {

// Reads a Type 1, multiple-master, composite, primogenital or derived font, or a CIDFont. The
// hinting values go into `desc`, which starts afresh, and all the rest to `client`.
ParseResult T1ParseFont(Bytes program, T1FontDesc& desc, T1ParseProcs& client);

// Reads a rearranged font or a CMap resource.
ParseResult T1ParseRearrangedFont(Bytes program, T1ParseProcs& client);

}  // namespace vern::fontengine
