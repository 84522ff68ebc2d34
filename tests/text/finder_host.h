/* A plain C host that gives a word finder back to the library, sound or gone. */
#ifndef VERN_TESTS_TEXT_FINDER_HOST_H
#define VERN_TESTS_TEXT_FINDER_HOST_H

#include <vern/vern.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef enum FinderUse {
    kFinderDestroyedTwice,
    kFinderOfClosedDocument,
    kOwnFinder,
    kOwnFinderOfClosedDocument,
    kNoFinder
} FinderUse;

/* Makes or takes a finder of the document as `use` says, and then destroys it under a frame of its own. Answers the
 * code that reached the frame, or 0. */
KSErrorCode destroyFinderAsHost(PDDoc doc, FinderUse use);

#ifdef __cplusplus
}
#endif

#endif
