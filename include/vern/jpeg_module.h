/* For a module that decodes JPEG data in the library's place; see PDSetJpeg32Handle. */
#ifndef VERN_JPEG_MODULE_H
#define VERN_JPEG_MODULE_H

#include <vern/types.h>

/* One for each open stream. The library owns it, and clears all that it does not set. */
typedef struct DCTCodecState {
    /* Set by the library. */
    KSStm stream;           /* the filter itself */
    KSStm source;           /* the JPEG data */
    int32_t colorTransform; /* 0 for none, 1 for YCC, 0x3FFF when the document does not say */

    /* Set by the module before it delivers its first row. */
    int32_t components;
    int32_t width;
    int32_t rowBytes;
    const uint8_t* row;

    /* The module's own. */
    uint64_t scratch[416];
} DCTCodecState;

/* The type of the module's export "_J32DCTDFilBuf". Answers 0 when `row` holds the next row, and anything else at the
 * end of the image. It may raise. */
typedef int (*DCTStepProc)(DCTCodecState* state);

#endif
