// A document's embedded program, handed to the font server that takes its kind.
#pragma once

#include "fonts/font.h"
#include "fonts/server/server_font.h"

namespace vern::fonts {

// What a server is told of a font: its metrics alone, or with its widths too. The widths of a font that gives none
// may be measured from a program that is installed with the first.
FSSubstFontDesc describeMetrics(PDFontRec& font);
FSSubstFontDesc describe(PDFontRec& font);

// The flag of the servers that take this kind of font's program; 0 for kinds that none takes or re-encodes.
uint32_t technologyOf(const PDFontRec& font);

class Installation {
public:
    Installation(PDFontRec& font, const FSSubstFontDesc& description) : font_(font), description_(description) {}

    // A font that is still to be completed. Null after a failure, which has been logged and is kept.
    Owned<ServerFont> run();
    KSErrorCode failure() const { return failure_; }

private:
    static KSBool begin(void* client);
    static KSBool write(int32_t kind, const void* data, int32_t length, void* client);

    PDFontRec& font_;
    FSSubstFontDesc description_;
    Owned<ServerFont> written_;
    KSErrorCode failure_ = 0;
};

}  // namespace vern::fonts
