/*
 * Checks how character codes become glyph names, host codes and PDFDoc codes. Tables are compared
 * with outside references, Ghostscript for the glyph lists and iconv for Mac to Windows. The
 * remaining tests build small fonts with an encoding of their own and follow strings, widths and
 * advances through the translation. Encoding tables and name arrays are acquired from a font and
 * released again by the test.
 */
#include <iconv.h>

#include <cstdio>
#include <set>

#include "resources/glyph_lists.h"
#include "tests/fonts/font_fixture.h"

namespace vern::test {
namespace {

using namespace resources;
using testing::ElementsAre;

class EncodingTest : public FontFixture {
protected:
    PDFont withDifferences(const std::string& differences, const std::string& entries = "") {
        return load(type1("Times-Roman", entries + "/Encoding << /Differences [" + differences + "] >>"));
    }
};

// Source and destination are the same buffer, so this also relies on translation in place. One
// code gives one code, and the length stays as it was.
std::string toHost(PDFont font, std::string codes) {
    auto* bytes = reinterpret_cast<uint8_t*>(codes.data());
    PDFontXlateString(font, bytes, bytes, uint32_t(codes.size()));
    return codes;
}

TEST(GlyphListTest, AgreesWithGhostscript) {
    const struct {
        std::string name;
        const GlyphList& glyphs;
        std::set<int> laterAdditions;
    } lists[] = {
        {"Standard", kStandardGlyphs, {}},    {"WinAnsi", kWinAnsiGlyphs, {128, 142, 158}},
        {"MacRoman", kMacRomanGlyphs, {202}}, {"PDFDoc", kPDFDocGlyphs, {160}},
        {"MacExpert", kMacExpertGlyphs, {}},  {"Expert", kExpertGlyphs, {}},
        {"Symbol", kSymbolGlyphs, {160}},
    };
    // The PostScript program prints the glyph names of each encoding one to a line, in the order
    // of `lists`, so that the loops below can read them in step.
    std::string command = "gs -q -dNODISPLAY -dBATCH -c '[";
    for (const auto& list : lists) command += "/" + list.name + "Encoding";
    FILE* gs = popen((command + "] { /Encoding findresource { = } forall } forall'").c_str(), "r");
    for (const auto& list : lists) {
        for (int code = 0; code < 256; ++code) {
            char theirs[64];
            ASSERT_EQ(std::fscanf(gs, "%63s", theirs), 1);
            // Skipped only after the name has been read; otherwise all later names would be
            // compared one code too early.
            if (list.laterAdditions.contains(code)) continue;
            EXPECT_STREQ(list.glyphs[code] ? list.glyphs[code] : kNotdef, theirs) << list.name << ' ' << code;
        }
    }
    pclose(gs);
}

TEST_F(EncodingTest, MacRomanTranslatesAsIconvDoes) {
    const PDEncodingRec* mac = PDFontAcquireXlateTable(load(type1("A", "/Encoding /MacRomanEncoding")));
    const iconv_t converter = iconv_open("CP1252", "MACINTOSH");
    for (int code = ' '; code < 256; ++code) {
        if (code == 127 || code == 202 || code == 219) continue;  // delete, no-break space, and currency become euro
        // iconv moves both pointers and counts down both lengths, so they are set afresh for each
        // code.
        char from = char(code), to = 0, *in = &from, *out = &to;
        size_t inLeft = 1, outLeft = 1;
        // The result is 0 only for an exact conversion. An error gives -1 and a substitute counts
        // as 1, and both are taken as having no host code.
        const bool converts = iconv(converter, &in, &inLeft, &out, &outLeft) == 0;
        EXPECT_EQ(mac->toHost[code], converts ? uint8_t(to) : int(kPDNoCode)) << code;
    }
    iconv_close(converter);
    PDFontXlateTableRelease(mac);
}

TEST_F(EncodingTest, TranslatesStrings) {
    // WinAnsi leaves 0x81 unused and it becomes the bullet, 0x95; the no-break space and the tab
    // become spaces.
    EXPECT_EQ(toHost(load(type1("A", "/Encoding /WinAnsiEncoding")), "a'\x92\x81\xA0\t"), "a'\x92\x95  ");
    // Without an /Encoding the standard one applies, where the two ASCII quotes are the curly
    // ones. Its 0xAE is the fi ligature, which has no single host code and turns into a space.
    EXPECT_EQ(toHost(load(type1("A")), "'`\xAE"), "\x92\x91 ");
    EXPECT_EQ(toHost(load(type1("A", "/Encoding /MacExpertEncoding")), "!AD"), "! \xF0");
    EXPECT_EQ(toHost(load(type1("Symbol", "/Encoding << /Differences [1 /Beta /nonesuch] >>")), "\1\2\3"), "B \3");

    const uint8_t codes[] = {'a', 24};
    uint8_t out[2] = {};
    const PDFont accented = withDifferences("24 /breve");
    // The breve has no host code, yet PDFDocEncoding has it at 24, so the same string fails one
    // check and passes through the other translation unchanged.
    EXPECT_FALSE(PDFontXlateOkay(accented, codes, out, 2));
    PDFontXlateStringToPDFDocEnc(accented, codes, out, 2);
    EXPECT_THAT(out, ElementsAre('a', 24));
    EXPECT_STREQ(PDGetPDFDocEncoding()[24], "breve");

    const PDFont symbol = load(type1("Symbol"));
    EXPECT_FALSE(PDFontXlateString(symbol, codes, out, 2));
    EXPECT_RAISES(GeneralError::BadArgument, PDFontXlateStringToPDFDocEnc(symbol, codes, out, 2));
}

TEST_F(EncodingTest, DifferencesStopAtAnythingOutOfPlace) {
    // Without a leading number the names start at 1. The first bad item ends the whole array, even
    // if a good number follows: after 300 the "1 /b" is ignored, and in "255 /a /b 1 /c" the /b
    // would fall on 256, so /c is never reached.
    const std::pair<const char*, const char*> cases[] = {
        {"10 /a /b 20 /c", "10a 11b 20c "},
        {"/a /b", "1a 2b "},
        {"300 /a 1 /b", ""},
        {"1 /a 2 3 /b", "1a "},
        {"255 /a /b 1 /c", ""},
        {"1 /a (b) /c", "1a "},
        {"-1 /a /b", ""},
        {"2147483647 /a /b", ""},
    };
    for (const auto& [differences, expected] : cases) {
        const char* const* names = PDFontAcquireEncodingArray(withDifferences(differences));
        std::string named;
        // Only codes below the space are listed, so the /a that belongs at 255 does not show in
        // the expected text.
        for (int code = 0; code < ' '; ++code) {
            if (names[code]) named += std::to_string(code) + names[code] + ' ';
        }
        EXPECT_EQ(named, expected) << differences;
        PDFontEncodingArrayRelease(names);
    }
}

TEST_F(EncodingTest, ASharedDictionaryMeansTheSameWhicheverFontComesFirst) {
    const PDDoc doc = openWith({type1("A", descriptor("/Flags 4") + "/Encoding 5 0 R"), type1("B", "/Encoding 5 0 R")},
                               {"<< /Differences [1 /Adieresis] >>"});
    // Flag 4 marks the first font as symbolic, and it alone keeps the straight quote and loses the
    // Adieresis. Both fonts still report the same encoding index, so that index does not settle
    // the translation by itself.
    EXPECT_EQ(toHost(fontAt(doc, 0), "\1'"), " '");
    EXPECT_EQ(toHost(fontAt(doc, 1), "\1'"), "\xC4\x92");
    EXPECT_EQ(PDFontGetEncodingIndex(fontAt(doc, 0)), PDFontGetEncodingIndex(fontAt(doc, 1)));
}

TEST_F(EncodingTest, MovesWidths) {
    uint16_t widths[256], moved[256];
    // Each width names the code it came from: 1149 can only be that of code 149.
    for (uint16_t code = 0; code < 256; ++code) widths[code] = 1000 + code;
    PDFontXlateWidthsToPDFDocEnc(load(type1("A", "/Encoding /WinAnsiEncoding")), widths, moved);
    // Unused WinAnsi codes are shown as bullets too, but the width has to come from 149, where the
    // encoding really has one.
    EXPECT_EQ(moved[128], 1149) << "the real bullet";
    EXPECT_EQ(moved[32], 1032);
    PDFontXlateWidths(load(type1("A", "/Encoding /MacRomanEncoding")), widths, moved);
    // Adieresis is 196 in the host encoding and 128 in MacRoman.
    EXPECT_EQ(moved[196], 1128);
    EXPECT_EQ(moved[138], 0) << "Scaron, which the encoding lacks";
}

TEST_F(EncodingTest, ExpandsLigaturesForTheFontServer) {
    // Here "f" itself has no host code, and must not be used as an index.
    const PDFont font = withDifferences("1 /fi /fraction /breve 102 /breve", widthsFrom(102, 4, "500 0 0 250"));
    const uint8_t codes[] = {1, 1, 2, 3};
    const FixedPoint advances[] = {{kFixedOne, 7}, {kFixedHalf, 0}, {1, 0}, {2, 0}};
    // A ligature gives two host codes, so four codes need room for up to eight.
    uint8_t hostCodes[8];
    FixedPoint hostAdvances[8];
    uint16_t count;
    KSBool lost;
    ASSERT_TRUE(PDFontBuildXlateForFontServer(font, codes, hostCodes, advances, hostAdvances, 4, &count, &lost));
    EXPECT_EQ(asText({hostCodes, count}), "fifi/ ");
    EXPECT_TRUE(lost);
    // Both letters of a ligature get half its horizontal advance, 0x10000 becoming twice 0x8000,
    // while the vertical 7 is repeated whole. The breve becomes a space and sets `lost`.
    EXPECT_THAT(std::vector(hostAdvances, hostAdvances + count),
                ElementsAre(FixedPoint{0x8000, 7}, FixedPoint{0x8000, 7}, FixedPoint{0x4000, 0}, FixedPoint{0x4000, 0},
                            FixedPoint{1, 0}, FixedPoint{2, 0}));

    // Advances may be left out. Three codes stop short of the breve: two ligatures and a fraction
    // make 2 + 2 + 1 codes, and nothing is lost.
    ASSERT_TRUE(PDFontBuildXlateForFontServer(font, codes, hostCodes, nullptr, nullptr, 3, &count, &lost));
    EXPECT_EQ(count, 5);
    EXPECT_FALSE(lost);
}

TEST_F(EncodingTest, LogsTheFirstUntranslatableGlyphOnce) {
    const PDFont font = withDifferences("1 /.notdef /breve /ogonek");
    const uint8_t codes[] = {0, 1, 2, 3};
    // Codes 0 and 1 stand for no glyph, so this call logs nothing. The next one logs code 2, the
    // breve, and the last is silent although the ogonek at 3 is a different glyph.
    PDFontLogUnableToXlateError(font, codes, 2);
    PDFontLogUnableToXlateError(font, codes, 4);
    PDFontLogUnableToXlateError(font, codes + 3, 1);
    ASSERT_THAT(warnings(font), only(DocError::Untranslatable));
    EXPECT_STREQ(font->doc->errors.entries()[0].message.get(), "Times-Roman 2");
}

}  // namespace
}  // namespace vern::test
