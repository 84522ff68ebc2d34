/* Page content: drawing it, looking inside it and printing it. */
#ifndef VERN_CONTENT_H
#define VERN_CONTENT_H

#include <vern/content/drawing.h>

#endif
