/* Actions, which say what a link or a bookmark does, and the destinations that most of them lead to. Carrying one out
 * is the host's work. The handles are objects of the document, and are good while it is open. */
#ifndef VERN_DOCUMENT_ACTIONS_H
#define VERN_DOCUMENT_ACTIONS_H

#include <vern/support/geometry.h>

VERN_BEGIN_C

/* ---- Actions: a dictionary with a subtype, or a bare destination, which counts as GoTo ---- */

/* The Dest of a link or a bookmark, or else its A, or else null. Any failure raises the bad-action error. */
VERN_API PDAction OvoDictGetAction(OvoObj dict);

/* Whether it is a name, an array or a dictionary with an S. Never raises. */
VERN_API KSBool PDActionIsValid(PDAction action);
/* The same value if it is valid. If not, the first answers null and the second raises. */
VERN_API OvoObj PDActionGetOvoObj(PDAction action);
VERN_API PDAction PDActionFromOvoObj(OvoObj obj);
/* Whether the two are one object. */
VERN_API KSBool PDActionEqual(PDAction action, PDAction other);

/* GoTo, Launch or the like; KSAtomNull if it is not stated. */
VERN_API KSAtom PDActionGetSubtype(PDAction action);
/* Where it leads, for PDViewDestResolve; or null. Raises for what is no action. */
VERN_API PDViewDest PDActionGetDest(PDAction action);
/* The file that it names, or null. Raises unless it is a dictionary. */
VERN_API PDFileSpec PDActionGetFileSpec(PDAction action);
/* What is to follow it, or null. Never raises. */
VERN_API PDAction PDActionGetNext(PDAction action);
/* Whether it has text to highlight; and that text on `page`, for PDTextSelectDestroy, or null. Neither raises. */
VERN_API KSBool PDActionHasTextSelect(PDAction action);
VERN_API PDTextSelect PDActionGetTextSelect(PDAction action, PDPage page);
/* Reads its objects, two levels deep but not its destination's page, so that using it need not wait for the file. */
VERN_API void PDActionPreload(PDAction action);

/* ---- Destinations: a page and how to show it ---- */

/* What a named destination stands for, or null. Anything but a name is answered as it is. */
VERN_API PDViewDest PDViewDestResolve(PDViewDest dest, PDDoc doc);

/* Whether it is an array that starts with a dictionary or a page number. Asks a progressive, linearized file for the
 * bytes of that page. Never raises. */
VERN_API KSBool PDViewDestIsValid(PDViewDest dest);
/* The same value if it is valid. If not, the first answers null and the second raises. */
VERN_API OvoObj PDViewDestGetOvoObj(PDViewDest dest);
VERN_API PDViewDest PDViewDestFromOvoObj(OvoObj obj);

/* Its page; -1 if `doc` has no such page. Like the next two, raises unless it is an array. */
VERN_API int32_t PDViewDestGetPageNumber(PDViewDest dest, PDDoc doc);
/* XYZ, Fit, FitH and so on; FitR if it is not stated. */
VERN_API KSAtom PDViewDestGetFitType(PDViewDest dest);

/* Stands for a side or a zoom that the destination leaves as it is. */
#define kPDViewDestUnchanged ((Fixed)INT32_MIN)

/* All of it at once. The page number is not checked, since it may be that of another file. */
VERN_API void PDViewDestGetAttr(PDViewDest dest, int32_t* page, KSAtom* fitType, FixedRect* rect, Fixed* zoom);

VERN_END_C

#endif
