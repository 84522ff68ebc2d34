/* Starting and stopping the support layer, and its configuration. */
#ifndef VERN_SUPPORT_STARTUP_H
#define VERN_SUPPORT_STARTUP_H

#include <vern/types.h>

VERN_BEGIN_C

/* The first call that a host makes: atoms, files, the configuration and the extension manager. Raises 2, after which
 * KSShutdown frees what was started. */
VERN_API void KSInitialize(void);

/* The last call. Closes the files that are still open. The library can then be started again. */
VERN_API void KSShutdown(void);

/* The value under `key`, or -1. At start-up "CanEdit" is 0 and "Product" points to the name of the edition. */
VERN_API intptr_t KSGetConfiguration(KSAtom key);

/* Sets the value under `key`. Raises 2. */
VERN_API void KSSetConfiguration(KSAtom key, intptr_t value);

VERN_END_C

#endif
