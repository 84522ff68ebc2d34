/* Page content: drawing it, looking inside it and printing it. */
#ifndef VERN_CONTENT_H
#define VERN_CONTENT_H

#include <vern/content/calibration.h>
#include <vern/content/drawing.h>
#include <vern/content/enumeration.h>
#include <vern/content/page_cache.h>
#include <vern/content/pieces.h>
#include <vern/content/postscript.h>

#endif
