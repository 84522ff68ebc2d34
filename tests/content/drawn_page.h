// Pages made from a few lines of content, and their pixels.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <vern/vern.h>

#include "content/errors.h"
#include "support/geometry/geometry.h"
#include "tests/common/document_fixture.h"

namespace vern::test {

// The lower left corner of a page, a pixel to a point. It is not flipped, so (x, y) mean the same on both.
class Sheet {
public:
    static constexpr int kSize = 100;
    static constexpr uint32_t kWhite = 0xFFFFFF, kBlack = 0, kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF;

    Sheet() = default;
    Sheet(const Sheet&) = delete;
    ~Sheet() {
        FSTextServerDestroy(textServer);
        GFDisposePort(port);
        VernDCDestroy(dc);
    }

    void draw(PDPage page, PDDrawOptions options = 0) const {
        PDPageDrawContents(page, port, textServer, kFixedOne, options, nullptr, nullptr, nullptr);
    }
    bool drawSlice(PDContent content, int32_t ticks) const {
        return PDContentDraw(content, port, textServer, kFixedOne, 0, ticks, nullptr, nullptr, nullptr);
    }

    uint32_t at(int x, int y) const {
        const uint8_t* pixel = VernDCGetPixels(dc).bits + (y * kSize + x) * 3;
        return pixel[0] << 16 | pixel[1] << 8 | pixel[2];
    }
    std::string pixels() const { return {reinterpret_cast<const char*>(VernDCGetPixels(dc).bits), kSize * kSize * 3}; }

    const HDC dc = VernDCCreate(kSize, kSize);
    const GFPort port = GFNewDCPort(dc, nullptr);
    const FSTextServer textServer = FSTextServerCreateRaster(dc);
};

class PageTest : public DocumentFixture {
protected:
    // `objects` are numbered from 5.
    static std::string pageFile(const std::string& content, const std::string& resources = "",
                                const std::vector<std::string>& objects = {}, const std::string& pageEntries = "") {
        PdfBuilder pdf = PdfBuilder::onePage(content, resources, pageEntries);
        for (const std::string& object : objects) pdf.add(object);
        return pdf.finish();
    }
    PDPage pageOf(const std::string& file) { return PDDocAcquirePage(open(file), 0); }

    static std::string form(const std::string& content, const std::string& entries = "") {
        return PdfBuilder::stream("/Subtype /Form /BBox [0 0 100 100] " + entries, content);
    }

    // The first entry of the document's log: 0 if there is none.
    static std::pair<KSErrorCode, std::string> firstLogged(PDPage page) {
        KSErrorCode code = 0;
        char text[128] = "";
        if (PDDocGetNumErrors(PDPageGetDoc(page)) > 0)
            PDDocGetNthError(PDPageGetDoc(page), 0, &code, text, sizeof text);
        return {code, text};
    }
};

}  // namespace vern::test
