/*
 * Reads and writes the settings held in the one shared pageCache. A new device, a new slow limit
 * and switching the cache off flush it before the new value is stored, so the flush runs under the
 * old one; the other setters just store and leave the entries alone. The disable count is separate
 * from the off flag, and neither changes the other.
 */
#include "content/page_cache/page_cache.h"

using namespace vern;
using content::pageCache;

void PDPageCacheSetDevice(void* device) {
    // An unchanged device keeps the entries; without this test, a repeated call would empty the
    // cache.
    if (device == pageCache.settings.device) return;
    PDPageCacheFlushAll();
    pageCache.settings.device = device;
}

void PDPageCacheSetOrigin(int16_t x, int16_t y) {
    pageCache.settings.origin = {intToFixed(x), intToFixed(y)};
    pageCache.settings.hasOrigin = true;
}

void PDPageCacheOn() { pageCache.settings.off = false; }
void PDPageCacheOff() {
    PDPageCacheFlushAll();
    pageCache.settings.off = true;
}
KSBool PDPageCacheIsOff() { return pageCache.settings.off; }

void PDPageCacheSetMaxScale(Fixed scale) { pageCache.settings.maxScale = scale; }
Fixed PDPageCacheGetMaxScale() { return pageCache.settings.maxScale; }

void PDPageCacheSetSlowPagesOnly(int32_t ticks) {
    if (ticks == pageCache.settings.slowTicks) return;
    PDPageCacheFlushAll();
    pageCache.settings.slowTicks = ticks;
}
int32_t PDPageCacheGetSlowPagesOnly() { return pageCache.settings.slowTicks; }

KSBool PDPageCacheSetDLOnly(KSBool on) { return pageCache.settings.displayListOnly = on; }
KSBool PDPageCacheGetDLOnly() { return pageCache.settings.displayListOnly; }

// Calls nest: after two of these, one PDPageCacheEnable leaves the count at 1, which still reads
// as disabled. An extra enable at 0 is ignored, so it cannot cancel a later disable.
void PDPageCacheDisable() { pageCache.settings.disableCount = saturatingAdd(pageCache.settings.disableCount, 1); }
void PDPageCacheEnable() {
    if (PDPageCacheIsDisabled()) --pageCache.settings.disableCount;
}
KSBool PDPageCacheIsDisabled() { return pageCache.settings.disableCount > 0; }

KSBool PDPageCacheSetMouseCancel(KSBool on) { return pageCache.settings.mouseCancel = on; }
KSBool PDPageCacheGetMouseCancel() { return pageCache.settings.mouseCancel; }
KSBool PDPageCacheSetNoCursorChange(KSBool on) { return pageCache.settings.noCursorChange = on; }
KSBool PDPageCacheGetNoCursorChange() { return pageCache.settings.noCursorChange; }
KSBool PDPageCacheSetDelayRetry(KSBool on) { return pageCache.settings.delayRetry = on; }
KSBool PDPageCacheGetDelayRetry() { return pageCache.settings.delayRetry; }
