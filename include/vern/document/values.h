/* Dates, information strings and colours. */
#ifndef VERN_DOCUMENT_VALUES_H
#define VERN_DOCUMENT_VALUES_H

#include <vern/types.h>

VERN_BEGIN_C

typedef struct PDTimeRec {
    int16_t year, month, day;
    int16_t hour, minute, second;
    int16_t reserved1, reserved2;
    int16_t zone; /* never read from the text: kPDTimeZoneUnknown if that had seconds, else 0 */
} PDTimeRec;

enum { kPDTimeZoneUnknown = -48 };

/* Writes "D:YYYYMMDDhhmmss", or as much of it as fits beside a terminator. */
VERN_API void PDTimeRecToString(const PDTimeRec* time, char* buffer, int32_t size);
/* Reads such a date, of which only the year is required. False if a field is not a number or out of range. */
VERN_API KSBool PDStringToTimeRec(const char* text, PDTimeRec* time);

/* Copies as much of the string under `key` as fits beside a terminator, and answers that length. A null buffer asks
 * for the whole length. Without such a string answers 0 and leaves the buffer alone. */
VERN_API int32_t PDGetInfo(OvoObj infoDict, const char* key, char* buffer, int32_t size);

enum { kPDDeviceGray = 0, kPDDeviceRGB = 1, kPDDeviceCMYK = 2 };

typedef struct PDColorValue {
    uint16_t space;
    Fixed value[4]; /* 1, 3 or 4 of them count */
} PDColorValue;

/* Whether no component differs by more than `tolerance`. Raises if the spaces differ. */
VERN_API KSBool PDColorValueEqualWithin(const PDColorValue* a, const PDColorValue* b, Fixed tolerance);

VERN_END_C

#endif
