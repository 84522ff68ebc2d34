// Pages in a font whose glyphs are plain squares, so that a test knows every pixel.
#pragma once

#include <gmock/gmock.h>

#include "tests/common/type1_fonts.h"
#include "tests/content/drawn_page.h"

namespace vern::test {

// Each run of equal pixels that are not white in one row, with a hexadecimal digit a channel: "10-15 000 20-25 f00".
inline std::string marksOn(const Sheet& sheet, int y) {
    const auto colorAt = [&](int x) {
        std::string digits;
        for (const int shift : {16, 8, 0}) digits += "0123456789abcdef"[((sheet.at(x, y) >> shift & 0xFF) + 8) / 0x11];
        return digits;
    };
    std::string marks;
    for (int from = 0, to = 0; from < Sheet::kSize; from = to) {
        while (to < Sheet::kSize && colorAt(to) == colorAt(from)) ++to;
        if (colorAt(from) == "fff") continue;
        marks += (marks.empty() ? "" : " ") + std::to_string(from) + "-" + std::to_string(to) + " " + colorAt(from);
    }
    return marks;
}

class TextPageTest : public PageTest {
protected:
    ~TextPageTest() override {
        PDPrefSetAntialiasLevel(0);
        PDPrefSetGreekLevel(0);
    }

    // In /F every code is an em wide, the font's box is the em unless `box` says otherwise, and A fills the lower left
    // quarter of the em. /H is Helvetica. Object 5 is unused.
    static std::string squaresFile(const std::string& content, const std::string& pageEntries = "",
                                   const std::string& box = "0 0 1000 1000") {
        static const std::string program =
            FontSource{
                .glyphs = {{".notdef", "0 1000 hsbw endchar"},
                           {"A", "0 1000 hsbw 0 0 rmoveto 500 hlineto 500 vlineto -500 hlineto closepath endchar"}}}
                .assemble();
        const size_t clear = program.find("eexec") + sizeof "eexec";
        return pageFile(
            content, "/Font << /F 6 0 R /H << /Subtype /Type1 /BaseFont /Helvetica >> >>",
            {"null",
             "<< /Subtype /Type1 /BaseFont /Squares /Encoding /WinAnsiEncoding /FirstChar 65 /LastChar 65 /Widths "
             "[1000]"
             "   /FontDescriptor << /Flags 32 /FontBBox [" +
                 box +
                 "] /StemV 80 /CapHeight 700 /Ascent 750"
                 "   /Descent -250 /ItalicAngle 0 /MissingWidth 1000 /FontFile 7 0 R >> >>",
             PdfBuilder::stream("/Length1 " + std::to_string(clear) + " /Length2 " +
                                    std::to_string(program.size() - clear) + " /Length3 0",
                                program)},
            pageEntries);
    }

    // The text begins at (10, 10) in /F at 10 points.
    PDPage textPage(const std::string& text, const std::string& pageEntries = "") {
        return pageOf(squaresFile("BT /F 10 Tf 10 10 Td " + text + " ET", pageEntries));
    }

    static std::string marksOf(PDPage page) {
        const Sheet sheet;
        sheet.draw(page);
        return marksOn(sheet, 12);
    }
};

}  // namespace vern::test
