// Where the Type 1 engine finds its fonts: sixteen of them in the library's font directory, the rest through the
// type manager's profile.
#pragma once

#include "fontengine/handler/client.h"
#include "fonts/type1/built_in_fonts.h"

namespace vern::fonts {

// The default file system, with temporary names of its own. A font's name leads to its program; with ".MMM" added,
// to its multiple-master metrics.
const fontengine::T1FileSys& T1GetDefaultFileSys();

// The profile is read when a font is first missed, and not again until after this call.
void T1FSForgetProfile();

}  // namespace vern::fonts
