// Text in a TrueType face. Both procedures raise without memory.
#pragma once

#include "fonts/server_procs.h"
#include "fonts/truetype/server_state.h"

namespace vern::fonts {

// Fails, leaving the work to the caller, unless the text is upright or turned by quarters, with at most a modest slant.
ShowResult TTServerDrawText(TTServerState& server, TTFaceRec& font, FSFontServerProcs::Codes codes,
                            const FixedPoint* advances, const FSShowRequest& request);

// Delivers a glyph's outline through `matrix`, relative to its origin.
void TTServerTraceOutline(const gdi::Face& face, uint8_t code, const FixedMatrix& matrix, const FSPathProcs& path,
                          void* client);

}  // namespace vern::fonts
