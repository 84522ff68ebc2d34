/* Fonts: a document's fonts and their encodings, and the font server that finds glyphs for them. */
#ifndef VERN_FONTS_H
#define VERN_FONTS_H

#include <vern/fonts/download.h>
#include <vern/fonts/embedded.h>
#include <vern/fonts/encoding.h>
#include <vern/fonts/font.h>
#include <vern/fonts/font_server.h>
#include <vern/fonts/platform.h>
#include <vern/fonts/text_server.h>
#include <vern/fonts/truetype.h>

#endif
