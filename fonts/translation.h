// A font's codes, turned into host codes for the servers that cannot take an encoding.
#pragma once

#include <vern/support/geometry.h>

#include "fonts/font.h"
#include "support/bytes.h"

namespace vern::fonts {

// Stops, and answers false, at the first code that has no host code.
bool translateExactly(const PDEncodingRec& encoding, Bytes codes, uint8_t* hostCodes);

struct Expansion {
    size_t count = 0;
    bool lostGlyphs = false;
};

// PDFontBuildXlateForFontServer, for a font that has an encoding.
Expansion translateExpanding(PDFontRec& font, Bytes codes, const FixedPoint* advances, uint8_t* hostCodes,
                             FixedPoint* hostAdvances);

// PDFontLogUnableToXlateError.
void logUntranslatable(PDFontRec& font, Bytes codes);

}  // namespace vern::fonts
