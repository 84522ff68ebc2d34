// Shows strings through a bitmap text server, with the platform's own font servers behind it.
#pragma once

#include "platform/gdi/pixmap.h"
#include "support/bytes.h"
#include "tests/common/truetype_fonts.h"
#include "tests/fonts/font_fixture.h"

namespace vern::test {

// Puts the origin at the centre of the 256-pixel bitmap. With matrix(40, 0, 0, -40) an em is 40
// pixels and d is negative because rows count downwards, so a glyph 700 units tall rises 28 rows
// from row 128.
inline FixedMatrix matrix(int a, int b, int c, int d) {
    return {intToFixed(a), intToFixed(b), intToFixed(c), intToFixed(d), intToFixed(128), intToFixed(128)};
}

inline std::string trueType(const std::string& name, const std::string& entries = "") {
    return "<< /Subtype /TrueType /BaseFont /" + name + " " + entries + " >>";
}

class ShowingFixture : public FontFixture {
protected:
    static constexpr int kSide = 256;

    ShowingFixture() : FontFixture(FontServers::Platform) {}
    ~ShowingFixture() override { FSTextServerDestroy(server_); }

    // The descriptor refers to object 5, which is the program passed here as the first extra
    // object. Only code 65 is given a width.
    PDFont embedTrueType(const std::string& name, const std::string& program) {
        return load(trueType(name, descriptor("/FontFile2 5 0 R") + widthsFrom(65, 1, "600")),
                    {PdfBuilder::stream("/Length1 " + std::to_string(program.size()), program)});
    }

    // The bitmap; empty when the server will not draw.
    std::string show(PDFont font, std::string_view text, FixedMatrix at = matrix(40, 0, 0, -40),
                     const FixedPoint* advances = nullptr) {
        // One bit a pixel: 256 rows of 32 bytes, 8192 in all.
        std::string bits(kSide * kSide / 8, '\0');
        const Rect16 bounds{0, 0, kSide, kSide};
        const bool shown = server_->showToBitmap(server_, reinterpret_cast<uint8_t*>(bits.data()), &bounds, kSide / 8,
                                                 PDFontGetRef(font), font, asBytes(text).data(), int32_t(text.size()),
                                                 &at, nullptr, 0, 0, false, advances);
        return shown ? bits : "";
    }

    // The right and bottom edges lie one past the last inked pixel, and the high bit of a byte is
    // its leftmost pixel. The box starts inside out, so without ink it stays at left and top 256,
    // right and bottom 0; a test that expects a positive size therefore fails on a blank or empty
    // bitmap.
    static gdi::Box inkBox(const std::string& bits) {
        gdi::Box box{kSide, kSide, 0, 0};
        for (int i = 0; i < int(bits.size()) * 8; ++i) {
            const int x = i % kSide, y = i / kSide;
            if (bits[i / 8] & 0x80 >> i % 8)
                box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1), y + 1};
        }
        return box;
    }

    InstalledFonts installed_{"LiberationSans-Regular", "LiberationSans-Italic", "DejaVuSerif"};
    FSTextServer server_ = FSTextServerCreateBitmap();
};

}  // namespace vern::test
