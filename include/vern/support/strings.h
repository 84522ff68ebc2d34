/* Bytes, strings, numbers and time, in the default locale whatever the host has set. None of these raises. A null
 * pointer where bytes or a string are read counts as none (the empty string), and where a result would be written,
 * nothing is written. */
#ifndef VERN_SUPPORT_STRINGS_H
#define VERN_SUPPORT_STRINGS_H

#include <vern/types.h>

VERN_BEGIN_C

/* Fill, copy, compare (-1, 0 or 1) and search bytes. A count below 1, or a null block, means none. Copies may
 * overlap. */
VERN_API void KSmemclear(void* bytes, int32_t count);
VERN_API void KSmemset(void* bytes, int value, int32_t count);
VERN_API void KSmemcpy(void* to, const void* from, int32_t count);
VERN_API void KSmemmove(void* to, const void* from, int32_t count);
VERN_API int KSmemcmp(const void* a, const void* b, int32_t count);
VERN_API void* KSmemchr(const void* bytes, int value, int32_t count);

/* The first and the last occurrence of a pattern, or null. */
VERN_API void* KSmemsubmem(const void* bytes, int32_t count, const void* pattern, int32_t patternCount);
VERN_API void* KSmemrsubmem(const void* bytes, int32_t count, const void* pattern, int32_t patternCount);

/* As their namesakes in the C library. KSstrcmp answers -1, 0 or 1. Copying or appending to a null string, or printing
 * into a null buffer, does nothing and answers null (0 for KSsprintf); a search in a null string finds nothing. */
VERN_API size_t KSstrlen(const char* text);
VERN_API char* KSstrcpy(char* to, const char* from);
VERN_API char* KSstrncpy(char* to, const char* from, size_t count);
VERN_API char* KSstrcat(char* to, const char* from);
VERN_API char* KSstrncat(char* to, const char* from, size_t count);
VERN_API int KSstrcmp(const char* a, const char* b);
VERN_API int KSstrncmp(const char* a, const char* b, size_t count);
VERN_API char* KSstrchr(const char* text, int c);
VERN_API char* KSstrrchr(const char* text, int c);
VERN_API char* KSstrstr(const char* text, const char* pattern);
VERN_API int KSsprintf(char* buffer, const char* format, ...) __attribute__((format(printf, 2, 3)));
VERN_API int KSisspace(int c);
VERN_API int KSisdigit(int c);

/* Compare with a-z folded to A-Z, and answer the difference of the first pair that differs, as signed bytes. */
VERN_API int KSstrcasecmp(const char* a, const char* b);
VERN_API int KSstrncasecmp(const char* a, const char* b, size_t count);

/* Turns text of code page 1252 to upper case, in place. */
VERN_API void KSuppercase(char* text);

/* Write a number in decimal, into a buffer of 12 bytes (7 for the 16-bit forms). */
VERN_API void Int32ToCString(int32_t value, char* buffer);
VERN_API void Uns32ToCString(uint32_t value, char* buffer);
VERN_API void Int16ToCString(int16_t value, char* buffer);
VERN_API void Uns16ToCString(uint16_t value, char* buffer);

/* Reads blanks, a sign and digits, clamping to 32 signed bits, and answers where the number ends. A null `value` is
 * left unset. */
VERN_API const char* KSScanInt32(const char* text, int32_t* value);

/* The value that KSScanInt32 reads. The 16-bit forms clamp it; the unsigned forms keep a negative value's low bits. */
VERN_API int32_t CStringToInt32(const char* text);
VERN_API uint32_t CStringToUns32(const char* text);
VERN_API int16_t CStringToInt16(const char* text);
VERN_API uint16_t CStringToUns16(const char* text);

typedef struct KSTimeRec {
    uint16_t year, month, day; /* 1996, 1-12, 1-31 */
    uint16_t hour, minute, second;
    uint16_t millisecond; /* always 0 */
    uint16_t dayOfWeek;   /* 1 is Sunday */
} KSTimeRec;

/* A counter of 16 ms ticks; the seconds since 1970; the local time (nothing is written for a null record). */
VERN_API uint32_t KSTicks(void);
VERN_API uint32_t KSSecs(void);
VERN_API void KSGetTime(KSTimeRec* time);

/* A repeatable sequence of numbers from 0 to 32767, and its seed. Not for secrets. */
VERN_API int KSrand(void);
VERN_API void KSsrand(uint32_t seed);

/* Sounds the system's beep. */
VERN_API void os_beep(void);

VERN_END_C

#endif
