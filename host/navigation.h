// The lists of bookmarks and annotations that `vern info` prints.
#pragma once

#include "host/document.h"

namespace vern::host {

// Every bookmark, open or not, indented by its depth.
void listOutline(Document& document);
void listAnnotations(Document& document);

}  // namespace vern::host
