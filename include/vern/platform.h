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

VERN_END_C

#endif
