// The fonts of a print job.
#pragma once

#include <string>
#include <unordered_map>

#include "host/spool.h"

namespace vern::host {

// A page shows raw codes in fonts that it calls F1 or the like. This makes those names mean something: each is bound to
// a copy of a downloaded font that has the PDF font's encoding and widths.
class PrinterFonts {
public:
    PrinterFonts(Document& document, Spool& spool);
    ~PrinterFonts();

    // Sends the page's fonts that the printer lacks, and answers the PostScript that binds the page's names for them.
    // A font that cannot be sent is reported, and the printer's Helvetica stands in for it.
    std::string prepare(PDPage page, int pageNumber);

private:
    std::string define(PDFont font, int pageNumber);

    Document& document_;
    Spool& spool_;
    Held<VernDCRec, VernDCDestroy> printer_;
    std::unordered_map<PDFont, std::string> bindings_;  // what follows a page's name for the font; empty if unusable
};

}  // namespace vern::host
