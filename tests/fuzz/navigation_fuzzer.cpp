// Takes each of a file's first objects for every kind of handle in turn: annotation, bookmark, bead, action and so on.
#include <vern/vern.h>

#include "document/page.h"
#include "objects/access.h"
#include "tests/common/document_fixture.h"

namespace {

using namespace vern;

// Runs the calls in order, each in its own caught, so one that raises does not keep the later ones
// from running.
void tryEach(auto... calls) { (caught(calls), ...); }

// Passes one object to calls that expect different kinds of handle. Some of them modify the object
// or the document, so later calls, and later objects, meet what earlier ones left behind.
void useAsAnyHandle(OvoObj obj, PDDoc doc) {
    const PDColorValue red{kPDDeviceRGB, {kFixedOne}};
    PDLinkAnnotBorder border;
    PDHiliteEntry ranges[2];
    PDTimeRec time;
    FixedRect rect;
    int32_t number, zoom;
    KSAtom fitType;
    char text[8];
    tryEach([&] { PDLinkAnnotGetBorder(obj, &border); }, [&] { PDAnnotGetTextHilites(obj, ranges, 2); },
            [&] { PDAnnotGetDate(obj, &time); }, [&] { PDAnnotSetColor(obj, &red); });
    tryEach([&] { PDBookmarkGetByTitle(obj, "x", 1, -1); }, [&] { PDBookmarkSetOpen(obj, !PDBookmarkIsOpen(obj)); },
            [&] { PDBookmarkGetItemRelative(obj, INT32_MAX); }, [&] { PDBookmarkGetItemRelative(obj, INT32_MIN); });
    // The page is acquired before the release is entered, so an acquire that raises also skips the
    // release.
    tryEach([&] { PDThreadGetNumBeads(obj); }, [&] { PDBeadGetIndex(obj); },
            [&] { PDPageRelease(PDBeadAcquirePage(obj, doc)); });
    // The 8-byte buffer is deliberately short for a path, and its true size is passed along.
    tryEach([&] { PDActionPreload(obj); }, [&] { PDFileSpecGetDIPath(obj, text, sizeof text); },
            [&] { PDViewDestGetAttr(PDViewDestResolve(PDActionGetDest(obj), doc), &number, &fitType, &rect, &zoom); });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    constexpr int32_t kMaxObjects = 16;

    test::RunningLibrary library(test::FontServers::None);
    // Made outside the caught block, so that the clean-up below runs whatever the file raises.
    const HDC dc = VernDCCreate(16, 16);
    const GFPort port = GFNewDCPort(dc, nullptr);
    caught([&] {
        const PDDoc doc = library.open(std::string(asText({data, size})));
        // Starts at 1 because object 0 of a PDF file heads the free list. Numbers the file does
        // not define are tried too.
        for (int32_t number = 1; number <= kMaxObjects; ++number) {
            useAsAnyHandle(objects::reference(doc->objects(), number, 0), doc);
        }
        PDDocCreateAllPageRefsToBeads(doc);
        PDThumbDraw(PDPageAcquireThumb(document::holdPage(doc, 0).get()), port);
    });
    // The port draws on the device context, so it goes first.
    GFDisposePort(port);
    VernDCDestroy(dc);
    return 0;
}
