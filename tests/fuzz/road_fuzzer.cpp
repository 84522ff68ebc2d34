// Takes a whole file the way a viewer does: opens it, repairing if need be, then draws, reads and prints its first
// pages.
#include <algorithm>

#include <vern/content/postscript.h>

#include "document/page.h"
#include "support/streams/stream.h"
#include "tests/content/drawn_page.h"
#include "text/finder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vern;
    constexpr int32_t kMaxPages = 3;

    test::RunningLibrary library;
    caught([&] {
        const PDDoc doc = library.open(std::string(asText({data, size})));
        const int32_t count = std::min(PDDocGetNumPages(doc), kMaxPages);
        const test::Sheet sheet;
        for (int32_t index = 0; index < count; ++index) {
            caught([&] { sheet.draw(document::holdPage(doc, index).get(), kPDDrawEraseFirst); });
            caught([&] { const text::HeldWords words(doc, index); });
            caught([&] {
                const auto page = document::holdPage(doc, index);
                PDPageEmitPS(page.get(), OwnedStream(KSNullStmOpen()).get(), int16_t(1 + index % 2), false);
            });
        }
    });
    return 0;
}
