/*
 * Exercises the engine through its server table, from start-up and lookup by name to encodings,
 * embedded fonts, measurements and shortage of memory. Each test has its own directories and
 * starts the engine when its fonts and callbacks are ready. Glyphs are told apart by the extent of
 * their ink or by comparing whole bitmaps. Files are overwritten or counted to show what the
 * engine keeps in memory and when it deletes its temporary files.
 */
#include "fonts/type1/font_files.h"
#include "tests/common/limits.h"
#include "tests/fontengine/handler/engine_fixture.h"

namespace vern::fontengine {
namespace {

using namespace fonts;
using Handler = EngineFixture;

TEST_F(Handler, SaysWhyItCannotStart) {
    EXPECT_EQ(T1HandlerInit(&client_, nullptr), T1InitResult::NoDirectory);
    // The directory stays registered through the failures below, so from here on it is the client
    // that is refused.
    EXPECT_EQ(T1AddFontDirectory({&T1GetDefaultFileSys(), asPathName(fonts_.path().c_str())}), 0);
    EXPECT_EQ(T1HandlerInit(nullptr, nullptr), T1InitResult::BadClient);
    T1HandlerClientProcs client{.sansFontName = "Master"};
    EXPECT_EQ(T1HandlerInit(&client, nullptr), T1InitResult::BadClient);

    const char *required[] = {"Blocks", "Absent"}, *missing = nullptr;
    // The serif name was what the client lacked: with it, the start gets as far as the required
    // fonts. A serif font that is named but not installed, as in client_, does not prevent a
    // start.
    client.serifFontName = "Master";
    client.requiredFonts = required;
    EXPECT_EQ(T1HandlerInit(&client, &missing), T1InitResult::FontMissing);
    EXPECT_STREQ(missing, "Absent");
    // A failed start leaves nothing open for use, not even a font that is installed.
    EXPECT_FALSE(open("Blocks"));
    EXPECT_EQ(T1HandlerInit(&client_, nullptr), T1InitResult::Started);
}

TEST_F(Handler, OpensFontsAndTheirDesignsByName) {
    // The file holds a good font, so only its name can be the reason for the refusal.
    fonts_.write("Blocks$1", fonts_.read("Blocks"));
    fonts_.write("Junk", test::asFontFile("not a font"));
    start();
    for (const char* name : {"Absent", "Blocks$1", "Junk", "Junk_MT", "Absent Blocks", "", " ", "_Blocks"})
        EXPECT_FALSE(open(name)) << name;
    const Picture blocks = show(open("Blocks"), "AB", upright(100, 0, 70));
    for (const char* name : {"Blocks New", "Blocks_MT", "Blocks_300"})
        EXPECT_EQ(show(open(name), "AB", upright(100, 0, 70)).bits, blocks.bits) << name;

    // A coordinate that the name leaves out is the font's own: Master's weights put it at the narrow end.
    const struct {
        const char* name;
        // At 200 pixels to the em a unit is 0.2 pixels, so weight 150 gives a stem of 30 and width
        // 600 an advance of 120.
        int stem, advance;
    } cases[] = {{"Master", 10, 80},
                 {"Master_150_600", 30, 120},
                 {"Master 100 RG 800", 20, 160},
                 {"Master_150", 30, 80},
                 {"Master__100", 20, 80}};
    for (const auto& [name, stem, advance] : cases) {
        const Picture picture = show(open(name), "A", upright(200, 0, 140));
        EXPECT_EQ(picture.ink(), (T1Box{0, stem, 0, 140})) << name;
        EXPECT_EQ(fixedRound(picture.advance.h), advance) << name;
    }
}

TEST_F(Handler, ParsesAnInstalledFontOnceWhileItIsWanted) {
    start();
    server.release("Blocks", open("Blocks"));
    const FontHandle master = open("Master");
    const std::string program = fonts_.read("Blocks");
    // Once the files are spoiled, a font that still opens must come from memory. Blocks does so
    // although its handle was released.
    fonts_.write("Blocks", "gone");
    fonts_.write("Master", "gone");
    const FontHandle blocks = open("Blocks");
    ASSERT_TRUE(blocks && master);
    server.release("Blocks", blocks);

    // Twelve more fonts, opened and released, push out the unused Blocks. Master stays because its
    // handle is held, until reinit() drops it all the same.
    for (char letter = 'a'; letter < 'm'; ++letter) {
        const std::string name(1, letter);
        fonts_.write(name, program);
        server.release(name.c_str(), open(name.c_str()));
    }
    EXPECT_FALSE(open("Blocks"));
    EXPECT_TRUE(open("Master_100_500"));
    ASSERT_TRUE(server.reinit());
    EXPECT_FALSE(open("Master"));
}

TEST_F(Handler, KeepsFontsApartThatShareANameOrAUniqueID) {
    const std::string narrow = blockFont(100), wide = blockFont(300);
    start();
    // All three carry the same UniqueID, and the embedded names read like instances of Blocks. The
    // widths of 400, 100 and 300 units become 40, 10 and 30 pixels.
    const FontHandle fonts[] = {open("Blocks"), embed("Blocks_1", narrow), embed("Blocks_2", wide)};
    const int widths[] = {40, 10, 30};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(show(fonts[i], "A", upright(100, 0, 70)).ink().xMax, widths[i]);
}

TEST_F(Handler, EachEncodingOfAFontShowsItsOwnGlyphs) {
    start();
    const FixedMatrix matrix = upright(100, 0, 70);
    const FontHandle font = open("Blocks");
    const Picture a = show(font, "A", matrix), b = show(font, "B", matrix);
    // A code left without a name keeps the font's own glyph, which is why B still shows B. A name
    // that the font lacks becomes .notdef.
    const FontHandle clone = reencode(font, TestEncoding().set('A', "B").set(1, "A").set(2, "absent"));
    // The clone has to go on working after the font it was made from is released.
    server.release("Blocks", font);
    EXPECT_EQ(show(clone, "A", matrix).bits, b.bits);
    EXPECT_EQ(show(clone, "B", matrix).bits, b.bits);
    EXPECT_EQ(show(clone, "\1", matrix).bits, a.bits);

    const char** names = nullptr;
    int32_t count = 0;
    ASSERT_TRUE(server.getEncodingNames(kNoFont, &names, &count, clone));
    EXPECT_EQ(count, 256);
    EXPECT_STREQ(names[uint8_t{'A'}], "B");
    EXPECT_STREQ(names[2], ".notdef");
    server.freeEncodingNames(kNoFont, names);

    // A null encoding brings back the font's own.
    ASSERT_TRUE(server.setEncoding(kNoFont, nullptr, clone));
    EXPECT_EQ(show(clone, "A", matrix).bits, a.bits);
}

TEST_F(Handler, ATemporaryFileLastsAsLongAsItsLastHandle) {
    const std::string program = blockFont();
    start();
    // Cut off after 300 bytes, the program is refused and must leave no file, or the count below
    // would be 2.
    EXPECT_FALSE(embed("Short", program.substr(0, 300)));
    const FontHandle font = embed("Embedded", program);
    const FontHandle clone = reencode(font, {});
    server.release("Embedded", font);
    // Both handles share one file, which stays until the second of them is released.
    EXPECT_EQ(temporary_.names().size(), 1U);
    server.release("Copy$1", clone);
    EXPECT_EQ(temporary_.names().size(), 0U);

    // The fixture checks that shutting down removes these.
    FontHandle unfinished = nullptr;
    ASSERT_TRUE(embed("Left", program) && server.begin(nullptr, &unfinished));
    EXPECT_EQ(show(unfinished, "A", upright(10)).result, ShowResult::Failed);
}

TEST_F(Handler, MeasuresStringsAndBoxes) {
    client_.supplyWidths = [](const char*, const T1NameHash& names, std::span<const Fixed>,
                              std::span<uint16_t> widths) { widths[names.find("B")] = 250; };
    start();
    FixedPoint width{};
    const FixedMatrix turned{0, intToFixed(8), intToFixed(8), 0, intToFixed(99), intToFixed(99)};
    // A counts twice at 500, B at the supplied 250 and the broken C at nothing, which makes 1250
    // units. At size 8 that is 10, and the turned matrix puts it into v. The offsets of 99 take no
    // part.
    ASSERT_TRUE(server.getWidths(asBytes("ABAC"), {kNoFont, &width.h, &width.v, &turned}, open("Blocks")));
    EXPECT_EQ(width, (FixedPoint{0, intToFixed(10)}));

    std::array<int32_t, 4> box{};
    ASSERT_TRUE(server.getBBox(kNoFont, &box[0], &box[1], &box[2], &box[3], open("Blocks")));
    EXPECT_EQ(box, (std::array{-100, 900, 1000, -250}));
    // Weight 110 lies 0.6 of the way along its axis, so the sides are at -100.6 and 100.6 before
    // they become whole numbers.
    ASSERT_TRUE(server.getBBox(kNoFont, &box[0], &box[1], &box[2], &box[3], open("Master_110_400")));
    EXPECT_EQ(box, (std::array{-101, 700, 101, 0}));
}

TEST_F(Handler, SurvivesEveryFailedAllocation) {
    const std::string program = blockFont();
    FSSubstFontDesc description{.stemV = 100, .isLatinText = true};
    description.widths.fill(600);
    bool succeeded = false;
    // Each round grants one allocation more than the last, until both pictures are shown. The
    // engine starts before the limit applies, so the failures fall on opening and showing, and
    // null handles are passed along as they come.
    for (uint64_t successes = 0; !succeeded; ++successes) {
        start();
        {
            const test::FailingAllocations failing(successes);
            const FontHandle clone = reencode(embed("Embedded", program), {}),
                             substitute = open("Absent", &description);
            succeeded = show(clone, "ABA", upright(20, 0, 20)).result == ShowResult::Shown &&
                        show(substitute, "Aa", upright(500, 0, 400)).result == ShowResult::Shown;
        }
        // The limit has gone out of scope, so an installed font must draw correctly again. No
        // handle is released, which leaves it to stop() to remove the temporary files.
        ASSERT_EQ(show(open("Blocks"), "A", upright(100, 0, 70)).ink(), (T1Box{0, 40, 0, 70})) << successes;
        stop();
        ASSERT_TRUE(temporary_.names().empty()) << successes;
    }
}

}  // namespace
}  // namespace vern::fontengine
