// Display lists as calls of the prolog's operators.
#pragma once

#include "content/list/display_list.h"
#include "content/postscript/output.h"
#include "document/errors.h"

namespace vern::content {

// A page's own content, which runs as it is read.
void PSEmitPageList(const PSOutput& out, const DisplayList& list, Rect16 mediaBox);

// The body of a form's or a glyph's procedure. A level 1 printer must hold all of a procedure on its operand stack to
// read it, so there the body is cut into pieces by "} exec {". Raises `tooLong` when there are too many of them.
void PSEmitProcedureList(const PSOutput& out, const DisplayList& list, PageError tooLong);

}  // namespace vern::content
