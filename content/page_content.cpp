/*
 * Lends out a page's content record and runs passes over it to draw, count or find boxes. The
 * PDContent calls work on a record that the caller holds, while the PDPage drawing calls borrow
 * one for a single pass and copy its outcome back to the page. Both go through PDContentRec::pass,
 * where a zero time budget starts afresh and any other carries on from the call before.
 */
#include "content/page_content.h"

#include "content/draw_device.h"
#include "content/highlights.h"
#include "document/page.h"
#include "objects/access.h"

using namespace vern;
using namespace vern::content;
using namespace vern::objects;
using document::PageFlag;

namespace {

PDContentRec& checked(PDContent content) {
    requireArgument(content != nullptr);
    return *content;
}

// An error while reading Contents goes no further than here. It becomes flags on the page, so
// acquiring still gives a record, and pass() paints white for it if the page counts as broken.
void inspectContents(PDPageRec& page) {
    const KSErrorCode error = caught([&] {
        const OvoObj contents = OvoDictGet(page.dict, "Contents"_atom);
        if (isNull(contents) || (isArray(contents) && OvoArrayLength(contents) == 0)) page.set(PageFlag::NoContents);
    });
    if (error == 0) return;
    page.set(PageFlag::NoContents);
    page.markBroken(error);
}

void paintWhite(GFPort port, Rect16 area) {
    FloatMatrix pageToDevice;
    graphics::GFGetDeviceMatrix(port, nullptr, &pageToDevice);
    PDContentPaintUpdateArea(port, area, pageToDevice);
}

Setup sliced(Setup setup, int32_t timeBudget) {
    setup.timeBudget = timeBudget;
    // A budget turns stopWhenBusy on, but a budget of 0 leaves whatever the setup already had.
    setup.stopWhenBusy |= timeBudget != 0;
    return setup;
}

// Stores the box of each element that `boundsOf` gives one for, unless `rects` is null, and answers their number.
int32_t collectRects(PDContentRec& content, FixedRect* rects, FunctionRef<const Rect16*(Machine&, Element)> boundsOf) {
    int32_t count = 0;
    const auto visit = [&](Machine& machine, Element element) {
        const Rect16* bounds = boundsOf(machine, element);
        // The count goes up whether or not a box is stored, so a caller can ask with null first
        // and then pass an array with room for that many.
        if (bounds && rects) rects[count] = toFixedRect(*bounds);
        count += bounds != nullptr;
        return true;
    };
    content.pass({.elementCallback = visit});
    return count;
}

constexpr auto xobjectBounds = [](Machine&, Element element) -> const Rect16* {
    return element.op() == Op::XObject ? &element.xobject().bounds : nullptr;
};

}  // namespace

// The boxes are copied once, so a record that stays attached to its page keeps those it was made
// with.
PDContentRec::PDContentRec(PDPage owner)
    : page(owner), driver(&owner->doc, owner->dict, kNull), cropRect(owner->cropBox), mediaRect(owner->mediaBox) {
    driver.machine.page = owner;
}

void PDContentRec::pass(Setup setup) {
    if (unreadable) {
        if (setup.port) paintWhite(setup.port, cropRect);
        return;
    }
    // A sliced run must keep the driver's state, or each call would begin the page again.
    if (setup.timeBudget == 0) driver.reset();
    if (setup.collectType3Codes) driver.machine.resources.type3Codes.clear();
    setup.defaultRect = mediaRect;
    setup.updateRect = cropRect;
    setup.highlights = highlightsOf(page);
    driver.draw(setup);

    // A run that stopped early leaves drawnArea from the last finished one. A finished run that
    // marked nothing gets the whole crop box rather than an empty area.
    if (!driver.isFinished()) return;
    const Rect16 marks = driver.machine.drawnArea();
    drawnArea = isEmpty(marks) ? cropRect : intersected(marks, cropRect);
}

void content::PDPageDrawCore(PDPage page, Setup setup) {
    const HeldContent content = holdContent(page);
    if (page == PDPCacheDrawingPage) {
        setup.forPageCache = true;
        setup.updateMode = UpdateMode::Everything;
    }
    // Declared after the held content, so it runs before the record is released. It also runs when
    // pass() raises.
    const ScopeExit noteCancel([&] { page->drawingCancelled = content->driver.machine.cancelled; });
    content->pass(setup);
    // For an unreadable page, pass() returned before the driver ran, so the box is whatever
    // drawnArea held already: kNowhere in a new record.
    if (content->driver.isFinished() || content->unreadable) page->contentBox = content->drawnArea;
}

// A page whose resources hold no fonts may still show text, which is drawn in a stand-in: its words are those.
void content::PDPageEnumStrings(PDPage page, TextCallback visit) {
    if (document::checked(page).has(PageFlag::Broken)) return;
    PDPageDrawCore(page, {.textCallback = visit});
}

// ---- The handle

PDContent PDPageAcquireContent(PDPage page) {
    return entry([&] {
        inspectContents(document::checked(page));
        PDContent content = page->content;
        // The page's record is lent only while the page is its sole user. The first call makes it
        // and leaves a count of 2, one for the page and one for the caller. A second call before
        // the release sees that 2 and makes a separate record with a count of 1, so the two
        // callers do not disturb each other's drawing state.
        if (!content || content->useCount != 1) content = make<PDContentRec>(page).release();
        if (!page->content) {
            page->content = content;
            content->attached = true;
            ++content->useCount;
        }
        content->unreadable = page->has(PageFlag::Broken);
        ++content->useCount;
        return content;
    });
}

void PDContentRelease(PDContent content) {
    entry([&] {
        if (!content) return;
        // The page's own reference is not the caller's to give up.
        require(content->useCount > (content->attached ? 1 : 0), GeneralError::ReleasedTooOften);
        // Only a separate record can reach 0 here, as an attached one is refused at 1. The
        // temporary owner then deletes it.
        if (--content->useCount == 0) Owned<PDContentRec>{content};
    });
}

void PDContentResetDrawing(PDContent content) {
    entry([&] { checked(content).driver.reset(); });
}

// A null handle counts as cancelled, and below as not drawn.
KSBool PDContentWasCancelled(PDContent content) { return !content || content->driver.machine.cancelled; }
KSBool PDContentWasDrawn(PDContent content) { return content && content->driver.wasEverFinished(); }
KSBool PDPageWasCancelled(PDPage page) { return !page || page->drawingCancelled; }

// ---- Drawing

KSBool PDContentDraw(PDContent content, GFPort port, FSTextServer textServer, Fixed scale, PDDrawOptions options,
                     int32_t timeBudget, const FixedRect* updateRect, PDCancelProc cancelProc, void* cancelData) {
    return entry([&] {
        // Must come before the pass, which hands the driver the highlights it finds for the page.
        rebuildHighlights(checked(content).page);
        content->pass(
            sliced(drawingSetup(port, textServer, scale, options, updateRect, cancelProc, cancelData), timeBudget));
        return content->driver.isFinished() || content->unreadable;
    });
}

KSBool PDContentDrawForXObject(PDContent content, int32_t xobjectLimit, GFPort port, FSTextServer textServer,
                               Fixed scale, PDDrawOptions options, int32_t timeBudget, const FixedRect* updateRect,
                               PDCancelProc cancelProc, void* cancelData) {
    return entry([&] {
        Setup setup = drawingSetup(port, textServer, scale, options, updateRect, cancelProc, cancelData);
        setup.xobjectLimit = xobjectLimit;
        checked(content).pass(sliced(setup, timeBudget));
        // Stricter than PDContentDraw: a finished run still answers false if an image was left
        // out.
        return content->unreadable || (content->driver.isFinished() && !content->driver.machine.imageLeftOut);
    });
}

void PDPageDrawContents(PDPage page, GFPort port, FSTextServer textServer, Fixed scale, PDDrawOptions options,
                        const FixedRect* updateRect, PDCancelProc cancelProc, void* cancelData) {
    entry([&] {
        PDPageDrawCore(page, drawingSetup(port, textServer, scale, options, updateRect, cancelProc, cancelData));
    });
}

void PDPageDrawContentsToWindow(PDPage page, HWND window, HDC dc, KSBool noTextRaster, const FixedMatrix* matrix,
                                const FixedRect* updateRect, PDCancelProc cancelProc, void* cancelData) {
    entry([&] {
        document::checked(page);
        const DrawDevice device(window, dc, noTextRaster, matrix);
        PDPageDrawCore(page, device.setup(updateRect, cancelProc, cancelData));
        device.requireComplete();
    });
}

// ---- Queries

int32_t PDContentGetNumXObjects(PDContent content) {
    return entry([&] {
        checked(content).pass({});
        return content->driver.xobjectCount();
    });
}

int32_t PDContentGetXObjectRects(PDContent content, FixedRect* rects) {
    return entry([&] {
        const Driver& driver = checked(content).driver;
        // A complete driver already knows the count, which saves a pass. Neither way counts inline
        // images, as both go by Op::XObject alone.
        return !rects && driver.isComplete() ? driver.xobjectCount() : collectRects(*content, rects, xobjectBounds);
    });
}

void PDContentGetXObjectRect(PDContent content, int32_t index, FixedRect* rect) {
    entry([&] {
        requireArgument(rect != nullptr);
        *rect = {};
        int32_t seen = 0;
        const auto visit = [&](Machine& machine, Element element) {
            const Rect16* bounds = xobjectBounds(machine, element);
            // Only elements with a box move `seen`. For index 2 it is 0, 1 and then 2, so the
            // third XObject is taken and false ends the search. A negative or too large index
            // leaves the empty rectangle set above.
            if (!bounds || seen++ != index) return true;
            *rect = toFixedRect(*bounds);
            return false;
        };
        checked(content).pass({.elementCallback = visit});
    });
}

int32_t PDContentGetTextRectsForFont(PDContent content, PDFont font, FixedRect* rects) {
    return entry([&] {
        return collectRects(checked(content), rects, [&](Machine& machine, Element element) -> const Rect16* {
            // The operator is tested first because only an element that shows text has a text
            // record to read.
            return showsText(element.op()) && machine.text().font == font ? &element.text().bounds : nullptr;
        });
    });
}
