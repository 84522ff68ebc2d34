/* What a host may tell the platform layer: the small stand-in for an operating system that the engine runs on. */
#ifndef VERN_PLATFORM_H
#define VERN_PLATFORM_H

#include <vern/types.h>

VERN_BEGIN_C

/* Limits the engine's heap to `bytes`. 0 restores the default: physical memory, at most 2^31 - 1. */
VERN_API void VernSetMemoryBudget(size_t bytes);

/* The bytes of the engine's heap that are in use. */
VERN_API size_t VernGetMemoryInUse(void);

/* Replaces the millisecond counter behind KSTicks. Null restores the system's. */
typedef uint32_t (*VernClockProc)(void);
VERN_API void VernSetClock(VernClockProc clock);

/* Directories are given as ordinary paths, and null restores the default. They may be set before KSInitialize, and
 * outlast KSShutdown. */

/* Where the Type 1 fonts are, with their metrics in PFM below it. By default FONTS beside the library. */
VERN_API void VernSetFontDirectory(const char* directory);
/* Takes the installed TrueType fonts from these directories alone. By default they are those of the whole system. */
VERN_API void VernSetTrueTypeDirectories(const char* const* directories, int32_t count);
/* Where profile files are looked for first. By default `vern` in the user's configuration directory. */
VERN_API void VernSetProfileDirectory(const char* directory);
/* Where temporary files go. By default $TMPDIR, or /tmp. */
VERN_API void VernSetTempDirectory(const char* directory);

/* Makes a drive letter stand for a directory, or with null for none. A `connection` such as \\server\share makes it
 * a network drive, which device-independent paths name by that share. C: is always the root. False for a bad letter. */
VERN_API KSBool VernMapDrive(char letter, const char* directory, const char* connection);

/* Deletes the temporary files that still exist. A normal exit does so by itself; call this from the handler of a
 * signal that ends the process. It is async-signal-safe. */
VERN_API void VernRemoveTempFiles(void);

VERN_END_C

#endif
