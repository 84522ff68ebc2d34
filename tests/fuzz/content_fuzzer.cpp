// Draws the input as a page's content, and as a form, a pattern and a glyph of that page; then walks and prints it.
#include <vern/content/postscript.h>

#include "content/page_content.h"
#include "document/page.h"
#include "support/streams/stream.h"
#include "tests/content/drawn_page.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vern;
    using test::PdfBuilder;

    // The first line, if there is more than one, is the content of the others.
    const std::string_view input = asText({data, size});
    const size_t pageStart = input.find('\n') + 1;
    const std::string_view inner = input.substr(0, pageStart);
    PdfBuilder pdf =
        PdfBuilder::onePage(input.substr(pageStart),
                            "/XObject << /A 5 0 R >> /Pattern << /P 5 0 R >> /Font << /T 6 0 R >> "
                            "/ColorSpace << /L [/Lab << /WhitePoint [1 1 1] >>] /I [/Indexed /DeviceRGB 0 (abc)] >>");
    pdf.addStream("/Subtype /Form /BBox [0 0 50 50] /PatternType 1 /PaintType 1 /TilingType 1", inner);
    pdf.add(
        "<< /Subtype /Type3 /Name /T /FontBBox [0 0 0 0] /FontMatrix [1 0 0 1 0 0] /CharProcs << /a 5 0 R >> "
        "/Encoding << /Differences [97 /a] >> /FirstChar 97 /LastChar 97 /Widths [1] >>");

    test::RunningLibrary library;
    caught([&] {
        const auto page = document::holdPage(library.open(pdf.finish()), 0);
        test::Sheet().draw(page.get(), kPDDrawEraseFirst);
        content::PDPageEnumStrings(page.get(), [](content::Machine&, const content::PDTextRunInfo&) { return true; });
        PDPageEmitPS(page.get(), OwnedStream(KSNullStmOpen()).get(), int16_t(1 + size % 2), false);
    });
    return 0;
}
