// Pages that show one image.
#pragma once

#include <random>

#include "tests/content/drawn_page.h"

namespace vern::test {

class ImageTest : public PageTest {
protected:
    static constexpr const char* kWholeSheet = "100 0 0 100 0 0 cm ";
    static constexpr uint32_t kGray = 0x808080;

    // The image comes after a gap, so that a read of what is before it does not fetch it too.
    static std::string xobjectFile(const std::string& entries, const std::string& data,
                                   const std::string& placement = kWholeSheet, const std::string& resources = "") {
        return pageFile(placement + "/I Do", "/XObject << /I 6 0 R >> " + resources,
                        {"(" + std::string(9000, ' ') + ")", PdfBuilder::stream("/Subtype /Image " + entries, data)});
    }
    static std::string inlineFile(const std::string& entries, const std::string& data,
                                  const std::string& placement = kWholeSheet, const std::string& resources = "") {
        return pageFile(placement + "BI " + entries + " ID " + data + "\nEI", resources);
    }

    static std::string pixelsOf(PDPage page, PDDrawOptions options = 0) {
        const Sheet sheet;
        sheet.draw(page, options);
        return sheet.pixels();
    }

    static std::string noise(size_t size) {
        std::minstd_rand random;
        std::string bytes(size, 0);
        for (char& byte : bytes) byte = char(random() >> 8);
        return bytes;
    }
};

}  // namespace vern::test
