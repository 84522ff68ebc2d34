/*
 * Checks how TrueType faces are found, loaded, drawn, listed and turned into Type 1 fonts for a
 * printer. Drawn text lands on Paper, a square of one-bit pixels, and is judged by its ink or by
 * the bits in which two papers differ. Ghostscript serves as the outside judge, measuring outlines
 * from the font file and rendering the written Type 1 font. Several tests rewrite or damage tables
 * in a copy of a real font, relying on table offsets that do not move.
 */
#include <gmock/gmock.h>

#include <bit>
#include <cmath>
#include <random>
#include <sstream>

#include "platform/gdi/fonts/font.h"
#include "platform/gdi/fonts/type1_writer.h"
#include "platform/gdi/log_font.h"
#include "resources/glyph_lists.h"
#include "support/bytes.h"
#include "tests/common/filters.h"
#include "tests/common/truetype_fonts.h"

namespace vern::gdi {
namespace {

using namespace test;
using testing::ElementsAre;

// -q keeps messages out of the output, which the tests parse, and -dNOSAFER lets a job open a font
// file by its path.
constexpr std::string_view kGhostscript = "gs -q -dNOSAFER -dBATCH -dNOPAUSE ";

// A square of bits, on which text starts in the middle.
struct Paper {
    // The side is a multiple of 8, so a row fills exactly 128 bytes with no padding.
    static constexpr int kSide = 1024, kMiddle = kSide / 2;

    Paper& draw(const Face& face, FontSize size, std::string_view text, Box clip = {0, 0, kSide, kSide}) {
        Font(face, size).draw({kMiddle, kMiddle, asBytes(text)}, pixmap(), kBlack, clip);
        return *this;
    }
    // The pixmap points into bits, so it is good only while this Paper lives and bits is left in
    // place. A copied Paper has bits of its own and needs its own call.
    Pixmap pixmap() {
        return {reinterpret_cast<uint8_t*>(bits.data()), kSide / 8, {0, 0, kSide, kSide}, PixelFormat::SetIsInk};
    }
    // The leftmost pixel is the highest bit of its byte: x = 10 is found in byte 1 under the mask
    // 0x80 >> 2, or 0x20.
    bool at(int x, int y) const { return bits[y * kSide / 8 + x / 8] & 0x80 >> x % 8; }
    int ink() const { return differenceFrom(Paper().bits); }
    // XOR leaves a 1 wherever the two differ, and popcount adds these up. The other string must be
    // at least as long as bits.
    int differenceFrom(std::string_view other) const {
        int count = 0;
        for (size_t i = 0; i < bits.size(); ++i) count += std::popcount(uint8_t(bits[i] ^ other[i]));
        return count;
    }

    std::string bits = std::string(kSide * kSide / 8, '\0');
};

// Throws if the face is refused, so tests that expect a refusal call Face::load themselves.
Face load(const std::string& program) { return Face::load(asBytes(program), "Test").value(); }

std::vector<std::string> listed(HDC dc) {
    std::vector<std::string> faces;
    // The callbacks capture nothing, so everything they need travels through the void pointer,
    // here the device context and the list.
    std::pair context{dc, &faces};
    enumFontFamilies(
        dc,
        [](const VernLogFont* family, const void*, uint32_t, void* data) {
            const auto [dc, faces] = *static_cast<decltype(context)*>(data);
            faces->emplace_back(family->faceName);
            // The inner enumeration adds each weight to the last line of the list. That line's
            // address stays good because the list itself does not grow until the outer callback
            // runs again.
            enumFonts(
                dc, family->faceName,
                [](const VernLogFont* face, const void*, uint32_t, void* line) {
                    *static_cast<std::string*>(line) += " " + std::to_string(face->weight) + (face->italic ? "i" : "");
                    return 1;
                },
                &faces->back());
            return 1;
        },
        &context);
    return faces;
}

TEST(InstalledFaces, AreListedByFamilyAndMatchedToTheNearestStyle) {
    InstalledFonts installed{"LiberationSans-Regular", "LiberationSans-Italic", "LiberationSans-Bold",
                             "LiberationSerif-Regular", "LiberationMono-Bold"};
    // A font in a folder below, with its extension in capitals, must be found too. The two files
    // after it are cut short or empty and must be left out of the list without spoiling it.
    installed.write("below/SERIF.TTF", readTrueTypeFont("DejaVuSerif"));
    installed.write("cut.ttf", readTrueTypeFont("DejaVuSans").substr(0, 400));
    installed.write("empty.ttf", "");
    // A Liberation family is listed under its own name and again under the name it stands in for.
    EXPECT_THAT(listed(nullptr),
                ElementsAre("Arial 400 700 400i", "Courier New 700", "DejaVu Serif 400", "Liberation Mono 700",
                            "Liberation Sans 400 700 400i", "Liberation Serif 400", "Times New Roman 400"));

    const auto nameOf = [](const char* family, int weight, bool italic) {
        const auto face = Face::find(makeLogFont(family, weight, italic));
        return face ? face->postScriptName() : "none";
    };
    // Weight 600 is nearer to the installed 700 than to 400. Bold italic is not installed, so the
    // next line gets the real bold with a slant added.
    EXPECT_EQ(nameOf("Arial", 600, false), "LiberationSans-Bold");
    EXPECT_EQ(nameOf("Arial", 700, true), "LiberationSans-Bold-Slanted");
    EXPECT_EQ(nameOf("Times New Roman", 400, false), "LiberationSerif");
    // Only the bold face exists here. A heavier face is used as it is for a lighter request,
    // whereas the serif below is thickened for a bolder one.
    EXPECT_EQ(nameOf("Courier New", 400, false), "LiberationMono-Bold");
    EXPECT_EQ(nameOf("DejaVu Serif", 700, true), "DejaVuSerif-Thickened-Slanted");
    EXPECT_EQ(nameOf("DejaVu", 400, false), "none");
    // Asked for its italic, a face prefers the installed one to slanting itself.
    EXPECT_EQ(Face::find(makeLogFont("Arial", 400, false))->italic().postScriptName(), "LiberationSans-Italic");

    const auto inkOf = [](int weight) {
        return Paper().draw(*Face::find(makeLogFont("DejaVu Serif", weight, false)), {60, 60}, "Hill").ink();
    };
    // The names alone would not show that thickening is drawn, so the bold text must carry at
    // least 15 per cent more ink.
    EXPECT_GT(inkOf(kBoldWeight), inkOf(kRegularWeight) * 1.15);
}

// Ghostscript reads the file for itself, and finds each glyph by its name.
TEST(Face, OutlinesAndAdvancesAreThoseThatGhostscriptFinds) {
    constexpr double kEm = 2048;
    for (const char* name : {"DejaVuSans", "DejaVuSerif-BoldItalic", "LiberationSerif-Regular"}) {
        const Face face = load(readTrueTypeFont(name));
        const std::string_view codes = "Ag&%\x8C\x93\x97\xC5\xE7";
        std::string job = "(" + trueTypePath(name) + ") findfont 2048 scalefont setfont\n";
        // For one glyph name the procedure makes a font whose code 0 is that glyph, then prints
        // the advance, the number of points and the points. Lines and moves give their point,
        // while curves drop both control points and keep the end. The points come off the stack
        // last first, so the test cannot compare them in order.
        job +=
            "/measure { /g exch def currentfont dup length dict copy dup /Encoding [ g ] put /F exch definefont "
            "setfont <00> stringwidth pop = newpath 0 0 moveto <00> false charpath "
            "{ 2 array astore } { 2 array astore } { 6 2 roll pop pop pop pop 2 array astore } { } pathforall pop "
            "count = count { aload pop exch = = } repeat } def\n";
        // The glyph list turns each code into a name, so Ghostscript never uses the character map
        // that Face goes by.
        for (const uint8_t code : codes) job += "/" + std::string(resources::kHostGlyphs[code]) + " measure\n";
        // -dGridFitTT=0 leaves the outline without hinting, as otherwise its points would be moved
        // to fit pixels.
        std::istringstream answers(pipeThrough(std::string(kGhostscript) + "-dNODISPLAY -dGridFitTT=0 -_", job));

        for (const uint8_t code : codes) {
            SCOPED_TRACE(std::string(name) + " " + resources::kHostGlyphs[code]);
            const Outline outline = face.outline(code);
            double advance = 0, x = 0, y = 0;
            int count = 0;
            ASSERT_TRUE(answers >> advance >> count);
            EXPECT_NEAR(outline.advance * kEm, advance, 1);
            // Guards against an empty path, which would let the loop below pass without comparing
            // anything.
            ASSERT_GT(count, 3);
            while (count-- > 0 && answers >> x >> y) {
                // Each point needs some segment that ends within 1.5 of 2048 units, wherever it
                // stands in the outline. A curve ends at its third point, the other verbs at their
                // first.
                EXPECT_TRUE(std::any_of(outline.segments.begin(), outline.segments.end(),
                                        [&](const auto& segment) {
                                            const Outline::Point end =
                                                segment.points[segment.verb == Outline::Verb::Curve ? 2 : 0];
                                            return std::hypot(end.x * kEm - x, end.y * kEm - y) < 1.5;
                                        }))
                    << x << " " << y;
            }
        }
    }
}

TEST(Face, CodesGoThroughTheBestCharacterMap) {
    const std::string whole = readTrueTypeFont("LiberationSans-Regular");
    // Keeps the Unicode map alone, under another label.
    const auto labelled = [&](char platform, char encoding) {
        // After its version, a cmap table holds a count and then records of 8 bytes: platform,
        // encoding and offset. The 10 bytes replaced are the count, now 1, and the first record,
        // which takes its offset from the record for platform 3, encoding 1. The length stays the
        // same, so no other offset has to change.
        std::string program = whole;
        const size_t table = tableOffset(program, "cmap");
        program.replace(table + 2, 10,
                        std::string{0, 1, 0, platform, 0, encoding} +
                            program.substr(program.find(std::string{0, 3, 0, 1}, table + 4) + 4, 4));
        return program;
    };
    // Keeps the Macintosh map alone, which numbers the em dash 0xD1 and o acute 0x97.
    std::string macintosh = whole;
    const size_t table = tableOffset(macintosh, "cmap");
    macintosh.replace(table + 2, 10,
                      std::string{0, 1} + macintosh.substr(macintosh.find(std::string{0, 1, 0, 0}, table + 4), 8));
    constexpr uint8_t kEmDash = 0x97, kOacute = 0xF3;
    // The em dash of this font is one em wide, so an advance of 1 shows that the right glyph was
    // reached.
    EXPECT_EQ(load(whole).outline(kEmDash).advance, 1);
    EXPECT_EQ(load(labelled(0, 3)).outline(kEmDash).advance, 1);
    // The code has to be translated by character, to 0xD1, because 0x97 taken directly would find
    // o acute in this map.
    EXPECT_EQ(load(macintosh).outline(kEmDash).advance, 1);
    EXPECT_EQ(load(macintosh).outline(kOacute).segments.size(), load(whole).outline(kOacute).segments.size());
    EXPECT_TRUE(load(macintosh).hasGlyph('A'));
    // The font has its "fi" at 0xF001.
    EXPECT_TRUE(load(labelled(3, 0)).hasGlyph(1));
    EXPECT_FALSE(load(whole).hasGlyph(1));
    // Under a label that is not recognised, the only map is of no use and the face is refused.
    EXPECT_FALSE(Face::load(asBytes(labelled(3, 2)), "Test"));
}

// A program with a symbol map and a Macintosh map, as symbolic subsets have them: here the map of characters under
// the symbol label, with "fi" at 0xF001 and "A" at 0x41, beside the Macintosh map, which has o acute at 0x97.
TEST(Face, ASymbolicProgramReadsItsCodesInItsSymbolMapFirst) {
    std::string program = readTrueTypeFont("LiberationSans-Regular");
    const size_t table = tableOffset(program, "cmap");
    const std::string macintosh = program.substr(program.find(std::string{0, 1, 0, 0}, table + 4), 8);
    const std::string unicode = program.substr(program.find(std::string{0, 3, 0, 1}, table + 4) + 4, 4);
    // Writes a count of 2 and two records, 2 + 8 + 8 = 18 bytes, so nothing after them moves.
    program.replace(table + 2, 18, std::string{0, 2} + macintosh + std::string{0, 3, 0, 0} + unicode);
    constexpr uint8_t kOacuteOnMacintosh = 0x97;
    const Face symbols = Face::load(asBytes(program), "Test", {.meaning = CodeMeaning::Symbols}).value();
    const Face characters = load(program);
    EXPECT_TRUE(symbols.readsOwnCodes());
    EXPECT_FALSE(characters.readsOwnCodes());
    for (const uint8_t code : {uint8_t{1}, uint8_t{'A'}}) {
        EXPECT_TRUE(symbols.hasGlyph(code)) << int(code);
        EXPECT_TRUE(characters.hasGlyph(code)) << int(code);
    }
    // The symbol map has nothing for this code, so the Macintosh map is tried with the code as it
    // stands and gives o acute. Read as characters, the same code finds no glyph.
    EXPECT_EQ(symbols.outline(kOacuteOnMacintosh).segments.size(),
              load(readTrueTypeFont("LiberationSans-Regular")).outline(0xF3).segments.size());
    EXPECT_FALSE(characters.hasGlyph(kOacuteOnMacintosh));
}

TEST(Face, ADamagedFontIsRefusedOrDrawsWhatItCan) {
    const std::string whole = readTrueTypeFont("LiberationMono-Regular");
    // The lengths end before any data, inside the header, among the early tables and just inside
    // the glyph data.
    for (const size_t size : {size_t{0}, size_t{11}, size_t{300}, tableOffset(whole, "glyf") + 100})
        EXPECT_FALSE(Face::load(asBytes(whole).first(size), "Test")) << size;
    EXPECT_FALSE(Face::load(asBytes("%!FontType1-1.1: Other\n"), "Test"));

    std::mt19937 random(1);
    for (const char* table : {"head", "maxp", "cmap", "loca", "glyf", "hmtx", "fpgm", "prep", "cvt "}) {
        std::string program = whole;
        // Each round damages more bytes over a wider stretch, from 4 within the first 64 to 128
        // within the first 2048. The damage adds up, since the program is restored only for the
        // next table.
        for (int round = 0; round < 6; ++round) {
            for (int i = 0; i < 4 << round; ++i)
                program[tableOffset(whole, table) + random() % (64 << round)] = char(random());
            // Either outcome will do: the face is refused, or it loads and then has to get through
            // drawing and outlining without trouble.
            if (const auto face = Face::load(asBytes(program), "Test")) {
                Paper().draw(*face, {40, 20}, "!\"#$%&Aa\x01").draw(*face, {32768, 32768, Direction::Up}, "!\x01");
                face->outline('!');
            }
        }
    }
}

TEST(Font, TurnsByQuartersAndDrawsLargeGlyphsAsFarAsTheyShow) {
    const Face face = load(readTrueTypeFont("DejaVuSans"));
    for (const int em : {40, 330}) {
        const Paper upright = Paper().draw(face, {em, em}, "Fj");
        ASSERT_GT(upright.ink(), em * em / 10);
        Paper expected = upright;
        for (const Direction direction : {Direction::Up, Direction::Left, Direction::Down}) {
            const Paper before = std::exchange(expected, {});
            for (int y = 0; y < Paper::kSide; ++y) {
                for (int x = 0; x < Paper::kSide; ++x) {
                    // Turns the picture a quarter counterclockwise: a pixel at x = 600, y = 512
                    // moves to x = 512, y = 423. Each direction starts from the picture turned for
                    // the one before.
                    if (before.at(x, y)) expected.pixmap().fillRow(Paper::kSide - 1 - x, y, y + 1, kBlack);
                }
            }
            // Turned glyphs may round differently at their edges, so about one per cent of the ink
            // may differ.
            EXPECT_LT(Paper().draw(face, {em, em, direction}, "Fj").differenceFrom(expected.bits),
                      upright.ink() / 100 + 1);
        }

        // The cut falls within the text, and the two clips meet there. Together the halves must
        // match the whole bit for bit, so no column may be lost or shifted at the seam. The second
        // clip also reaches far beyond the paper.
        const int cut = Paper::kMiddle + em / 7;
        Paper halves;
        halves.draw(face, {em, em}, "Fj", {0, 0, cut, Paper::kSide}).draw(face, {em, em}, "Fj", {cut, 0, 9999, 9999});
        EXPECT_EQ(halves.differenceFrom(upright.bits), 0);
    }

    // The paper lies wholly within the stem.
    Paper paper;
    Font(face, {32000, 32000}).draw({-4000, 9000, asBytes("I")}, paper.pixmap(), kBlack, paper.pixmap().bounds);
    EXPECT_EQ(paper.ink(), Paper::kSide * Paper::kSide);
}

TEST(Printer, ListsItsResidentFontsAndIsSentOnlyOthers) {
    const InstalledFonts installed{"LiberationSans-Regular"};
    const HDC dc = createPrinterContext([](void*, std::string_view) { return true; }, nullptr);
    const VernLogFont resident = makeLogFont("Arial", kBoldWeight, true), other = makeLogFont("Arial", 400, false);
    // The printer starts with no fonts of its own, so the installed one must not be listed.
    EXPECT_THAT(listed(dc), ElementsAre());
    ASSERT_TRUE(VernPrinterDCAddFont(dc, &resident, "Own-BoldItalic"));
    EXPECT_THAT(listed(dc), ElementsAre("Arial 700i"));

    const Printer& printer = *printerOf(dc);
    // The resident font keeps the name it was given and is never sent. The upright face falls to
    // the installed font, which can be downloaded.
    EXPECT_EQ(printer.faceName(resident), "Own-BoldItalic");
    EXPECT_FALSE(printer.canDownload(resident));
    EXPECT_EQ(printer.faceName(other), "LiberationSans");
    EXPECT_TRUE(printer.canDownload(other));
    VernDCDestroy(dc);
}

TEST(Type1Writer, APrinterDrawsWhatTheScreenShows) {
    // A space, parentheses and a slash cannot stand in a PostScript name, so "A (b)/c" must come
    // out as A__b__c. Slanting adds the suffix.
    const Face face = Face::load(asBytes(readTrueTypeFont("DejaVuSerif")), "A (b)/c")->italic();
    const std::string font = writeType1Font(face, resources::kHostGlyphs), text = "g\xC5\x01";
    // Where char is signed, this demands plain ASCII without zeros, since bytes from 0x80 up would
    // count as negative.
    EXPECT_THAT(font, testing::Each(testing::Gt(0)));

    // The page is shown only if the font left nothing on the operand stack, and a missing Aring
    // raises an error first. In both cases the output stays too short for the size check below.
    const std::string job = font + "/A__b__c-Slanted findfont 220 scalefont setfont 512 512 moveto (" + text +
                            ") show currentfont /CharStrings get /Aring get pop count 0 eq { showpage } if\n";
    // At 72 dots per inch one point is one pixel, so 220 and 512 mean the same here as on Paper.
    const std::string page = pipeThrough(std::string(kGhostscript) + "-sDEVICE=pbmraw -r72 -g1024x1024 -o - -_", job);
    const Paper screen = Paper().draw(face, {220, 220}, text);
    ASSERT_GT(page.size(), screen.bits.size());
    // The last 131072 bytes of the output are the bitmap, after a short header. The two
    // rasterisers treat edges differently, so an eighth of the ink is allowed to differ.
    EXPECT_LT(screen.differenceFrom(page.substr(page.size() - screen.bits.size())), screen.ink() / 8);
}

}  // namespace
}  // namespace vern::gdi
