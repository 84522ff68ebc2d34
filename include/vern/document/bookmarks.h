/* Bookmarks: the tree of a document's outline.
 *
 * A handle is the item's dictionary, and is good while the document is open. The root is a bookmark too. The links of a
 * damaged outline may go round in a circle: no function here follows them for ever, and a caller must not either. */
#ifndef VERN_DOCUMENT_BOOKMARKS_H
#define VERN_DOCUMENT_BOOKMARKS_H

#include <vern/types.h>

VERN_BEGIN_C

/* The root. A document without an outline is given an empty one, and is not marked as changed by that. */
VERN_API PDBookmark PDDocGetBookmarkRoot(PDDoc doc);

/* Whether it is anything but null. Never raises. */
VERN_API KSBool PDBookmarkIsValid(PDBookmark bookmark);
/* The same value if it is valid. If not, the first answers null and the second raises. */
VERN_API OvoObj PDBookmarkGetOvoObj(PDBookmark bookmark);
VERN_API PDBookmark PDBookmarkFromOvoObj(OvoObj obj);
/* Whether the two are one object, or both null. */
VERN_API KSBool PDBookmarkEqual(PDBookmark bookmark, PDBookmark other);

/* Copies as much of the title as fits beside a terminator, and answers that length. A null buffer asks for the whole
 * length. Without a title answers 0 and leaves the buffer alone. */
VERN_API int32_t PDBookmarkGetTitle(PDBookmark bookmark, char* buffer, uint32_t size);
/* What it does, as OvoDictGetAction finds it. */
VERN_API PDAction PDBookmarkGetAction(PDBookmark bookmark);

/* ---- The tree ---- */

/* Its neighbours. Null where there is none, and for null. */
VERN_API PDBookmark PDBookmarkGetParent(PDBookmark bookmark);
VERN_API PDBookmark PDBookmarkGetFirstChild(PDBookmark bookmark);
VERN_API PDBookmark PDBookmarkGetLastChild(PDBookmark bookmark);
VERN_API PDBookmark PDBookmarkGetNext(PDBookmark bookmark);
VERN_API PDBookmark PDBookmarkGetPrev(PDBookmark bookmark);
/* Whether it has a first child. */
VERN_API KSBool PDBookmarkHasChildren(PDBookmark bookmark);
/* Its depth: 0 for the root and the root's children. Raises for null, and if its parents form a circle. */
VERN_API int32_t PDBookmarkGetIndent(PDBookmark bookmark);

/* The first item, parents before children, whose title is exactly these bytes; or null. It tries `bookmark` and
 * `maxDepth` levels below it, or all of them if that is -1. */
VERN_API PDBookmark PDBookmarkGetByTitle(PDBookmark bookmark, const char* title, int32_t length, int32_t maxDepth);

/* ---- The visible items: those whose ancestors are all open, in the order in which a viewer lists them ---- */

/* How many of its descendants it shows; and whether that is any. */
VERN_API int32_t PDBookmarkGetCount(PDBookmark bookmark);
VERN_API KSBool PDBookmarkIsOpen(PDBookmark bookmark);
/* Opens or closes it, between PDBookmarkWillChange and PDBookmarkDidChange for the key Count, unless there is nothing
 * to show or hide. This needs no permission, and does not mark the document as changed. Raises beforehand if the
 * outline would show 32000 items, or if its parents form a circle. */
VERN_API void PDBookmarkSetOpen(PDBookmark bookmark, KSBool open);

/* The item at a position, counted from 0, with the root at -1. Like the next three, null beyond the outline's ends. */
VERN_API PDBookmark PDBookmarkGetItemPriv(PDDoc doc, int32_t position);
/* The item so many positions further on, or back; the next one; the previous one. */
VERN_API PDBookmark PDBookmarkGetItemRelative(PDBookmark bookmark, int32_t distance);
VERN_API PDBookmark PDBookmarkGetNextInSeq(PDBookmark bookmark);
VERN_API PDBookmark PDBookmarkGetPrevInSeq(PDBookmark bookmark);

VERN_END_C

#endif
