/* How the TrueType server learns of installed faces. It hands both procedures to the platform, when it is first asked
 * for a font. Each passes over what is not TrueType, does nothing unless the server is running, and answers 1. */
#ifndef VERN_FONTS_TRUETYPE_H
#define VERN_FONTS_TRUETYPE_H

#include <vern/surface.h>

VERN_BEGIN_C

/* Enters each face of the font's family. A family with a regular face alone gets the other three styles made up.
 * `dc` is the context whose fonts are being listed: null for the screen's. Raises without memory. */
VERN_API int32_t TrueTypeFontFamilyEnum(const VernLogFont* font, const void* metrics, uint32_t type, void* dc);

/* Enters one face, under its family's name without the spaces, and ",Bold", ",Italic" or ",BoldItalic". `styles` is
 * null or a byte, in which 1 is set for a regular face, 2 for italic and 4 for bold. Raises without memory. */
VERN_API int32_t TrueTypeFontEnum(const VernLogFont* font, const void* metrics, uint32_t type, void* styles);

VERN_END_C

#endif
