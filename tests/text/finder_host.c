/*
 * Obtains a word finder, spoils it first if the chosen use says so, and destroys it last.
 */
#include "tests/text/finder_host.h"

static PDWordFinder finderFor(PDDoc doc, FinderUse use) {
    switch (use) {
    case kOwnFinder:
    case kOwnFinderOfClosedDocument: return PDDocGetWordFinder(doc, 0);
    case kNoFinder: return NULL;
    default: return PDDocCreateWordFinder(doc, NULL, NULL, NULL, 0, 0, NULL);
    }
}

KSErrorCode destroyFinderAsHost(PDDoc doc, FinderUse use) {
    PDWordFinder finder = finderFor(doc, use);
    if (use == kFinderDestroyedTwice) PDWordFinderDestroy(finder);
    if (use == kFinderOfClosedDocument || use == kOwnFinderOfClosedDocument) PDDocClose(doc);

    KSErrorCode code = 0;
    /* Just this destroy runs under the frame; anything raised by the earlier steps would pass to
       the caller instead. */
    KS_TRY { PDWordFinderDestroy(finder); }
    KS_CATCH { code = KSGetExceptionErrorCode(); }
    KS_END_TRY
    return code;
}
