/*
 * A selection as an RTF document:
 *
 *     PDCopyRTFInfo rtf;
 *     PDTextSelectCopyRTFBegin(&rtf, selection);
 *     rtf.characterSet = "ansi";
 *     rtf.fontProc = describeFont;
 *     for (PDTextSelect record = selection; record; record = PDTextSelectGetNext(record))
 *         PDTextSelectEnumText(record, PDTextSelectCopyRTFCollect, &rtf);
 *     PDTextSelectCopyRTFCopy(&rtf);
 *     fwrite(rtf.text, 1, rtf.used, file);
 *     PDTextSelectCopyRTFEnd(&rtf);
 *
 * Every function here raises the bad-argument error for a NULL record.
 */
#ifndef VERN_TEXT_RTF_H
#define VERN_TEXT_RTF_H

#include <vern/document/values.h>
#include <vern/support/lists.h>

VERN_BEGIN_C

/* The bits of a font's style; 0 is plain. */
enum { kPDRTFItalic = 1, kPDRTFBold = 2 };

/* Given `style`, stores the font's style there. Otherwise writes up to `room` bytes of its name to `name`, and answers
 * how many. `font` may be NULL. */
typedef int32_t (*PDCopyRTFFontProc)(PDFont font, uint32_t* style, char* name, int32_t room);

typedef struct PDCopyRTFInfo {
    /* For the caller to set. */
    const char* characterSet; /* the control word, without its backslash */
    PDCopyRTFFontProc fontProc;

    /* What has been collected; after PDTextSelectCopyRTFCopy, the document. */
    char* text;
    uint32_t size; /* of the buffer */
    uint32_t used;

    /* The library's own. The first values are the paragraph's, the current ones those of the latest text. */
    int32_t openGroups;
    RecLst fonts;
    uint16_t firstFont, currentFont;
    RecLst colors;
    uint16_t firstColor, currentColor;
    int32_t firstSize, currentSize; /* in half points */
    uint8_t firstStyle, currentStyle;
    PDDoc doc;
} PDCopyRTFInfo;

/* Clears the record, and gives it what PDTextSelectCopyRTFEnd frees. */
VERN_API void PDTextSelectCopyRTFBegin(PDCopyRTFInfo* rtf, PDTextSelect selection);

/* A PDTextSelectTextProc, whose client data is the record. A "\r\n" at the end of the text ends a paragraph. Answers
 * false when the buffer cannot grow; what it has is still good. */
VERN_API KSBool PDTextSelectCopyRTFCollect(void* rtf, PDFont font, Fixed size, const PDColorValue* color,
                                           const char* text, int32_t length);

/* Wraps the collected text into a document, and answers the new `size`. Raises unless both of the caller's fields are
 * set. */
VERN_API uint32_t PDTextSelectCopyRTFCopy(PDCopyRTFInfo* rtf);

VERN_API void PDTextSelectCopyRTFEnd(PDCopyRTFInfo* rtf);

VERN_END_C

#endif
