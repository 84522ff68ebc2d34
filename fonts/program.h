// Embedded font programs, read from a document or from the disk cache.
#pragma once

#include <vern/fonts/embedded.h>

#include "fonts/font.h"

namespace vern::fonts {

// /Length1, /Length2 and /Length3. A TrueType program has only the first.
struct SegmentLengths {
    int32_t clearText, encrypted, trailer;
};

// Copies a program from `source` to the procedures, segment by segment.
void PDFontWriteProgramSegments(KSStm source, KSAtom subtype, SegmentLengths lengths, const PDFontExtractProcs& procs,
                                void* clientData);

}  // namespace vern::fonts
