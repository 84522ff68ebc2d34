// Opens a file and finds its pages: linearization, hints, security and the page tree.
#include <algorithm>

#include "document/page.h"
#include "tests/common/document_fixture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vern;
    constexpr int32_t kMaxPages = 20;

    test::RunningLibrary library;
    caught([&] {
        const PDDoc doc = library.open(std::string(asText({data, size})));
        const int32_t count = PDDocGetNumPages(doc);
        for (int32_t index = 0; index < std::min(count, kMaxPages); ++index) {
            // Even turns count from the front and odd ones from the back: of 50 pages, 0, 49, 2,
            // 47 and so on. In short files a page can come up twice.
            const auto page = document::holdPage(doc, index % 2 == 0 ? index : count - index);
            // An error raised here costs only this page, while one from holdPage ends the loop.
            caught([&] {
                page->flippedMatrix();
                PDPageNumFromOvoObj(page->dict);
                PDPageAddOvoResource(page.get(), "Font", "F", page->dict);
            });
        }
    });
    return 0;
}
