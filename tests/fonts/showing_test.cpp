// From a font's dictionary to its ink, with nothing make-believe in between.
#include "fonts/server/font_server.h"
#include "tests/common/limits.h"
#include "tests/common/type1_fonts.h"
#include "tests/fonts/showing_fixture.h"

namespace vern::test {
namespace {

using testing::IsEmpty;

// A Type 1 font whose A is a box as high as given, and whose B is half as high.
std::string boxFont(int height) {
    // The outline runs 500 units right, up to the top, back left and closes, within an advance of
    // 600. At the fixture's 40 pixels an em, boxFont(700) gives an A of 28 rows and a B of 14.
    const auto box = [](int top) {
        return "0 600 hsbw 0 hmoveto 500 hlineto " + std::to_string(top) + " vlineto -500 hlineto closepath endchar";
    };
    FontSource source;
    source.glyphs.emplace_back("A", box(height));
    source.glyphs.emplace_back("B", box(height / 2));
    return source.assemble();
}

// A claimed length of 0 means the true one. A larger claim makes the dictionary promise more bytes
// than the stream holds.
std::string fontFile(const std::string& program, size_t claimedLength = 0) {
    const size_t length = claimedLength ? claimedLength : program.size();
    return PdfBuilder::stream("/Length1 " + std::to_string(length) + " /Length2 0 /Length3 0", program);
}

class Showing : public ShowingFixture {
protected:
    // The program must be the first extra object given to load, since the descriptor names it as
    // object 5. Codes 65 and 66, A and B, get widths.
    static std::string embedding(const std::string& name, const std::string& entries = "") {
        return type1(name, entries + descriptor("/FontFile 5 0 R") + widthsFrom(65, 2, "600 600"));
    }

    int heightOf(PDFont font, std::string_view text) { return inkBox(show(font, text)).height(); }

    // The server's kind, the kFSFont bits and the name of what is drawn, once the font has shown a string.
    std::string drawnBy(PDFont font) {
        // The string is shown before the server is asked, because showing is what gives the font
        // its ref. The height also rules out a blank bitmap.
        EXPECT_GT(heightOf(font, "AB"), 20);
        char name[64];
        KSAtom kind = 0;
        const uint32_t bits = KestFSGetFontInfo(font, name, sizeof name, &kind);
        return std::string(KSAtomGetString(kind)) + " " + std::to_string(bits) + " " + name;
    }
};

TEST_F(Showing, EachKindOfFontIsDrawnByItsServerAndLeavesNoFile) {
    const ScratchDirectory temporary;
    EXPECT_EQ(drawnBy(load(type1("Times-Roman", "/Encoding /WinAnsiEncoding"))), "Type1 0 ");
    EXPECT_EQ(drawnBy(load(embedding("ABCDEF+Boxes"), {fontFile(boxFont(700))})), "Type1 6 Boxes");
    EXPECT_EQ(drawnBy(embedTrueType("ABCDEF+Own", readTrueTypeFont("LiberationMono-Regular"))), "TrueType 6 Own");
    EXPECT_EQ(drawnBy(load(trueType("DejaVuSerif"))), "TrueType 4 ");
    // Flags 34 are serif (2) and nonsymbolic (32), which select the serif substitute; flags 4,
    // symbolic, lead to Helvetica below.
    EXPECT_EQ(drawnBy(load(type1("Absent", descriptor("/Flags 34") + widthsFrom(65, 2, "600 600")))),
              "Type1 5 ZarvoSerifMM");
    EXPECT_EQ(drawnBy(load(type1("Absent", descriptor("/Flags 4") + widthsFrom(65, 2, "600 600")))),
              "Type1 1 Helvetica");

    while (!document::openDocuments().empty()) PDDocClose(document::openDocuments().front());
    // Looked at only after every document is closed, so a file that outlived its document would be
    // found.
    EXPECT_THAT(temporary.names(), IsEmpty());
}

// Both embedded fonts have the same name and use code 1, but for different glyphs. In the first,
// code 1 is A at 1000 units, 40 rows; in the second it is B, half of 500 units, 10 rows. Going
// back to the first font afterwards shows that the second did not displace its program.
TEST_F(Showing, LikeNamedFontsOfTwoDocumentsKeepTheirOwnGlyphs) {
    const std::string toA = "/Encoding << /Differences [1 /A] >>", toB = "/Encoding << /Differences [1 /B] >>";
    const PDFont tall = load(embedding("ABCDEF+Boxes", toA), {fontFile(boxFont(1000))});
    const PDFont low = load(embedding("ABCDEF+Boxes", toB), {fontFile(boxFont(500))});
    EXPECT_EQ(heightOf(tall, "\1"), 40);
    EXPECT_EQ(heightOf(low, "\1"), 10);
    EXPECT_EQ(heightOf(tall, "B"), 20);

    // Here the program is shared and only the encodings differ, so code 1 of each font must match
    // the plain letter shown by the other.
    const PDFont first = load(type1("Times-Roman", toA)), second = load(type1("Times-Roman", toB));
    EXPECT_EQ(show(first, "\1"), show(second, "A"));
    EXPECT_EQ(show(second, "\1"), show(first, "B"));

    for (const int width : {400, 900}) {
        const PDFont absent = load(type1("Absent", descriptor() + widthsFrom('H', 1, std::to_string(width))));
        // The right edges of one and two letters differ by exactly one advance: 16 pixels for a
        // width of 400, 36 for 900. The tolerance covers rounding to whole pixels.
        EXPECT_NEAR(inkBox(show(absent, "HH")).right - inkBox(show(absent, "H")).right, width * 40 / 1000.0, 1);
    }
}

TEST_F(Showing, ANameIsServedByTheFileOfItsBase) {
    const std::string symbolic = descriptor("/Flags 4") + widthsFrom('a', 4, "631 549 549 494");
    const std::string symbol = show(load(type1("Symbol", symbolic)), "abcd");
    // Ensures that there is ink, as two blank bitmaps would pass the comparison below.
    EXPECT_GT(inkBox(symbol).width(), 60);
    EXPECT_TRUE(show(load(type1("Symbol_MT", symbolic)), "abcd") == symbol);

    // A design instance that names its weight alone keeps the font's own width.
    const auto instance = [&](const std::string& name) {
        return show(load("<< /Subtype /MMType1 /BaseFont /" + name + " " + widthsFrom('H', 1, "700") + ">>"), "HHH");
    };
    const std::string bold = instance("ZarvoSansMM_400");
    EXPECT_TRUE(bold == instance("ZarvoSansMM_160_100"));
    // A byte of all ones is eight inked pixels in a row, so heavier stems give more of them.
    EXPECT_GT(std::ranges::count(bold, '\xFF'), std::ranges::count(instance("ZarvoSansMM"), '\xFF'));
}

TEST_F(Showing, AFontWithoutWidthsIsLaidOutWithThoseOfItsProgram) {
    // The standard tables come from the metrics files of the programs that the engine measures here.
    const struct {
        // Each pair shares an encoding. The standard font has no descriptor and takes its widths
        // from the built-in tables; the alias has a descriptor but no widths, so its program is
        // measured.
        std::string standard, alias;
    } fonts[] = {
        {type1("Symbol"), type1("Symbol_MT", descriptor("/Flags 4"))},
        {type1("Times-Roman", "/Encoding /MacRomanEncoding"),
         type1("Times-Roman_X", "/Encoding /MacRomanEncoding " + descriptor())},
    };
    for (const auto& [standard, alias] : fonts) {
        SCOPED_TRACE(alias);
        const auto expected = fonts::roundedWidths(*load(standard));
        const PDFont font = load(alias);
        const auto measured = fonts::roundedWidths(*font);
        for (int code = ' '; code < 256; ++code) {
            // Codes without a standard width have nothing to be compared with.
            if (expected[code] != 0) {
                EXPECT_EQ(measured[code], expected[code]) << code;
            }
        }
        EXPECT_THAT(warnings(font), IsEmpty());
    }

    // Each glyph of a design instance advances as far as the text is laid out to move.
    const std::string bold = "<< /Subtype /MMType1 /BaseFont /ZarvoSansMM_400 " + descriptor() + ">>";
    // Neither dictionary gives widths. The instance's H must be wider than the plain font's, and
    // must advance on the bitmap by the same measured width.
    const PDFont instance = load(bold), plain = load(type1("ZarvoSansMM", descriptor()));
    const int width = fonts::roundedWidths(*instance)['H'];
    EXPECT_GT(width, fonts::roundedWidths(*plain)['H']);
    EXPECT_NEAR(inkBox(show(instance, "HH")).right - inkBox(show(instance, "H")).right, width * 40 / 1000.0, 1);
    EXPECT_THAT(warnings(instance), IsEmpty());
}

// Nor does one that it embeds: the engine measures that program, even where a font of its name is installed.
TEST_F(Showing, AnEmbeddedFontWithoutWidthsIsLaidOutWithThoseOfItsOwnProgram) {
    const ScratchDirectory temporary;
    FontSource source;
    // These glyphs have an advance but no outline. 480 and 730 differ from the 722 and 667 of
    // Times-Roman, so widths taken from the installed font would be noticed.
    source.glyphs.emplace_back("A", "0 480 hsbw endchar");
    source.glyphs.emplace_back("B", "0 730 hsbw endchar");
    for (const std::string& dictionary :
         {type1("ABCDEF+Times-Roman", "/Encoding /WinAnsiEncoding " + descriptor("/FontFile 5 0 R")),
          type1("ABCDEF+Signs", descriptor("/Flags 4 /FontFile 5 0 R"))}) {
        SCOPED_TRACE(dictionary);
        const PDFont font = load(dictionary, {fontFile(source.assemble())});
        const auto widths = fonts::roundedWidths(*font);
        EXPECT_EQ(widths['A'], 480);
        EXPECT_EQ(widths['B'], 730);
        EXPECT_THAT(warnings(font), IsEmpty());
        // Closing the document here lets the check after the loop cover whatever it might have
        // left behind.
        PDDocClose(font->doc);
    }
    EXPECT_THAT(temporary.names(), IsEmpty());
}

// Only a font that says it is text can be imitated. A symbolic one whose encoding is not a named one has every
// character drawn as the substitute code, and says so.
TEST_F(Showing, ASymbolicFontIsImitatedOnlyWhenItsEncodingIsNamed) {
    const std::string widths = widthsFrom(65, 2, "600 600");
    // The first and third cases ask for the same encoding, but only the third gives it as a name;
    // the first wraps it in a dictionary, which is not enough for a symbolic font. With flags 32,
    // nonsymbolic, a dictionary will do.
    const struct {
        std::string flags, encoding, drawnBy;
        bool drawnAsSubstituteCode;
    } cases[] = {
        {"/Flags 4", "/Encoding << /BaseEncoding /WinAnsiEncoding >>", "Type1 1 Helvetica", true},
        {"/Flags 4", "/Encoding << /Differences [65 /A /B] >>", "Type1 1 Helvetica", true},
        {"/Flags 4", "/Encoding /WinAnsiEncoding", "Type1 1 ZarvoSansMM", false},
        {"/Flags 32", "/Encoding << /BaseEncoding /WinAnsiEncoding >>", "Type1 1 ZarvoSansMM", false},
        {"/Flags 32", "/Encoding << /Differences [65 /B /A] >>", "Type1 5 ZarvoSansMM", false},
    };
    for (const auto& [flags, encoding, drawnBy, drawnAsSubstituteCode] : cases) {
        SCOPED_TRACE(flags + encoding);
        const PDFont font = load(type1("Absent", encoding + " " + descriptor(flags) + widths));
        // The loop's own drawnBy hides the method, hence the explicit this.
        EXPECT_EQ(this->drawnBy(font), drawnBy);
        EXPECT_EQ(font->xlateKind() == fonts::XlateKind::ToSubstituteCode, drawnAsSubstituteCode);
        EXPECT_EQ(warnings(font).size(), drawnAsSubstituteCode ? 1u : 0u);
    }
}

TEST_F(Showing, AProgramThatCannotBeUsedFallsBack) {
    const ScratchDirectory temporary;
    const std::string sound = boxFont(700), widths = widthsFrom(65, 2, "600 600");
    const auto compact = [&](const std::string& flags) {
        return type1("A", descriptor(flags + "/FontFile3 5 0 R") + widths);
    };
    // In order: a program cut to a quarter, with a length that agrees; a whole one that claims
    // twice its size; a Type 1 program in the place of a TrueType one; and a single byte as a
    // compact font, first as text and then as symbolic. The fallback follows the flags, and only
    // two of the cases log a warning.
    const struct {
        std::string dictionary, program, drawnBy;
        std::vector<KSErrorCode> warnings;
    } cases[] = {
        {embedding("A"), fontFile(sound.substr(0, sound.size() / 4)), "Type1 5 ZarvoSansMM", {}},
        {embedding("A"),
         fontFile(sound, 2 * sound.size()),
         "Type1 5 ZarvoSansMM",
         {codeOf(DocError::FontNotExtracted)}},
        {trueType("A", descriptor("/FontFile2 5 0 R") + widths), fontFile(sound), "Type1 5 ZarvoSansMM", {}},
        {compact(""), fontFile("?"), "Type1 5 ZarvoSansMM", {}},
        {compact("/Flags 4 "), fontFile("?"), "Type1 1 Helvetica", {codeOf(DocError::FontNotFound)}},
    };
    for (const auto& expected : cases) {
        SCOPED_TRACE(expected.dictionary);
        const PDFont font = load(expected.dictionary, {expected.program});
        EXPECT_EQ(drawnBy(font), expected.drawnBy);
        EXPECT_EQ(warnings(font), expected.warnings);
        // The document is still open here, so a failed program must leave no file even before
        // closing.
        EXPECT_THAT(temporary.names(), IsEmpty());
    }
}

TEST_F(Showing, ThirtyFontsTakingTurnsAreEachLoadedOnce) {
    constexpr int kFonts = 30;
    // Static because the hook is a plain function pointer, and a lambda that becomes one cannot
    // capture a local. It is set to zero separately so that running the test again in one process
    // starts afresh.
    static int installations;
    installations = 0;
    // A copy of the platform's table in which only the install hook is replaced.
    KestFSPlatSpec counting = fonts::platSpec();
    counting.beginInstall = [] { ++installations; };
    KestFSRgstPlatSpec(&counting);

    // Their codes are Latin text, so each font is its own, though they share a program.
    std::vector<std::string> dictionaries;
    for (int i = 0; i < kFonts; ++i) {
        dictionaries.push_back(embedding("Boxes" + std::to_string(i),
                                         "/Encoding << /BaseEncoding /MacRomanEncoding /Differences [65 /A] >>"));
    }
    const PDDoc doc = openWith(dictionaries, {fontFile(boxFont(500))});
    // The first round installs every font. A is 500 units tall, so 20 rows.
    for (int i = 0; i < kFonts; ++i) EXPECT_EQ(heightOf(fontAt(doc, i), "A"), 20);

    // Whatever had to be read or built again would need memory.
    const FailingAllocations noMemory(0);
    // The second round visits the fonts in the same order, so a cache with room for fewer than
    // thirty would have dropped the early ones and would have to load them again, which cannot
    // succeed now. Glyph names and widths must have survived as well.
    for (int i = 0; i < kFonts; ++i) {
        const PDFont font = &fonts::fontTable(doc)[i];
        EXPECT_EQ(heightOf(font, "A"), 20);
        EXPECT_STREQ(font->encoding()->glyphNames[size_t{'A'}], "A");
        EXPECT_EQ(fonts::roundedWidths(*font)['A'], 600);
    }
    // Thirty installations after sixty showings: one for each font, and none shared although the
    // program is the same.
    EXPECT_EQ(installations, kFonts);
}

}  // namespace
}  // namespace vern::test
