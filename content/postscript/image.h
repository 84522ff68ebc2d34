// Images in PostScript.
#pragma once

#include "content/postscript/output.h"

namespace vern::content {

struct PDImageRec;

// Writes an image for the prolog's BI, ID and EI, ending with a line break. The samples follow ID, except inside a
// procedure, which cannot read from the program: there they are a DataSource string, and may not pass 65,535 bytes.
void PSEmitImage(const PSOutput& out, const PDImageRec& image, bool inProcedure);

}  // namespace vern::content
