// Type 3 fonts in PostScript.
#pragma once

#include <bitset>

#include "content/postscript/output.h"
#include "content/text/type3.h"
#include "support/function_ref.h"

namespace vern::content {

// Defines the font under its own name, with the glyphs of the `used` codes alone. Each glyph's list is also given to
// `visit`. Raises NestedParseFailed when they cannot be loaded.
void PSEmitType3Font(const PSOutput& out, Machine& machine, PDFontRec& font, const std::bitset<256>& used,
                     FunctionRef<void(const DisplayList&)> visit);

}  // namespace vern::content
