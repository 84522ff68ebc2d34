#include "tests/fontengine/handler/engine_fixture.h"

namespace vern::fontengine {
namespace {

using namespace fonts;

class Substitute : public EngineFixture {
protected:
    Substitute() { start(); }

    // A and a have the width; the hyphen's spare code has none.
    static FontHandle standIn(FSSubstFontDesc description, uint16_t width) {
        // The description comes by value, so these changes stay out of the caller's table.
        description.isLatinText = true;
        description.widths['A'] = description.widths['a'] = description.widths['-'] = width;
        return open("Absent", &description);
    }

    // Five units to the pixel, on a baseline at 140.
    const FixedMatrix matrix_ = upright(200, 0, 140);
};

TEST_F(Substitute, FitsEachGlyphToTheMissingFont) {
    constexpr int32_t kAllCap = FSSubstFontDesc::kAllCap, kSmallCap = FSSubstFontDesc::kSmallCap;
    // At five units to the pixel a stem of 100 is 20 pixels and a width of 600 is 120. A width of
    // 200 halves the stem to 10 pixels. For 1000 the glyph advances only 800 units, and half of
    // the 200 left over moves the ink 20 pixels right. The slant moves the top by 70 pixels over a
    // height of 140. An xHeight of 400 gives 80 pixels, from 60 to 140.
    const struct {
        const char* what;
        FSSubstFontDesc description;
        uint16_t width;
        const char* text;
        T1Box ink;
        int advance;
    } cases[] = {
        {"within the masters", {.stemV = 100}, 600, "A", {0, 20, 0, 140}, 120},
        {"with a spare code", {.stemV = 100}, 600, "-", {0, 20, 0, 140}, 120},
        {"narrowed", {.stemV = 100}, 200, "A", {0, 10, 0, 140}, 40},
        {"centred", {.stemV = 100}, 1000, "A", {20, 40, 0, 140}, 160},
        {"slanted", {.stemV = 100, .italicAngle = -30}, 600, "A", {0, 90, 0, 140}, 120},
        {"small letter", {.stemV = 100, .xHeight = 400}, 600, "a", {0, 20, 60, 140}, 120},
        {"its capital", {.stemV = 100, .xHeight = 400}, 600, "A", {0, 20, 0, 140}, 120},
        {"all capitals", {.flags = kAllCap, .stemV = 100, .xHeight = 400}, 600, "a", {0, 20, 0, 140}, 120},
        {"small capital", {.flags = kSmallCap, .stemV = 100, .xHeight = 560}, 600, "a", {0, 20, 28, 140}, 120},
    };
    for (const auto& [what, description, width, text, ink, advance] : cases) {
        const Picture picture = show(standIn(description, width), text, matrix_);
        EXPECT_EQ(picture.ink(), ink) << what;
        EXPECT_EQ(fixedRound(picture.advance.h), advance) << what;
    }
}

TEST_F(Substitute, NarrowsTurnedTextAlongItsBaseline) {
    // The baseline now runs vertically, so the halved stem of 10 pixels shows in y and the full
    // height of 140 in x.
    const FixedMatrix turned{0, intToFixed(200), intToFixed(200), 0, 0, 0};
    EXPECT_EQ(show(standIn({.stemV = 100}, 200), "A", turned).ink(), (T1Box{0, 140, 0, 10}));
}

TEST_F(Substitute, ACloneWithOtherWidthsHasOtherGlyphs) {
    const FontHandle font = standIn({.stemV = 100}, 600);
    EXPECT_EQ(show(font, "A", matrix_).ink().xMax, 20);
    const FontHandle clone = reencode(font, TestEncoding().set(1, "A", 200).set('A', nullptr, 900));
    EXPECT_EQ(show(clone, "\1", matrix_).ink().xMax, 10);
    // Drawing the clone must leave the glyphs of the first font as they were, though both come
    // from one master.
    EXPECT_EQ(show(font, "A", matrix_).ink().xMax, 20);

    char name[4];
    // The result is the full length of "Master", while the buffer of four takes three letters and
    // the terminator.
    EXPECT_EQ(server.getName(kNoFont, name, sizeof name, clone), 6);
    EXPECT_STREQ(name, "Mas");
}

TEST_F(Substitute, IsRefusedWithoutLatinTextOrAFontToMakeItFrom) {
    const FSSubstFontDesc symbolic{};
    EXPECT_FALSE(open("Absent", &symbolic));
    // Sans descriptions succeed in the other tests; the serif flag asks for a master that these
    // directories do not offer.
    EXPECT_FALSE(standIn({.flags = FSSubstFontDesc::kSerif}, 600));

    // The first directory has no metrics. The font itself must outlive that failure, and the next try start afresh.
    const std::string withoutMetrics = temporary_.write("Master", fonts_.read("Master"));
    const FontHandle master = open("Master");
    EXPECT_FALSE(standIn({}, 600));
    EXPECT_EQ(show(master, "A", matrix_).result, ShowResult::Shown);
    // With the copy gone, the search reaches the directory that has the metrics too.
    std::remove(withoutMetrics.c_str());
    EXPECT_TRUE(standIn({}, 600));
}

}  // namespace
}  // namespace vern::fontengine
