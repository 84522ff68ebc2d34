/* Encodings, and the translation of a font's codes to the host character set (code page 1252) and PDFDocEncoding. */
#ifndef VERN_FONTS_ENCODING_H
#define VERN_FONTS_ENCODING_H

#include <vern/support/geometry.h>

VERN_BEGIN_C

/* Encoding indexes. Those from kPDFirstCustomEncoding on mean something only within one document. */
enum {
    kPDNoEncoding = -1,
    kPDMacRomanEncoding,
    kPDMacExpertEncoding,
    kPDWinAnsiEncoding,
    kPDStandardEncoding,
    kPDDocEncoding,
    kPDFirstCustomEncoding
};

/* Stands in a code table where a code has no equivalent. */
enum { kPDNoCode = 0xFFFF };

/* An encoding, by font code. The built-in ones leave plain ASCII, on which they all agree, unnamed. */
typedef struct PDEncodingRec {
    uint16_t toHost[256];
    uint16_t toPDFDoc[256];
    const char* glyphNames[256]; /* NULL where the encoding names no glyph */
} PDEncodingRec;

/* The font's encoding index. */
VERN_API int16_t PDFontGetEncodingIndex(PDFont font);

/* The font's 256 glyph names, NULL when it has no encoding. Give them back with PDFontEncodingArrayRelease. Checked. */
VERN_API const char* const* PDFontAcquireEncodingArray(PDFont font);
VERN_API void PDFontEncodingArrayRelease(const char* const* glyphNames);

/* The font's encoding, NULL when it has none. Give it back with PDFontXlateTableRelease. */
VERN_API const PDEncodingRec* PDFontAcquireXlateTable(PDFont font);
VERN_API void PDFontXlateTableRelease(const PDEncodingRec* table);

/*
 * The name that the library's glyph lists give the character that a glyph name spells by its number, as "uni0042"
 * or "u00C4" spell "B" and "Adieresis": a program that lacks the numbered name may have that one. NULL for any other
 * name, and for NULL. The library's.
 */
VERN_API const char* VernGlyphNameOfNumberedName(const char* name);

/* The 256 glyph names of PDFDocEncoding. They are the library's. */
VERN_API const char* const* PDGetPDFDocEncoding(void);

/* Translates to host codes, with a space for a code that has none. Without an encoding: false, and nothing written. */
VERN_API KSBool PDFontXlateString(PDFont font, const uint8_t* codes, uint8_t* hostCodes, uint32_t count);
/* The same, but stops and answers false at the first code without a host code. */
VERN_API KSBool PDFontXlateOkay(PDFont font, const uint8_t* codes, uint8_t* hostCodes, uint32_t count);
/* Translates to PDFDocEncoding. Raises the bad-argument error for a font without an encoding. */
VERN_API void PDFontXlateStringToPDFDocEnc(PDFont font, const uint8_t* codes, uint8_t* docCodes, uint32_t count);

/* Moves each code's width to its host code. Without an encoding the widths are copied as they are. */
VERN_API void PDFontXlateWidths(PDFont font, const uint16_t widths[256], uint16_t hostWidths[256]);
/* Moves each code's width to its PDFDocEncoding code. Raises the bad-argument error for a font without an encoding. */
VERN_API void PDFontXlateWidthsToPDFDocEnc(PDFont font, const uint16_t widths[256], uint16_t docWidths[256]);

/*
 * Translates to host codes for drawing: "fi" and "fl" become two letters that share the advance, "fraction" a slash,
 * and any other code without a host code a space, which sets `untranslatable`. Both outputs need room for twice
 * `count`; the advances may be NULL. False for a font without an encoding.
 */
VERN_API KSBool PDFontBuildXlateForFontServer(PDFont font, const uint8_t* codes, uint8_t* hostCodes,
                                              const FixedPoint* advances, FixedPoint* hostAdvances, uint16_t count,
                                              uint16_t* hostCount, KSBool* untranslatable);

/* Logs the first of the codes that names a glyph and cannot be translated; once for a document. */
VERN_API void PDFontLogUnableToXlateError(PDFont font, const uint8_t* codes, uint16_t count);

/* Whether the font's text is translated to host codes before it is shown or printed. */
VERN_API void PDFontSetXlate(PDFont font, KSBool xlate);
VERN_API KSBool PDFontGetXlate(PDFont font);

/* Whether the font's text is translated to PDFDocEncoding before it is shown or printed. */
VERN_API void PDFontSetUsePDFDocEncoding(PDFont font, KSBool use);
VERN_API KSBool PDFontGetUsePDFDocEncoding(PDFont font);

VERN_END_C

#endif
