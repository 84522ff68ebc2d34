// Embedded font programs, read from a document or from the disk cache.
#pragma once

#include <vern/fonts/embedded.h>

#include "fonts/font.h"

namespace vern::fonts {

// /Length1, /Length2 and /Length3. A TrueType program has only the first.
struct SegmentLengths {
    int32_t clearText, encrypted, trailer;
};

// The stream of the font's program, or the null object.
OvoObj programOf(const PDFontRec& font);

// Copies a program from `source` to the procedures, segment by segment.
void PDFontWriteProgramSegments(KSStm source, KSAtom subtype, SegmentLengths lengths, const PDFontExtractProcs& procs,
                                void* clientData);

// The disk cache's copy of a font's program. Whole fonts are known there by name and subtype; subsets have no copy.
class CachedProgram {
public:
    explicit CachedProgram(const PDFontRec& font);

    bool exists() const;
    // False when there is no copy, or when it could not be delivered in full.
    bool deliver(const PDFontExtractProcs& procs, void* clientData) const;
    // Does what it can: a font is drawn just as well without a copy.
    void store(OvoObj program, SegmentLengths lengths) const;

private:
    bool hasKey() const { return key_[0] != 0; }

    const PDFontRec& font_;
    std::array<uint8_t, 16> key_{};
};

}  // namespace vern::fonts
