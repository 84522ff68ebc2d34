/*
 * Searching a page. What is searched is its words in the order of their positions, with a blank between them, and
 * without the punctuation around them unless the pattern has such punctuation too.
 */
#ifndef VERN_TEXT_FIND_H
#define VERN_TEXT_FIND_H

#include <vern/text/word.h>

VERN_BEGIN_C

enum { kPDFindWholeWords = 0x1, kPDFindMatchCase = 0x2, kPDFindBackward = 0x4, kPDFindAllMatches = 0x8 };

/* A find on the document's first page, for PDFindDestroy. It does not hold the document. */
VERN_API PDFind PDFindCreate(PDDoc doc);
VERN_API void PDFindDestroy(PDFind find);

/* Makes the next PDFindText search anew, on that page. Raises the bad-argument error for a NULL find or a bad page. */
VERN_API void PDFindSetPage(PDFind find, int32_t pageNumber);
/* -1 and NULL for a NULL find. */
VERN_API int32_t PDFindGetPage(PDFind find);
VERN_API PDDoc PDFindGetDoc(PDFind find);

/*
 * The next match, the previous one or all of them, as a selection for PDTextSelectDestroy; NULL if there is none.
 *
 * Only the first call on a page searches, for the first 255 characters of `pattern`, and asks `cancel` (which may be
 * NULL) now and then whether to give up. Later calls step through what it found, whatever their pattern.
 * The two reserved arguments have no effect. Raises the bad-argument error for a NULL find.
 */
typedef KSBool (*PDFindCancelProc)(void* clientData);
VERN_API PDTextSelect PDFindText(PDFind find, const char* pattern, uint32_t flags, void* reserved1, void* reserved2,
                                 PDFindCancelProc cancel, void* clientData);

/* ---- The filters that a search uses. `types` has 256 entries; NULL stands for the host character set. ---- */

/* Copies as much of `in` as fits in `size` bytes, with a blank wherever the word finder would begin a new word after
 * punctuation, and answers the number of these blanks. */
VERN_API int32_t PDWordSplitString(const PDCharType* types, char* out, const char* in, int32_t size);

/* Copies `in` without the punctuation that begins or ends its words and without leading blanks, and answers whether
 * that made it shorter. `out` must have room for all of `in`. */
VERN_API KSBool PDWordFilterString(const PDCharType* types, char* out, const char* in);

/* Copies up to `size` - 1 of a word's characters without the punctuation around them and without the hyphens of line
 * ends, stores their number, and answers whether it is less than the word's length. */
VERN_API KSBool PDWordFilterWord(PDWord word, char* out, int32_t size, int32_t* length);

VERN_END_C

#endif
