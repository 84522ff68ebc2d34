// Optional content that the document hides. The engine draws every layer, so it can only say where it draws one that
// other readers leave out.
#pragma once

#include "content/machine.h"

namespace vern::content {

// Whether the document's default configuration turns off this group, or this membership dictionary's groups as its
// policy reads them.
bool isHiddenByDefault(PDDoc doc, OvoObj content);

// Tells the page's log, once for the document, that content of a hidden layer is drawn. `content` is the value of an
// /OC entry, or of the properties of marked content tagged /OC.
void noteOptionalContent(Machine& machine, OvoObj content);
// The same for a form or an image, by its /OC entry.
void noteOptionalXObject(Machine& machine, OvoObj stream);
// The same for marked content, by its tag and the name of its properties among the resources.
void noteMarkedContent(Machine& machine, KSAtom tag, KSAtom properties);

}  // namespace vern::content
