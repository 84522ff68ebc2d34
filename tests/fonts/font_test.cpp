/*
 * Checks how font dictionaries turn into font records: which are refused or shared, how they are
 * classified, and what names, widths, boxes and metrics they yield. Each test writes dictionaries
 * as text, opens them in a new document through the fixture and asks the font table for the fonts
 * by position. The answers are read through the public PDFont functions and, where those hide a
 * detail, straight from the record. Dictionaries with faults in their widths, boxes or flags are
 * expected to give usable values, and the warnings recorded with the document are compared too.
 * One test reads the AFM files of the URW fonts, which must be installed on the machine.
 */
#include <fstream>
#include <map>

#include "resources/glyph_lists.h"
#include "tests/fonts/font_fixture.h"
#include "tools/urw_fonts.h"

namespace vern::test {
namespace {

using fonts::FontFlag;
using testing::IsEmpty;

using FontTest = FontFixture;

std::string nameOf(PDFont font) {
    char name[64];
    PDFontGetName(font, name, sizeof name);
    return name;
}

std::array<uint16_t, 256> widthsOf(PDFont font) {
    // Left uninitialised, so the comparisons rely on PDFontGetWidths filling all 256 entries.
    std::array<uint16_t, 256> widths;
    PDFontGetWidths(font, widths.data());
    return widths;
}

// Reads the record's own widths, where 1.0 is one em and a width of 500 is 0.5. Unlike
// PDFontGetWidths, these include the missing width for codes outside the range.
double ems(PDFont font, uint8_t code) { return fixedToDouble(font->widths().byCode[code]); }

// The empty /CharProcs means that no glyph can be drawn; these fonts serve only for their names,
// widths and boxes.
std::string type3(const std::string& entries) {
    return "<< /Subtype /Type3 /Name /T /CharProcs << >> " + entries + " >>";
}

TEST_F(FontTest, RefusesDictionariesWithoutAUsableSubtypeOrName) {
    for (const std::string& dictionary :
         {std::string("<< /BaseFont /A >>"), std::string("<< /Subtype /Type2 /BaseFont /A >>"),
          std::string("<< /Subtype /Type1 >>"), std::string("[1]"), type1(std::string(63, 'x'))}) {
        // The document itself opens without trouble; the error comes only when the font is looked
        // up.
        const PDDoc doc = openWith({dictionary});
        EXPECT_RAISES(DocError::BadFont, fontAt(doc, 0)) << dictionary;
        // A refused font must leave no half-made record behind in the table.
        EXPECT_EQ(fonts::fontTable(doc).size(), 0U);
    }
}

// Nothing asks a Type 3 font for its name, and many files leave it out.
TEST_F(FontTest, NamesAType3FontWithoutANameByItsObject) {
    // /BaseFont does not count as a name for a Type 3 font. With no other objects the fonts are
    // objects 5, 6 and 7, whence "Type3Obj5" and "Type3Obj6".
    const std::string unnamed = "<< /Subtype /Type3 /BaseFont /A /CharProcs << >> >>";
    const PDDoc doc = openWith({unnamed, unnamed, type3("")});
    EXPECT_EQ(nameOf(fontAt(doc, 0)), "Type3Obj5");
    EXPECT_EQ(nameOf(fontAt(doc, 1)), "Type3Obj6");
    EXPECT_EQ(nameOf(fontAt(doc, 2)), "T");
    EXPECT_EQ(PDFontGetSubtype(fontAt(doc, 0)), "Type3"_atom);
}

TEST_F(FontTest, SharesARecordOnlyWhenTheWidthsAgreeAndNeverForType3) {
    const std::string narrow = type1("A", widthsFrom(65, 1, "400")), wide = type1("A", widthsFrom(65, 1, "900"));
    const std::string drawn = type3(widthsFrom(65, 1, "1") + "/FontMatrix [1 0 0 1 0 0]");
    const PDDoc doc = openWith({narrow, wide, narrow, wide, drawn, drawn});
    std::vector<int> indexes;
    // Position 4 is asked for twice. The two drawn fonts get records of their own, 2 and 3, though
    // their text is equal, but the same object is found again as 2.
    for (const int position : {0, 1, 2, 3, 4, 5, 4}) indexes.push_back(PDFontGetIndex(fontAt(doc, position)));
    EXPECT_THAT(indexes, testing::ElementsAre(0, 1, 0, 1, 2, 3, 2));
    EXPECT_EQ(widthsOf(fontAt(doc, 3))['A'], 900);
}

// Dictionaries written anew for each page share their program; a document put together from others may hold two
// subsets of one name, each with glyphs of its own.
TEST_F(FontTest, SharesARecordOnlyWithTheSameProgram) {
    const auto embedding = [](int program) {
        return "<< /Subtype /TrueType /BaseFont /ABCDEF+Probe " + widthsFrom(65, 1, "600") +
               descriptor("/FontFile2 " + PdfBuilder::ref(program)) + ">>";
    };
    const std::string program = PdfBuilder::stream("/Length1 4", "true");
    // The two programs have the same bytes but are different objects. The result 0, 1, 0 shows
    // that the object decides, not its content.
    const PDDoc doc = openWith({embedding(5), embedding(6), embedding(5)}, {program, program});
    std::vector<int> indexes;
    for (const int position : {0, 1, 2}) indexes.push_back(PDFontGetIndex(fontAt(doc, position)));
    EXPECT_THAT(indexes, testing::ElementsAre(0, 1, 0));
}

TEST_F(FontTest, ClassifiesFonts) {
    const struct {
        std::string dictionary;
        // A /Differences array, even an empty one, makes the encoding 5, while /BaseEncoding alone
        // counts as the encoding it names. Symbol with an empty array is the exception and keeps
        // no encoding. Naming glyphs for codes 9 and 10 lowers the flags from 0x67 to 0x45.
        int charSet, encodingIndex, blankFlags;
    } cases[] = {
        {type1("Helvetica"), kPDFontCharSetLatin, kPDStandardEncoding, 0x67},
        {type1("Symbol"), kPDFontCharSetSymbolic, kPDNoEncoding, 0x07},
        {type1("A", "/Encoding /MacExpertEncoding"), kPDFontCharSetExpert, kPDMacExpertEncoding, 0x07},
        {type1("A", descriptor("/Flags 4") + "/Encoding /MacRomanEncoding"), kPDFontCharSetLatin, 0, 0x67},
        {type1("A", "/Encoding << /BaseEncoding /WinAnsiEncoding >>"), kPDFontCharSetLatin, kPDWinAnsiEncoding, 0x67},
        {type1("A", "/Encoding << /BaseEncoding /WinAnsiEncoding /Differences [] >>"), kPDFontCharSetLatin, 5, 0x67},
        {type1("A", "/Encoding << /Differences [9 /a /b] >>"), kPDFontCharSetLatin, 5, 0x45},
        {type1("A", "/Encoding << /Differences [32 /space] >>"), kPDFontCharSetLatin, 5, 0x03},
        {type1("Symbol", "/Encoding << /Differences [65 /Alpha] >>"), kPDFontCharSetSymbolic, 5, 0},
        {type1("Symbol", "/Encoding << /BaseEncoding /StandardEncoding /Differences [] >>"), 0, kPDNoEncoding, 0x07},
        {type3("/Encoding /WinAnsiEncoding"), kPDFontCharSetLatin, kPDWinAnsiEncoding, 0},
    };
    for (const auto& expected : cases) {
        SCOPED_TRACE(expected.dictionary);
        const PDFont font = load(expected.dictionary);
        EXPECT_EQ(PDFontGetCharSet(font), expected.charSet);
        EXPECT_EQ(PDFontGetEncodingIndex(font), expected.encodingIndex);
        // The flags are compared as a whole, so a case also fails if any other flag is set.
        EXPECT_EQ(font->flags, expected.blankFlags);
    }
}

// Codes are left to layout only where an embedded program's own encoding puts no glyph.
TEST_F(FontTest, ReadsTheBlankCodesOfAProgramsOwnEncoding) {
    const struct {
        // The first text gives glyphs to 13, 10 and 32, the last without a space before its name,
        // and its loop of .notdef must not be taken for an entry. In the second, .notdef is no
        // glyph, and the entry for 10 comes after the closing "def", so neither changes the flags.
        std::string clearText;
        int blankFlags;
    } cases[] = {
        {"/Encoding 256 array 0 1 255 {1 index exch /.notdef put} for dup 13 /fl put dup 10 /Omega put\n"
         "dup 32/suppress put readonly def",
         0},
        {"/Encoding 256 array\rdup 13 /.notdef put dup 65 /A put readonly def dup 10 /B put", 0x07},
        {"/FontName /X def /Encoding StandardEncoding def", 0x03},
        {"/Encoding MyEncoding def", 0x07},
        {"", 0x07},
    };
    for (const auto& expected : cases) {
        SCOPED_TRACE(expected.clearText);
        // The header and the closing "currentfile eexec" frame the text as the clear part of a
        // Type 1 program, and /Length1 covers all of it.
        const std::string program = "%!FontType1-1.0: X\n" + expected.clearText + "\ncurrentfile eexec\n";
        const PDFont font = load(
            type1("A", descriptor("/Flags 4 /FontFile 5 0 R")),
            {PdfBuilder::stream("/Length1 " + std::to_string(program.size()) + " /Length2 0 /Length3 0", program)});
        EXPECT_EQ(font->flags, expected.blankFlags);
    }
    // "x" is not valid Flate data, so the program cannot be read; this must not stop the font from
    // loading.
    const PDFont flate = load(type1("A", descriptor("/Flags 4 /FontFile 5 0 R")),
                              {PdfBuilder::stream("/Filter /FlateDecode /Length1 9", "x")});
    EXPECT_EQ(flate->flags, 0x07) << "as if the program had no encoding of its own";
}

TEST_F(FontTest, Names) {
    const PDFont font = load("<< /Subtype /TrueType /BaseFont /Arial,Bold >>");
    char buffer[8];
    EXPECT_EQ(PDFontGetBaseName(font, buffer, sizeof buffer), 5);
    EXPECT_STREQ(buffer, "Arial");
    // The result is the length of the full name, 10, although the buffer of 8 takes only seven
    // characters and the terminator.
    EXPECT_EQ(PDFontGetName(font, buffer, sizeof buffer), 10);
    EXPECT_STREQ(buffer, "Arial,B");
    EXPECT_EQ(PDFontGetStyle(font), kPDFontStyleBold);
    EXPECT_EQ(widthsOf(font)['b'], 611) << "Helvetica-Bold's";

    // A font can also be added by name alone, without a dictionary. The leading underscore then
    // moves to the end of the name, and the subtype becomes that of a multiple master instance.
    PDFontRec& instance = fonts::fontTable(font->doc).addByName("_MyFontMM_400");
    EXPECT_EQ(nameOf(&instance), "MyFontMM_400_");
    EXPECT_EQ(instance.subtype, "MMType1"_atom);
}

TEST_F(FontTest, KeepsWhatAHostLeavesWithIt) {
    const PDDoc doc = openWith({type1("Symbol")});
    const PDFont font = fontAt(doc, 0);
    EXPECT_EQ(PDFontGetDoc(font), doc);
    EXPECT_EQ(PDFontGetSubtype(font), OvoNameValue(OvoDictGet(PDFontGetOvoObj(font), "Subtype"_atom)));

    char alias[4];
    EXPECT_EQ(PDFontGetAlias(font, alias, sizeof alias), 0);
    PDFontSetAlias(font, "Other");
    // As with names, the full length is returned while the text is cut to three characters and a
    // terminator.
    EXPECT_EQ(PDFontGetAlias(font, alias, sizeof alias), 5);
    EXPECT_STREQ(alias, "Oth");
    PDFontSetClientData(font, alias);
    EXPECT_EQ(PDFontGetClientData(font), alias);
    PDFontSetRef(font, 77);
    EXPECT_EQ(PDFontGetRef(font), 77);
    EXPECT_TRUE(PDFontGetWantsXShow(font));
    PDFontSetWantsXShow(font, false);
    EXPECT_FALSE(PDFontGetWantsXShow(font));

    // Each way of translating overrides the one before it.
    PDFontSetXlate(font, true);
    EXPECT_EQ(font->xlateKind(), fonts::XlateKind::ToHost);
    PDFontNotFound(font, '?');
    EXPECT_EQ(font->xlateKind(), fonts::XlateKind::ToSubstituteCode);
    PDFontSetUsePDFDocEncoding(font, true);
    EXPECT_EQ(font->xlateKind(), fonts::XlateKind::ToPDFDoc);
    // The earlier settings are overridden but not erased: the font still reports that it
    // translates, besides using PDFDocEncoding.
    EXPECT_TRUE(PDFontGetXlate(font) && PDFontGetUsePDFDocEncoding(font));
}

TEST_F(FontTest, HandlesAreCheckedAndHoldTheirDocument) {
    const PDDoc doc = openWith({type1("Helvetica")});
    const PDFont font = fontAt(doc, 0);
    EXPECT_RAISES(GeneralError::BadArgument, PDDocAcquireFontByIndex(doc, 1));
    EXPECT_RAISES(GeneralError::BadArgument, nameOf(nullptr));

    ASSERT_EQ(PDDocAcquireFontByIndex(doc, 0), font);
    // The font acquired above keeps the document alive, so its name can still be read.
    PDDocRelease(doc);
    EXPECT_EQ(nameOf(font), "Helvetica");
    PDFontRelease(font);
    // Releasing the font gives up the last hold on the document, and from then on the handle must
    // be refused.
    EXPECT_RAISES(GeneralError::BadArgument, nameOf(font));
}

TEST_F(FontTest, Base14WidthsAreThoseOfTheAfmFiles) {
    for (const auto& [name, file, flags] : tools::kStandardFonts) {
        // The files' own codes are those of a font without /Encoding.
        const auto own = widthsOf(load(type1(name)));
        std::map<std::string, int> widthByName;
        std::ifstream afm(std::string("/usr/share/fonts/type1/urw-base35/") + file + ".afm");
        for (std::string line; std::getline(afm, line);) {
            int code, width;
            char glyph[64];
            // Takes lines such as "C 65 ; WX 667 ; N A ;" and skips all others, such as headers
            // and kerning pairs.
            if (std::sscanf(line.c_str(), "C %d ; WX %d ; N %63s", &code, &width, glyph) != 3) continue;
            widthByName[glyph] = width;
            // Glyphs without a code are listed with -1; they are kept by name only, for the
            // comparison with MacRoman below.
            if (code >= 0) {
                EXPECT_EQ(own[code], width) << name << ' ' << glyph;
            }
        }
        // A file that is missing or in another format would yield no widths, and the test would
        // otherwise pass without having compared anything.
        ASSERT_GT(widthByName.size(), 150U);
        // Faces without Adieresis have no Latin text glyphs to set against MacRoman.
        if (!widthByName.contains("Adieresis")) continue;

        const auto mac = widthsOf(load(type1(name, "/Encoding /MacRomanEncoding")));
        for (int code = ' '; code < 256; ++code) {
            // Null marks a code to which MacRoman gives no glyph, so there is no width to compare.
            const char* glyph = resources::kMacRomanGlyphs[code];
            if (glyph) {
                EXPECT_EQ(mac[code], widthByName.at(glyph)) << name << ' ' << glyph;
            }
        }
    }
}

TEST_F(FontTest, CodesWithoutAWidthGetTheMissingWidth) {
    // The range claims codes 32 to 35, but only three widths are given, so 35 is inside the range
    // and still without one.
    const PDFont font = load(type1("A", descriptor("/MissingWidth 125") + widthsFrom(32, 4, "250 500 750")));
    EXPECT_EQ(ems(font, 32), 0.25);
    EXPECT_EQ(ems(font, 34), 0.75);
    EXPECT_EQ(ems(font, 35), 0.125) << "the array is short";
    EXPECT_EQ(ems(font, 31), 0.125);
    // PDFontGetWidths reports 0 for a code outside the range, although the record holds the
    // missing width of 125 for it.
    EXPECT_EQ(widthsOf(font)[31], 0);
    EXPECT_EQ(PDFontGetMissingWidth(font), 125);

    // A glyph name that Times-Roman does not know gets 250 rather than 0.
    EXPECT_EQ(widthsOf(load(type1("Times-Roman", "/Encoding << /Differences [65 /nonesuch] >>")))['A'], 250);
    EXPECT_EQ(widthsOf(load(type1("Courier")))[0], 600);
}

TEST_F(FontTest, UnusableWidthsBecomeHelveticasWithAWarning) {
    // The first font has no widths and no standard name to take them from. In the second, the last
    // code is 255 + 2 - 1 = 256, beyond a single byte. The third has widths, but a matrix of three
    // numbers cannot scale them.
    const std::pair<std::string, KSErrorCode> cases[] = {
        {type1("A", descriptor()), codeOf(DocError::BadFontWidths)},
        {type1("A", descriptor() + widthsFrom(255, 2, "1 2")), codeOf(DocError::BadFontWidths)},
        {type3(widthsFrom(65, 1, "1") + "/FontMatrix [1 0 0]"), codeOf(PageError::BadFontMatrix)},
    };
    for (const auto& [dictionary, warning] : cases) {
        const PDFont font = load(dictionary);
        EXPECT_EQ(widthsOf(font)['A'], 667) << dictionary;
        EXPECT_EQ(widthsOf(font)['i'], 222) << dictionary;
        EXPECT_THAT(warnings(font), testing::ElementsAre(warning)) << dictionary;
    }
}

TEST_F(FontTest, Type3WidthsAndBoxesGoThroughTheMatrix) {
    const auto withMatrix = [&](const char* matrix, const char* box = "[0 0 0 0]") {
        return load(type3(widthsFrom(65, 1, "500") + "/FontMatrix " + matrix + " /FontBBox " + box));
    };
    EXPECT_EQ(ems(withMatrix("[0.001 0 0 0.001 0 0]"), 'A'), 0.5);
    EXPECT_EQ(ems(withMatrix("[0.125 0 0 0.125 0 0]"), 'A'), 62.5);
    // The width is multiplied by the first number of the matrix, 500 * -0.25 = -125; the 0.5 in
    // the third place adds nothing, and the sign is kept.
    EXPECT_EQ(ems(withMatrix("[-0.25 0 0.5 1 0 0]"), 'A'), -125);

    // The vertical scale of -0.5 turns -2 into 1 and 6 into -3, so the edges trade places and the
    // top remains the larger value.
    EXPECT_EQ(withMatrix("[0.5 0 0 -0.5 0 0]", "[0 -2 4 6]")->box,
              (FixedRect{0, kFixedOne, 2 * kFixedOne, -3 * kFixedOne}));
    // The default box of zeros counts as none at all: it is flagged and the box stays unset.
    const PDFont boxless = withMatrix("[1 0 0 1 0 0]");
    EXPECT_TRUE(boxless->has(FontFlag::EmptyType3BBox));
    EXPECT_EQ(boxless->box.left, fonts::kBoxUnset);
}

TEST_F(FontTest, EachMetricComesFromItsOwnKey) {
    // Each key has a value of its own, so two that were mixed up would show; the last four values
    // are the defaults of descriptor().
    const PDFont font =
        load(type1("A", descriptor("/StemH 1 /XHeight 2 /Leading 3 /MaxWidth 4 /AvgWidth 5 /ItalicAngle 6")));
    std::vector<int> values;
    for (const auto get : {PDFontGetStemH, PDFontGetXHeight, PDFontGetLeading, PDFontGetMaxWidth, PDFontGetAvgWidth,
                           PDFontGetItalicAngle, PDFontGetStemV, PDFontGetCapHeight, PDFontGetAscent, PDFontGetDescent})
        values.push_back(get(font));
    EXPECT_THAT(values, testing::ElementsAre(1, 2, 3, 4, 5, 6, 80, 700, 750, -250));

    const PDFont drawn = load(type3("/FontMatrix [0.5 0 0 0.25 0 0] /FontBBox [-100 -200 1000 900]"));
    // PDFontGetBBox gives the box as the file has it, for the Type 3 font as well: its matrix
    // plays no part here.
    for (const PDFont each : {font, drawn}) {
        FixedRect box;
        PDFontGetBBox(each, &box);
        EXPECT_EQ(box, (FixedRect{intToFixed(-100), intToFixed(900), intToFixed(1000), intToFixed(-200)}));
    }
    FixedMatrix matrix;
    PDFontGetFontMatrix(drawn, &matrix);
    EXPECT_EQ(matrix, (FixedMatrix{kFixedHalf, 0, 0, kFixedOne / 4, 0, 0}));
    // Only a Type 3 font has a matrix of its own to give.
    EXPECT_RAISES(GeneralError::BadArgument, PDFontGetFontMatrix(font, &matrix));
}

TEST_F(FontTest, MendsImplausibleMetrics) {
    // The empty box, the descent of 0 and the stem of 5000 are each replaced by plausible values,
    // and the slanted angle adds the italic flag although /Flags is only 32. None of this is worth
    // a warning.
    PDFont font = load(type1("A", descriptor("/FontBBox [0 0 0 0] /Descent 0 /StemV 5000 /ItalicAngle -12.4")));
    PDFontMetrics metrics;
    PDFontGetMetrics(font, &metrics, sizeof metrics);
    EXPECT_EQ(metrics.bbox, (FixedRect{intToFixed(-500), intToFixed(1500), intToFixed(1500), intToFixed(-800)}));
    EXPECT_EQ(font->box, (FixedRect{0, kFixedOne, kFixedOne, -kFixedHalf}));
    EXPECT_EQ(metrics.descent, -800);
    EXPECT_EQ(metrics.stemV, 100);
    EXPECT_EQ(metrics.flags, kPDFontNonsymbolic | kPDFontItalic);
    EXPECT_THAT(warnings(font), IsEmpty());

    // Both the flags and the reversed box are unusable, yet only the flags are reported.
    font = load(type1("A", descriptor("/Flags 0 /FontBBox [5 5 1 1]")));
    EXPECT_EQ(PDFontGetFlags(font), kPDFontSerif | kPDFontNonsymbolic);
    EXPECT_THAT(warnings(font), only(DocError::BadFontFlags)) << "one font warning for a document";
    PDPrefSetSubstFonts(1);
    // The flags are worked out anew at each call, so the changed preference affects a font that is
    // already loaded: serif is no longer assumed.
    EXPECT_EQ(PDFontGetFlags(font), kPDFontNonsymbolic);

    // The key is there, so descriptor() adds no default for it, but a null value counts as absent
    // in PDF.
    EXPECT_EQ(PDFontGetXHeight(load(type1("A", descriptor("/StemV null")))),
              PDFontGetXHeight(load(type1("Helvetica"))));
}

TEST_F(FontTest, SetMetricsMakesADescriptorAndReadsBack) {
    const PDFont font = load(type1("Times-Roman"));
    PDFontMetrics metrics;
    PDFontGetMetrics(font, &metrics, sizeof metrics);
    metrics.capHeight = 123;
    // A size one byte short of the structure is refused before anything is stored.
    EXPECT_RAISES(GeneralError::BadArgument, PDFontSetMetrics(font, &metrics, sizeof metrics - 1));
    PDFontSetMetrics(font, &metrics, sizeof metrics);
    EXPECT_EQ(PDFontGetCapHeight(font), 123);
    // The font had no descriptor before, so the value must have been written into a new one in the
    // document, not just kept in the record.
    EXPECT_EQ(objects::getInteger(font->descriptor(), "CapHeight"_atom, 0), 123);
}

TEST_F(FontTest, MemoryPressureFreesOnlyIdleCacheEntries) {
    const PDDoc doc = openWith({type3(""), type3("")});
    const PDFont idle = fontAt(doc, 0), busy = fontAt(doc, 1);
    fonts::PDFontAcquireCacheEntry<fonts::PDFontCacheEntry>(*idle);
    // A use count above zero marks the entry as in use. Type 3 fonts never share a record, so the
    // idle font's entry is a separate one.
    fonts::PDFontAcquireCacheEntry<fonts::PDFontCacheEntry>(*busy).useCount = 1;
    // Asks for more than could ever be freed, so the busy entry survives because of its use count
    // and not because enough was found elsewhere.
    document::PDFreeMemory(INT32_MAX);
    EXPECT_FALSE(idle->cacheEntry);
    EXPECT_TRUE(busy->cacheEntry);
}

}  // namespace
}  // namespace vern::test
