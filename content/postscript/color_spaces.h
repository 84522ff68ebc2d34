// Colour spaces as PostScript has them.
#pragma once

#include <vern/objects.h>

#include "content/postscript/output.h"
#include "platform/graphics/graphics.h"

namespace vern::content {

// Writes a calibrated space as a CIE-based array, or at level 1 as the name of the nearest device space. Of any other
// space only the family's name is written. Nothing follows the last token.
void PSEmitCIEColorSpace(const PSOutput& out, OvoObj space);
// The same for a space that has been read already. Without `params`, a calibrated family counts as a device space.
void PSEmitCIEColorSpace(const PSOutput& out, KSAtom family, const graphics::GFCalParams* params);

}  // namespace vern::content
