/* What a presentation needs to know of a page: the effect with which it appears, how long it stays, and whether it is
 * skipped. Times are in seconds. No function that only reads raises: it answers the default. */
#ifndef VERN_DOCUMENT_TRANSITIONS_H
#define VERN_DOCUMENT_TRANSITIONS_H

#include <vern/types.h>

VERN_BEGIN_C

/* A new transition in `doc`. A duration or a direction of 0, and a dimension or a motion of Unknown, are left out. */
VERN_API PDTrans PDTransNew(PDDoc doc, KSAtom subtype, Fixed duration, Fixed direction, KSAtom dimension,
                            KSAtom motion);
/* No transition. */
VERN_API PDTrans PDTransNull(void);

/* Whether it is a dictionary with an S. */
VERN_API KSBool PDTransIsValid(PDTrans trans);
/* The same value if it is valid. If not, the first answers null and the second raises. */
VERN_API OvoObj PDTransGetOvoObj(PDTrans trans);
VERN_API PDTrans PDTransFromOvoObj(OvoObj obj);
/* Whether the two are one valid transition, or both null. */
VERN_API KSBool PDTransEqual(PDTrans trans, PDTrans other);

/* Its style, such as Wipe; its dimension, H or V; its motion, I or O. By default Unknown. */
VERN_API KSAtom PDTransGetSubtype(PDTrans trans);
VERN_API KSAtom PDTransGetDimension(PDTrans trans);
VERN_API KSAtom PDTransGetMotion(PDTrans trans);
/* How long the effect takes, by default 1.5; its direction in degrees, by default 0. */
VERN_API Fixed PDTransGetDuration(PDTrans trans);
VERN_API Fixed PDTransGetDirection(PDTrans trans);

/* Whether the page has a Trans entry; and that entry if it is valid, else null. */
VERN_API KSBool PDPageHasTransition(PDPage page);
VERN_API PDTrans PDPageGetTransition(PDPage page);
/* How long the page is shown; by default 0, which is until the user moves on. */
VERN_API Fixed PDPageGetDuration(PDPage page);
/* Whether the page is skipped. */
VERN_API KSBool PDPageGetHidden(PDPage page);

/* These need the permission to edit, and tell no one. A transition that is not valid, 0 and false remove the entry. */
VERN_API void PDPageSetTransition(PDPage page, PDTrans trans);
VERN_API void PDPageSetDuration(PDPage page, Fixed duration);
VERN_API void PDPageSetHidden(PDPage page, KSBool hidden);

VERN_END_C

#endif
