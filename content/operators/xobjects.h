#pragma once

#include "content/list/display_list.h"

namespace vern::content {

class Machine;

// The Subtype2 entry of an XObject, or else its Subtype.
KSAtom xobjectSubtype(OvoObj stream);

void PDOpDo(Machine& machine, Element element);
void PDOpInlineImage(Machine& machine, Element element);

}  // namespace vern::content
