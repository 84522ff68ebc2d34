/*
 * A selection is a chain of records, one for each page, that name ranges of the page's words. The words are those of
 * the document's own word finder. A selection does not hold its document, and can only be destroyed once that is
 * closed.
 *
 * Except where they say so, the functions here answer for the record that they are given, not for the rest of its
 * chain.
 */
#ifndef VERN_TEXT_SELECTION_H
#define VERN_TEXT_SELECTION_H

#include <vern/document/annotations.h>
#include <vern/support/lists.h>
#include <vern/text/word.h>

VERN_BEGIN_C

/* Words in list order. Whatever reads the words lowers an `end` beyond the page's last; no word lies below index 0. */
typedef struct PDTextSelectRange {
    int32_t first;
    int32_t end;       /* just past the last word that is selected to its end */
    int32_t startChar; /* characters of the first word that are left out */
    int32_t endChars;  /* characters of the word at `end` that are selected too */
} PDTextSelectRange;

enum { kPDTextSelectInitialFlags = 0x1 };

/* ---- Making one, for PDTextSelectDestroy. NULL answers that nothing is selected. ---- */

/* The words that a rectangle touches. Raises the bad-argument error for a page beyond the document's last. */
VERN_API PDTextSelect PDDocCreateTextSelect(PDDoc doc, int32_t pageNumber, const FixedRect* rect);
/* Copies of the ranges, as they are. */
VERN_API PDTextSelect PDTextSelectCreateRanges(PDPage page, const PDTextSelectRange* ranges, int32_t count);
/* From character offsets and lengths. A length of 0 reaches to the end of the word. */
VERN_API PDTextSelect PDTextSelectCreatePageHilite(PDPage page, const PDHiliteEntry* entries, int32_t count);
/* From indexes and numbers of words. A number of 0 stands for 1. */
VERN_API PDTextSelect PDTextSelectCreateWordHilite(PDPage page, const PDHiliteEntry* entries, int32_t count);

/* Turns ranges of the sorted array into a list, for RecLstDispose, of ranges of the same whole words in list order.
 * Raises the bad-argument error unless there is a page and a range. */
VERN_API RecLst PDTextSelectRangeConvertSorted(PDPage page, PDTextSelectRange* ranges, int32_t count);

/* Takes over the chain of `other`: each of its records joins the one for its page, or else the end of the chain.
 * Nothing happens if either is NULL. If this raises, `other` is still the caller's. */
VERN_API void PDTextSelectExtend(PDTextSelect selection, PDTextSelect other);
/* Frees the whole chain. NULL is ignored. */
VERN_API void PDTextSelectDestroy(PDTextSelect selection);

/* ---- Records. For NULL they answer NULL, 0, or -1 for the page. ---- */

VERN_API PDTextSelect PDTextSelectGetNext(PDTextSelect record);
/* The chain's record for a page, if it has one. */
VERN_API PDTextSelect PDTextSelectGetTextSelectForPage(PDTextSelect selection, int32_t pageNumber);
VERN_API PDDoc PDTextSelectGetDoc(PDTextSelect record);
VERN_API int32_t PDTextSelectGetPage(PDTextSelect record);
VERN_API int32_t PDTextSelectGetRangeCount(PDTextSelect record);
/* The flags mean nothing to the library. */
VERN_API uint32_t PDTextSelectGetFlags(PDTextSelect record);

/* These two raise the bad-argument error for NULL, and for a range that the record does not have. */
VERN_API void PDTextSelectSetFlags(PDTextSelect record, uint32_t flags);
VERN_API void PDTextSelectGetRange(PDTextSelect record, int32_t index, PDTextSelectRange* range);

/* ---- The selected words. One that is selected in part counts as a whole, except in PDTextSelectGetHiliteList. ---- */

/* Stores the character offset and length of up to `max` ranges, and answers how many there are. `entries` may be NULL.
 */
VERN_API int32_t PDTextSelectGetHiliteList(PDTextSelect record, PDHiliteEntry* entries, int32_t max);

/* emptyFixedRect for a NULL record. Raises the bad-argument error for a NULL `rect`. */
VERN_API void PDTextSelectGetBoundingRect(PDTextSelect record, FixedRect* rect);

/* One byte for each word of the page, 1 if it is selected, for PDTextSelectHitListDestroy. `count`, if given, receives
 * the sum of the ranges' numbers of words. Raises the bad-argument error for a NULL record. */
VERN_API uint8_t* PDTextSelectHitListCreate(PDTextSelect record, int32_t* count);
VERN_API void PDTextSelectHitListDestroy(uint8_t* hits);

/* The two walks stop when `proc` answers false. They ignore a NULL record, and raise for a NULL `proc`. */

/* The quads of the words, range by range. */
typedef KSBool (*PDTextSelectQuadProc)(void* clientData, int32_t pageNumber, const FixedQuad* quad);
VERN_API void PDTextSelectEnumQuads(PDTextSelect record, PDTextSelectQuadProc proc, void* clientData);

/* The words in reading order, in one call for each of their styles. A word's last piece ends with the blank or the
 * "\r\n", if any, that parts it from the next. `text` has no terminating zero. */
typedef KSBool (*PDTextSelectTextProc)(void* clientData, PDFont font, Fixed size, const PDColorValue* color,
                                       const char* text, int32_t length);
VERN_API void PDTextSelectEnumText(PDTextSelect record, PDTextSelectTextProc proc, void* clientData);

/* ---- Pages ---- */

/* Whether one of the page's annotations is a note. */
VERN_API KSBool PDPageHasTextAnnot(PDPage page);

VERN_END_C

#endif
