/*
 * Words and their styles. They belong to a word finder, and last for as long as their list is held.
 * Every function here raises the bad-argument error for a NULL argument. Geometry is in the page's unrotated space.
 */
#ifndef VERN_TEXT_WORD_H
#define VERN_TEXT_WORD_H

#include <vern/document/values.h>
#include <vern/support/geometry.h>

VERN_BEGIN_C

/* What kind of character an output code stands for. */
typedef uint16_t PDCharType;
enum {
    kPDCharLetter = 0x0002,
    kPDCharOtherClass = 0x0004, /* for a host's own table: part of a word, like letters and digits */
    kPDCharDigit = 0x0008,
    kPDCharPunctuation = 0x0010,
    kPDCharHyphen = 0x0020,
    kPDCharLineEndHyphen = 0x0040, /* set by the finder */
    kPDCharFromLigature = 0x0080,  /* set by the finder, in place of all other bits */
    kPDCharSpace = 0x0100,
    kPDCharComma = 0x0200,
    kPDCharPeriod = 0x0400,
    kPDCharDiacritic = 0x0800,    /* an accent, or with kPDCharLetter an accented letter */
    kPDCharUnclassified = 0x1000, /* set by the finder: the glyph has no output code, and keeps its code in the font */
    kPDCharSentenceMark = 0x2000,
    kPDCharWildcard = 0x4000, /* for a host's own table: punctuation that the word filters leave alone */
    kPDCharBreaksWords = 0x8000
};

typedef uint16_t PDWordAttr;
enum {
    kPDWordHasNonAlphanumeric = 0x0001,
    kPDWordHasLetter = 0x0002,
    kPDWordHasOtherClass = 0x0004,
    kPDWordHasDigit = 0x0008,
    kPDWordHasPunctuation = 0x0010,
    kPDWordHasHyphen = 0x0020,
    kPDWordHasLineEndHyphen = 0x0040,
    kPDWordHasLigature = 0x0080,
    kPDWordLeadingPunctuation = 0x0100, /* or its first character is unclassified */
    kPDWordTrailingPunctuation = 0x0200,
    kPDWordHasUnclassified = 0x0400,
    kPDWordFollowedBySpace = 0x0800,
    kPDWordRotated = 0x1000, /* or slanted: it has quads in place of boxes */
    kPDWordVertical = 0x2000,
    kPDWordEndsAtBreak = 0x4000, /* at punctuation, or at a gap inside a string */
    kPDWordLastOnLine = 0x8000   /* also set on a word that is hyphenated onto the next line */
};

/* ---- Characters ---- */

VERN_API uint8_t PDWordGetLength(PDWord word);
/* Copies at most `size` output codes, and a terminating zero if there is room left. */
VERN_API void PDWordGetString(PDWord word, char* buffer, int32_t size);
/* Copies the types of at most `count` characters. */
VERN_API void PDWordGetCharacterTypes(PDWord word, PDCharType* types, int32_t count);

VERN_API PDWordAttr PDWordGetAttr(PDWord word);
VERN_API KSBool PDWordIsLastWordOnLine(PDWord word);
VERN_API KSBool PDWordIsRotated(PDWord word);

/* How many characters the page shows before the word's first. */
VERN_API uint16_t PDWordGetCharOffset(PDWord word);
/* What to add to the word's length to get the number of glyphs: below 0 if ligatures were spelled out. */
VERN_API int8_t PDWordGetCharDelta(PDWord word);

/* ---- Geometry. The functions that take an index answer false for one that the word does not have. ---- */

/* One box for each line that the word lies on; none for a rotated word. Mirrored text has left > right. */
VERN_API int32_t PDWordGetNumBBox(PDWord word);
VERN_API KSBool PDWordGetNthBBox(PDWord word, int32_t index, FixedRect* box);
/* The same, with the axes of a vertical word exchanged. A rotated word has one such box: the hull of its quads. */
VERN_API KSBool PDWordNormalizeNthBBox(PDWord word, int32_t index, FixedRect* box);

/* The word's boxes as quads; for a rotated word, one quad for each string that it is made of. */
VERN_API int32_t PDWordGetNumQuads(PDWord word);
VERN_API KSBool PDWordGetNthQuad(PDWord word, int32_t index, FixedQuad* quad);

/* ---- Styles ---- */

/* Stores the index of the character at which each style begins, 0 first, and answers how many it stored. */
VERN_API int32_t PDWordGetStyleTransition(PDWord word, int16_t* starts, int32_t capacity);
/* The style of the word's first character. The finder has one such handle, which the next call overwrites. */
VERN_API PDStyle PDWordGetStyles(PDWordFinder finder, PDWord word);
/* The first style that begins at character `index` or later; NULL if none does. Raises for an index below 0. */
VERN_API PDStyle PDWordGetNthCharStyle(PDWordFinder finder, PDWord word, int32_t index);

/* The font is the document's, and is not acquired. The size is that on the page. */
VERN_API PDFont PDStyleGetFont(PDStyle style);
VERN_API Fixed PDStyleGetFontSize(PDStyle style);
VERN_API void PDStyleGetColor(PDStyle style, PDColorValue* color);

VERN_END_C

#endif
