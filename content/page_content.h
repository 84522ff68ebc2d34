// The record behind a PDContent, and the passes over a page that the other layers make.
#pragma once

#include "content/driver.h"

struct PDContentRec {
    explicit PDContentRec(PDPage owner);

    // Fills in the page's boxes and highlights, and starts afresh unless there is a time budget.
    void pass(vern::content::Setup setup);

    PDPage const page;
    vern::content::Driver driver;
    const Rect16 cropRect;
    const Rect16 mediaRect;
    Rect16 drawnArea = vern::content::kNowhere;  // by the last finished run
    int32_t useCount = 0;
    bool attached = false;    // whether one of the uses is the page's own
    bool unreadable = false;  // the page's Contents entry
};

namespace vern::content {

using HeldContent = std::unique_ptr<PDContentRec, Calls<PDContentRelease>>;
inline HeldContent holdContent(PDPage page) { return HeldContent(PDPageAcquireContent(page)); }

// One whole pass over the page's content, after which the page knows its content box or that it was cancelled.
void PDPageDrawCore(PDPage page, Setup setup);

// Passes that do not draw.
inline void PDPageParseContents(PDPage page) { PDPageDrawCore(page, {}); }
inline void PDPageEnumElements(PDPage page, ElementCallback visit) { PDPageDrawCore(page, {.elementCallback = visit}); }
// A string in a font that the resources lack is shown in the stand-in that drawing uses.
void PDPageEnumStrings(PDPage page, TextCallback visit);

// For PostScript: afterwards the driver's list is whole and measured, and the machine's resources hold the page's fonts
// and the Type 3 codes that it shows.
inline void PDContentParseContents(PDContentRec& content) {
    content.pass({.keepWholeList = true, .collectType3Codes = true});
}

// The page that the page cache is drawing, if any. It sets this with a ScopedValue.
inline PDPage PDPCacheDrawingPage = nullptr;

}  // namespace vern::content
