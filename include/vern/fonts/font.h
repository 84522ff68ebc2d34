/*
 * A document's fonts: names, metrics and widths.
 *
 * A PDFont belongs to its document and lives as long as it does. Functions marked "Checked" raise the bad-argument
 * error for anything but a font of an open document. Those that copy a name take a size that counts the terminator,
 * cut the name to fit, and answer its full length; a NULL buffer asks for the length alone.
 */
#ifndef VERN_FONTS_FONT_H
#define VERN_FONTS_FONT_H

#include <vern/support/geometry.h>

VERN_BEGIN_C

/* What a name's suffix, such as ",Bold", says of a font. */
enum { kPDFontStylePlain, kPDFontStyleItalic, kPDFontStyleBold, kPDFontStyleBoldItalic };

/* The kind of glyphs that a font has. */
enum { kPDFontCharSetSymbolic, kPDFontCharSetLatin, kPDFontCharSetExpert };

/* The /Flags of a font descriptor. */
enum {
    kPDFontFixedPitch = 0x01,
    kPDFontSerif = 0x02,
    kPDFontSymbolic = 0x04,
    kPDFontScript = 0x08,
    kPDFontNonsymbolic = 0x20,
    kPDFontItalic = 0x40
};

/* The values of a font descriptor. Lengths are in thousandths of an em. */
typedef struct PDFontMetrics {
    int32_t flags;
    FixedRect bbox;
    int16_t missingWidth;
    int16_t stemV, stemH;
    int16_t capHeight, xHeight;
    int16_t ascent, descent, leading;
    int16_t maxWidth, avgWidth;
    int16_t italicAngle;
    int16_t spare;
} PDFontMetrics;

/* The font at `index` of the document's list, holding the document until PDFontRelease. Raises for a bad index. */
VERN_API PDFont PDDocAcquireFontByIndex(PDDoc doc, uint16_t index);
/* Undoes PDDocAcquireFontByIndex. NULL is ignored. */
VERN_API void PDFontRelease(PDFont font);
/* The font's place in its document's list. */
VERN_API uint16_t PDFontGetIndex(PDFont font);
/* The document that owns the font. */
VERN_API PDDoc PDFontGetDoc(PDFont font);
/* The font dictionary; the null object for a font known only by name. */
VERN_API OvoObj PDFontGetOvoObj(PDFont font);

/* Copies /BaseFont, or the /Name of a Type 3 font: at most 63 characters. Checked. */
VERN_API int32_t PDFontGetName(PDFont font, char* buffer, int32_t size);
/* Copies the name as far as its first comma. Checked. */
VERN_API int32_t PDFontGetBaseName(PDFont font, char* buffer, int32_t size);
/* The name, as an atom. */
VERN_API KSAtom PDFontGetNameAtom(PDFont font);
/* Records the name under which a printer knows the font. The text is copied. */
VERN_API void PDFontSetAlias(PDFont font, const char* alias);
/* Copies the alias; its length is 0 when there is none. */
VERN_API int32_t PDFontGetAlias(PDFont font, char* buffer, int32_t size);

/* The atom of /Subtype. */
VERN_API KSAtom PDFontGetSubtype(PDFont font);
/* One of the kPDFontStyle values. */
VERN_API uint8_t PDFontGetStyle(PDFont font);
/* One of the kPDFontCharSet values. */
VERN_API uint16_t PDFontGetCharSet(PDFont font);

/*
 * Copies at most `size` bytes of the font's metrics. They come from its descriptor, with implausible values mended;
 * else from the base-14 font of its name; else from Helvetica. Checked.
 */
VERN_API void PDFontGetMetrics(PDFont font, PDFontMetrics* metrics, int32_t size);
/*
 * Writes all but the box into the font's descriptor, which is made if need be.
 * Raises the bad-argument error for a null or short record, or for a Type 3 font.
 */
VERN_API void PDFontSetMetrics(PDFont font, const PDFontMetrics* metrics, int32_t size);

/* Single fields of the metrics. Checked. */
VERN_API int32_t PDFontGetFlags(PDFont font);
VERN_API int16_t PDFontGetStemV(PDFont font);
VERN_API int16_t PDFontGetStemH(PDFont font);
VERN_API int16_t PDFontGetCapHeight(PDFont font);
VERN_API int16_t PDFontGetXHeight(PDFont font);
VERN_API int16_t PDFontGetAscent(PDFont font);
VERN_API int16_t PDFontGetDescent(PDFont font);
VERN_API int16_t PDFontGetLeading(PDFont font);
VERN_API int16_t PDFontGetMaxWidth(PDFont font);
VERN_API int16_t PDFontGetAvgWidth(PDFont font);
VERN_API int16_t PDFontGetItalicAngle(PDFont font);

/* The box of the metrics; for a Type 3 font its /FontBBox, in glyph space. Checked. */
VERN_API void PDFontGetBBox(PDFont font, FixedRect* bbox);
/* The /FontMatrix of a Type 3 font. Raises the bad-argument error for any other. */
VERN_API void PDFontGetFontMatrix(PDFont font, FixedMatrix* matrix);

/* The width of each code in thousandths of an em; 0 outside /FirstChar../LastChar. Checked. */
VERN_API void PDFontGetWidths(PDFont font, uint16_t widths[256]);
/* The widths by which text advances, in ems and unrounded, as a printer needs them. Checked; a null buffer raises the
 * bad-argument error too. */
VERN_API void VernFontGetAdvances(PDFont font, Fixed advances[256]);
/* The width that text gives to a code without one of its own. */
VERN_API int16_t PDFontGetMissingWidth(PDFont font);

/* Set and get a pointer that the host keeps with the font. At first NULL. */
VERN_API void PDFontSetClientData(PDFont font, void* clientData);
VERN_API void* PDFontGetClientData(PDFont font);

/* Whether a string with spacing adjustments may be shown whole, with an advance for each glyph. At first true. */
VERN_API void PDFontSetWantsXShow(PDFont font, KSBool wantsXShow);
VERN_API KSBool PDFontGetWantsXShow(PDFont font);

VERN_END_C

#endif
