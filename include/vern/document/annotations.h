/* Annotations: the notes, links and highlights of a page.
 *
 * A handle is the annotation's dictionary, and is good while the document is open. The functions for notes and links do
 * not check the subtype. Most raise the bad-annotation error for what is no dictionary, and the object system's type
 * errors for an entry of the wrong type. */
#ifndef VERN_DOCUMENT_ANNOTATIONS_H
#define VERN_DOCUMENT_ANNOTATIONS_H

#include <vern/document/values.h>
#include <vern/support/geometry.h>

VERN_BEGIN_C

/* The length of the page's Annots; 0 if it has none. */
VERN_API int32_t PDPageGetNumAnnots(PDPage page);
/* The annotation at an index, or null; the index of an annotation, or -1. Both raise if the page has no Annots. */
VERN_API PDAnnot PDPageGetAnnot(PDPage page, int32_t index);
VERN_API int32_t PDPageGetAnnotIndex(PDPage page, PDAnnot annot);

/* Whether it is a dictionary with a Rect. Never raises. */
VERN_API KSBool PDAnnotIsValid(PDAnnot annot);
/* The same value if it is valid. If not, the first answers null and the second raises. */
VERN_API OvoObj PDAnnotGetOvoObj(PDAnnot annot);
VERN_API PDAnnot PDAnnotFromOvoObj(OvoObj obj);
/* Whether the two are one object. */
VERN_API KSBool PDAnnotEqual(PDAnnot annot, PDAnnot other);

/* Text, Link or the like; KSAtomNull if it is not stated. */
VERN_API KSAtom PDAnnotGetSubtype(PDAnnot annot);
/* Its place on the page; all zeros if it has none. */
VERN_API void PDAnnotGetRect(PDAnnot annot, FixedRect* rect);
/* Stores its RGB colour and answers true, or stores the default and answers false: pale yellow for a note, else black.
 */
VERN_API KSBool PDAnnotGetColor(PDAnnot annot, PDColorValue* color);
/* Copies as much of the title as fits beside a terminator, and answers that length. A null buffer asks for the whole
 * length. A missing title is empty. */
VERN_API int32_t PDAnnotGetTitle(PDAnnot annot, char* buffer, uint32_t size);
/* When it was last changed. False if that is not stated, or is no date. */
VERN_API KSBool PDAnnotGetDate(PDAnnot annot, PDTimeRec* time);
/* Its F entry, or 0. */
VERN_API int32_t PDAnnotGetFlags(PDAnnot annot);
/* The name under H, or else Rect. Never raises. */
VERN_API KSAtom PDAnnotGetHandlerType(PDAnnot annot);
/* The name under Highlight, or else I. Raises unless the annotation is valid. */
VERN_API KSAtom PDAnnotGetHighlightType(PDAnnot annot);

/* ---- Changes. Those in this group and the next need the permission to edit. ---- */

/* Moves it, to whole points, between PDAnnotWillChange and PDAnnotDidChange for the key Rect. */
VERN_API void PDAnnotSetRect(PDAnnot annot, const FixedRect* rect);
/* Likewise for the key C, unless the colour is within 1/256 of the one it has. Raises for a colour that is not RGB. */
VERN_API void PDAnnotSetColor(PDAnnot annot, const PDColorValue* color);
/* Tells no one. Raises unless the annotation is valid. */
VERN_API void PDAnnotSetHighlightType(PDAnnot annot, KSAtom type);

/* For a caller that changes an entry by itself: broadcast the two notifications. Neither raises. */
VERN_API void PDAnnotNotifyWillChange(PDAnnot annot, KSAtom key);
VERN_API void PDAnnotNotifyDidChange(PDAnnot annot, KSAtom key, KSErrorCode error);

/* ---- The text that an annotation highlights ---- */

/* A run of a page's characters, counted as the word finder counts them. */
typedef struct PDHiliteEntry {
    uint16_t offset;
    uint16_t length;
} PDHiliteEntry;

/* The number of its ranges. Raises unless the annotation is valid. */
VERN_API int32_t PDAnnotHasTextSelect(PDAnnot annot);
/* Copies up to `max` of the ranges, and answers how many there are. */
VERN_API int32_t PDAnnotGetTextHilites(PDAnnot annot, PDHiliteEntry* entries, int32_t max);
/* The ranges as a selection on `page`, for PDTextSelectDestroy; null if they cover no text. */
VERN_API PDTextSelect PDAnnotGetTextSelect(PDAnnot annot, PDPage page);
/* Replace the ranges, telling no one. An empty selection leaves them as they are. */
VERN_API void PDAnnotSetTextHilites(PDAnnot annot, const PDHiliteEntry* entries, int32_t count);
VERN_API void PDAnnotSetTextSelect(PDAnnot annot, PDTextSelect selection);

/* ---- Notes ---- */

/* Copies the note's text, as PDAnnotGetTitle does the title. */
VERN_API int32_t PDTextAnnotGetContents(PDAnnot annot, char* buffer, uint32_t size);
/* Whether its window is open. */
VERN_API KSBool PDTextAnnotIsOpen(PDAnnot annot);
/* Opens or closes it, between the two notifications for the key Open, unless it is already marked so. This needs no
 * permission, and does not mark the document as changed. */
VERN_API void PDTextAnnotSetOpen(PDAnnot annot, KSBool open);

/* ---- Links ---- */

enum { kPDLinkMaxDashes = 12 };

typedef struct PDLinkAnnotBorder {
    int32_t horizontalRadius, verticalRadius; /* of the corners */
    int32_t width;
    int32_t dashCount; /* 0 for a solid line; a longer pattern than the record holds is cut short */
    Fixed dashes[kPDLinkMaxDashes];
} PDLinkAnnotBorder;

/* Its border: by default a solid line of width 1, with square corners. */
VERN_API void PDLinkAnnotGetBorder(PDAnnot annot, PDLinkAnnotBorder* border);
/* What it does, as OvoDictGetAction finds it. */
VERN_API PDAction PDLinkAnnotGetAction(PDAnnot annot);
/* The action for a mouse event, or null; and whether there is one. That of MU is the link's own, any other the entry
 * of the event's name. */
VERN_API OvoObj PDLinkAnnotGetMouseAction(PDAnnot annot, KSAtom event);
VERN_API KSBool PDLinkAnnotHasMouseAction(PDAnnot annot, KSAtom event);

VERN_END_C

#endif
