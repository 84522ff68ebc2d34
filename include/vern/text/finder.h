/*
 * A word finder keeps the words of one page at a time, in two orders: list order, in which the content shows them and
 * which serves as reading order; and sorted by position, line by line from the top.
 */
#ifndef VERN_TEXT_FINDER_H
#define VERN_TEXT_FINDER_H

#include <vern/text/word.h>

VERN_BEGIN_C

/* Versions 1 and 2 of the algorithm find the same words. */
enum { kPDWordFinderLatestVersion = 0 };

/* The arrays that a finder hands out. */
enum { kPDWordFinderSortedOrder = 0x0004, kPDWordFinderReadingOrder = 0x0008 };

/* ---- Finders ---- */

/*
 * A finder for the caller to destroy. `glyphNames` is the output encoding and `charTypes` describes its codes; both
 * have 256 entries and must outlive the finder, and NULL stands for the host character set. `ligatures` and
 * `clientData` have no effect. Raises the bad-argument error for a version other than 0, 1 and 2.
 */
VERN_API PDWordFinder PDDocCreateWordFinder(PDDoc doc, const PDCharType* charTypes, const char* const* glyphNames,
                                            const char* const* ligatures, int32_t version, uint32_t orders,
                                            void* clientData);
/* Does nothing for NULL, for a finder whose list is held, and for a document's own finder. Raises the bad-argument
 * error for one that is gone: destroyed already, or the own finder of a document that is closed. */
VERN_API void PDWordFinderDestroy(PDWordFinder finder);

/* The document's own finder, which has both orders and the latest version; NULL if another version is asked for. */
VERN_API PDWordFinder PDDocGetWordFinder(PDDoc doc, int32_t version);
VERN_API int16_t PDWordFinderGetLatestAlgVersion(PDWordFinder finder);

/* Tells that finder of a change to a range of pages: kPDPagesInserted or one of its kin. It ignores one that `failed`.
 */
VERN_API void PDDocVerifyWordFinder(PDDoc doc, int32_t change, int32_t firstPage, int32_t lastPage, uint32_t failed);

/* ---- Word lists ---- */

/*
 * Finds a page's words, unless they are the ones that the finder has, and holds them until PDWordFinderReleaseWordList.
 * `sorted` and `reading` may be NULL; each receives an array of `count` words if the finder was made with that order. A
 * page without words stores only the count. Raises the bad-argument error for a page that the document does not have.
 *
 * Words that are held stay valid if another page is acquired, but the functions below then answer for that page.
 */
VERN_API void PDWordFinderAcquireWordList(PDWordFinder finder, int32_t pageNumber, PDWord* firstWord, PDWord** sorted,
                                          PDWord** reading, int32_t* count);
/* The list stays with the finder until memory runs short. Raises if it is not held; NULL is ignored. */
VERN_API void PDWordFinderReleaseWordList(PDWordFinder finder);

/* Calls `proc` with the words of a page, or of kPDAllPages, in list order until it answers false. Answers true. */
typedef KSBool (*PDWordProc)(PDWordFinder finder, PDWord word, int32_t pageNumber, void* clientData);
VERN_API KSBool PDWordFinderEnumWords(PDWordFinder finder, int32_t pageNumber, PDWordProc proc, void* clientData);

/* Appends a copy of a word to the list; the arrays have it from their next acquisition on. Raises without a list. */
VERN_API KSBool PDWordFinderCacheWord(PDWordFinder finder, PDWord word);

/* The page whose words the finder has; -1 for none. */
VERN_API int32_t PDWordFinderGetCachedPgNum(PDWordFinder finder);

/* ---- Finding one's way in the list. NULL answers that there is no such word. ---- */

/* These raise the bad-argument error for a NULL argument. */
VERN_API PDWord PDWordFinderGetNthWord(PDWordFinder finder, int32_t index);
VERN_API PDWord PDWordFinderGetNextWord(PDWordFinder finder, PDWord word);
VERN_API int32_t PDWordFinderGetWordIndex(PDWordFinder finder, PDWord word);

/* The first word that covers a character offset of the page. */
VERN_API PDWord PDWordFinderGetOffset(PDWordFinder finder, int32_t offset);

/* A word's slot in one of the arrays. */
VERN_API PDWord* PDWordFinderGetSortedWord(PDWordFinder finder, PDWord word);
VERN_API PDWord* PDWordFinderGetReadingWord(PDWordFinder finder, PDWord word);
/* The index of such a slot. Raises the bad-argument error for anything but a slot of that array. */
VERN_API int32_t PDWordFinderGetSortedWordIndex(PDWordFinder finder, PDWord* slot);
VERN_API int32_t PDWordFinderGetReadingWordIndex(PDWordFinder finder, PDWord* slot);

/* The sorted array's slot for the word under a point, else for the first word after it. `hit`, if given, tells which.
 */
VERN_API PDWord* PDWordFinderFindPoint(PDWordFinder finder, Fixed x, Fixed y, KSBool* hit);

VERN_END_C

#endif
