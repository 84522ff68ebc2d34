/* The text of pages: words, selections and searching. */
#ifndef VERN_TEXT_H
#define VERN_TEXT_H

#include <vern/text/find.h>
#include <vern/text/finder.h>
#include <vern/text/rtf.h>
#include <vern/text/selection.h>
#include <vern/text/word.h>

#endif
