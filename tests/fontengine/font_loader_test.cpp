/*
 * Loads Type 1 font programs and checks the result against a disassembler's text or against small
 * fonts assembled from source. The helpers turn both sides into comparable forms: listing decodes
 * a loaded charstring into the disassembler's notation, and valuesOf reads the numbers behind a
 * key in its text. Later tests cover encodings, encryption forms, made-up identifiers, refusals,
 * and input or memory that ends early.
 */
#include "fontengine/font_loader.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>

#include "resources/glyph_lists.h"
#include "tests/common/limits.h"
#include "tests/common/type1_fonts.h"

namespace vern::fontengine {
namespace {

using test::FontSource;
using test::loadFont;

// A charstring as t1disasm lists it.
std::string listing(CharString program) {
    // Bytes below 32 are operators. An escaped one is looked up under 100 plus its second byte, so
    // 12 16 is found as 116, callothersubr. An operator that is not in the map makes at() throw.
    constexpr int kEscape = 12, kEscaped = 100;
    static const std::map<int, const char*> kOperators = {
        {1, "hstem"},      {3, "vstem"},        {4, "vmoveto"},         {5, "rlineto"},   {6, "hlineto"},
        {7, "vlineto"},    {8, "rrcurveto"},    {9, "closepath"},       {10, "callsubr"}, {11, "return"},
        {13, "hsbw"},      {14, "endchar"},     {21, "rmoveto"},        {22, "hmoveto"},  {30, "vhcurveto"},
        {31, "hvcurveto"}, {100, "dotsection"}, {101, "vstem3"},        {102, "hstem3"},  {106, "seac"},
        {107, "sbw"},      {112, "div"},        {116, "callothersubr"}, {117, "pop"},     {133, "setcurrentpoint"}};
    std::string text = "{\n\t";
    for (const uint8_t* p = program.data(); p < program.data() + program.size();) {
        int32_t value = *p++;
        if (value < 32) {
            (text += kOperators.at(value == kEscape ? kEscaped + *p++ : value)) += "\n\t";
            continue;
        }
        if (value == 255) {
            // Four bytes follow, highest first. The 255 that value starts with is shifted out by
            // the fourth step, so it needs no clearing.
            for (int i = 0; i < 4; ++i) value = int32_t(uint32_t(value) << 8 | *p++);
        } else {
            // One byte covers -107 to 107, with 139 standing for 0. Two bytes carry on from there:
            // 247 0 is 108, 250 255 is 1131, and 251 0 is -108.
            value = value < 247   ? value - 139
                    : value < 251 ? (value - 247) * 256 + *p++ + 108
                                  : (251 - value) * 256 - *p++ - 108;
        }
        (text += std::to_string(value)) += ' ';
    }
    return text + '}';
}

// The numbers that follow a key, alone or in brackets.
std::vector<Fixed> valuesOf(const std::string& text, const std::string& key) {
    // The result is empty if the key does not occur. Otherwise reading stops at the first thing
    // that is not a number, such as a closing bracket or "def", and each number is rounded to the
    // nearest Fixed.
    std::vector<Fixed> values;
    size_t at = text.find('/' + key);
    if (at != std::string::npos) at = text.find_first_not_of(" [{", at + 1 + key.size());
    std::istringstream stream(at == std::string::npos ? "" : text.substr(at, 200));
    for (double value; stream >> value;) values.push_back(Fixed(std::lround(value * 65536)));
    return values;
}

void expectSameValues(const LoadedFont& font, const std::string& text) {
    const T1FontDesc& desc = font.desc();
    const T1PrivateRec& master = desc.masters.at(0);
    // A key that the text lacks is passed over, so values that the loader fills in by itself are
    // not checked here.
    const auto expect = [&](const char* key, const std::vector<Fixed>& values) {
        if (const std::vector<Fixed> given = valuesOf(text, key); !given.empty()) {
            EXPECT_EQ(values, given) << key;
        }
    };
    expect("FontBBox", {master.fontBBox.left, master.fontBBox.bottom, master.fontBBox.right, master.fontBBox.top});
    expect("ItalicAngle", {font.italicAngle()});
    expect("UnderlinePosition", {font.underlinePosition()});
    expect("UnderlineThickness", {font.underlineThickness()});
    expect("StdHW", {master.stdHW});
    expect("StdVW", {master.stdVW});
    expect("BlueShift", {master.blueShift});
    expect("BlueFuzz", {master.blueFuzz});
    expect("StemSnapH", {master.stemSnapH.begin(), master.stemSnapH.begin() + desc.stemSnapHCount});
    expect("StemSnapV", {master.stemSnapV.begin(), master.stemSnapV.begin() + desc.stemSnapVCount});

    std::vector<Fixed> blues, otherBlues;
    // Starts at 1 rather than 0 because it becomes a divisor below, and a font may have no zones.
    Fixed tallest = 1;
    for (int i = 0; i < desc.blues.count; ++i) {
        // Zone 0 belongs to BlueValues even if it is a bottom zone, since the first pair of that
        // array is the baseline zone. The other bottom zones come from OtherBlues.
        std::vector<Fixed>& edges = i > 0 && desc.blues.isBottom(i) ? otherBlues : blues;
        edges.insert(edges.end(), {master.blues[i].bottom, master.blues[i].top});
        tallest = std::max(tallest, master.blues[i].top - master.blues[i].bottom);
    }
    expect("BlueValues", blues);
    expect("OtherBlues", otherBlues);
    // The loader limits the scale to one over the height of the tallest zone. For a height of 20
    // the limit is 0.05, or 3277 units: a given 0.039625 (2597) stays, while 0.06 would be
    // lowered.
    for (Fixed given : valuesOf(text, "BlueScale")) {
        EXPECT_NEAR(master.blueScale, std::min(given, fixedDiv(kFixedOne, tallest)), 1);
    }
}

// Answers the number of glyphs compared.
size_t expectSameAsDisassembler(const std::string& program) {
    const LoadedFont font = loadFont(program);
    const std::string text = test::disassembleFont(program);
    EXPECT_NE(text.find("/FontName /" + std::string(font.fontName()) + " def"), text.npos) << font.fontName();
    expectSameValues(font, text);

    // Each program is listed on lines of its own, after "dup 5" or "/name".
    GlyphIndex glyph = 0;
    // Here open is the blank before the brace. The label reaches from the start of the line to
    // that blank, and the expected listing runs from the brace to the closing one, both included.
    for (size_t open = 0; (open = text.find(" {\n\t", open)) != std::string::npos; ++open) {
        const size_t line = text.rfind('\n', open) + 1;
        const std::string label = text.substr(line, open - line);
        const std::string expected = text.substr(open + 1, text.find('}', open) - open);
        if (label.starts_with("dup ")) {
            EXPECT_EQ(listing(font.subr(std::stoi(label.substr(4)))), expected) << label;
        } else {
            // Glyphs are numbered in the order in which the text lists them, so the counter serves
            // as the expected index. The increment is left to the next statement, after both uses.
            EXPECT_EQ(font.glyphNamed(label.substr(1)), glyph) << label;
            EXPECT_EQ(listing(font.charString(glyph++)), expected) << label;
        }
    }
    // Catches glyphs that the loader has but the text does not.
    EXPECT_EQ(glyph, font.glyphCount());
    return glyph;
}

TEST(FontLoader, ReadsTheUrwFontsAsTheDisassemblerDoes) {
    const std::vector<std::string> names = test::urwFontNames();
    // Without this count, an empty or incomplete font directory would let the test pass after
    // comparing little or nothing.
    ASSERT_EQ(names.size(), 35U);
    size_t glyphs = 0;
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        glyphs += expectSameAsDisassembler(test::readUrwFont(name));
    }
    EXPECT_GT(glyphs, 28000U);
}

// For a check by hand: VERN_TYPE1_DIRECTORY names a directory of font programs, such as those taken out of documents.
TEST(FontLoader, ReadsADirectoryOfFontsAsTheDisassemblerDoes) {
    const char* directory = std::getenv("VERN_TYPE1_DIRECTORY");
    if (!directory) GTEST_SKIP() << "VERN_TYPE1_DIRECTORY is not set";
    size_t fonts = 0, glyphs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(directory)) {
        SCOPED_TRACE(entry.path().string());
        std::ifstream file(entry.path(), std::ios::binary);
        glyphs += expectSameAsDisassembler({std::istreambuf_iterator<char>(file), {}});
        ++fonts;
    }
    std::cout << fonts << " fonts, " << glyphs << " glyphs compared\n";
}

// The hexadecimal digits of the eexec section in lower case, with white space of every kind in places that a printer
// takes, between the two digits of a byte too. Only the first four must be digits, since they tell the form.
std::string respaced(const std::string& program) {
    // The sizeof counts the terminating zero, so it is 6 and also steps over the single character
    // after the word, which must be the line end.
    const size_t start = program.find("eexec") + sizeof "eexec", end = program.rfind("cleartomark");
    const char* const spaces[] = {" ", "\r\n", "\t", "", "\r", "\n\n  "};
    std::string result = program.substr(0, start);
    size_t digits = 0;
    for (const char c : program.substr(start, end - start)) {
        if (std::isspace(uint8_t(c))) continue;
        result += char(std::tolower(c));
        // White space is chosen after every third digit from the sixth on. After the 15th digit
        // comes "\n\n  ", which falls between the two digits of the eighth byte.
        if (++digits > 4 && digits % 3 == 0) result += spaces[digits / 3 % std::size(spaces)];
    }
    return result + '\n' + program.substr(end);
}

TEST(FontLoader, ReadsAHexadecimalEexecSectionAsTheBinaryOne) {
    const std::string text = test::disassembleFont(test::readUrwFont("NimbusMonoPS-Regular"));
    // Both forms are assembled from the same text, so any difference between the loaded fonts
    // comes from how the section is read.
    const LoadedFont binary = loadFont(test::assembleFont(text));
    const std::string hexadecimal = test::assembleFont(text, test::EexecForm::Hexadecimal);
    ASSERT_NE(hexadecimal.find("eexec\n"), hexadecimal.npos);
    for (const std::string& program : {hexadecimal, respaced(hexadecimal)}) {
        const LoadedFont font = loadFont(program);
        expectSameValues(font, text);
        ASSERT_EQ(font.glyphCount(), binary.glyphCount());
        for (GlyphIndex glyph = 0; glyph < font.glyphCount(); ++glyph) {
            EXPECT_TRUE(std::ranges::equal(font.charString(glyph), binary.charString(glyph))) << glyph;
            EXPECT_STREQ(font.names().nameOf(glyph), binary.names().nameOf(glyph));
        }
        ASSERT_EQ(font.subrCount(), binary.subrCount());
        for (int32_t index = 0; index < font.subrCount(); ++index) {
            EXPECT_TRUE(std::ranges::equal(font.subr(index), binary.subr(index))) << index;
        }
        EXPECT_EQ(font.codeMap(), binary.codeMap());
        EXPECT_EQ(font.uniqueID(), binary.uniqueID());
    }
}

std::string nameAt(const LoadedFont& font, uint8_t code) { return font.names().nameOf(font.codeMap()[code]); }

// The second number of hsbw differs from glyph to glyph, which tells the programs apart. The glyph
// .notdef stands at index 1, so code that takes index 0 for it is caught.
const FontSource kSmallFont{.subrs = {"return", "1 2 hstem return"},
                            .glyphs = {{"A", "0 1 hsbw endchar"},
                                       {".notdef", "0 2 hsbw endchar"},
                                       {"hyphen", "0 3 hsbw endchar"},
                                       {"oe", "0 4 hsbw endchar"},
                                       {"OE", "0 5 hsbw endchar"},
                                       {"alpha", "0 6 hsbw endchar"}}};

TEST(FontLoader, ShowsStandardEncodingThroughTheHostsCodes) {
    resources::GlyphList hostNames = resources::kHostGlyphs;
    // Gives code 1 the name of a glyph that the font has but standard encoding does not.
    hostNames[1] = "alpha";
    FontLoader loader;
    loader.setStandardNames(StandardNames(hostNames));
    const LoadedFont font = loader.loadFontProgram(asBytes(kSmallFont.assemble())).value();

    EXPECT_TRUE(font.usesStandardEncoding());
    EXPECT_EQ(font.notdef(), 1);
    EXPECT_EQ(nameAt(font, '-'), "hyphen");
    EXPECT_EQ(nameAt(font, 173), "hyphen");
    EXPECT_EQ(nameAt(font, 156), "oe");
    EXPECT_EQ(nameAt(font, 'B'), ".notdef");
    EXPECT_EQ(nameAt(font, 1), ".notdef") << "only standard glyphs take the host's codes";
    // Code 250 is oe in standard encoding, while the host has oe at 156. Standard codes therefore
    // need a lookup of their own besides codeMap.
    EXPECT_EQ(font.glyphOfStandardCode(250), 3);
    EXPECT_EQ(font.glyphOfStandardCode(-1), font.notdef());
    // In the first map, oe at index 3 leads to OE at index 4. In the second, OE leads back to oe.
    // Glyphs whose counterpart is not in the font, A among them, lead to themselves.
    EXPECT_EQ(T1CaseMapBuild(font.names()), CaseMap({0, 1, 2, 4, 4, 5}));
    EXPECT_EQ(T1CaseMapUpper(font.names()), CaseMap({0, 1, 2, 3, 3, 5}));
}

TEST(FontLoader, ReadsBothFormsOfCustomEncoding) {
    for (const char* encoding : {"/Encoding [/.notdef /alpha /B /alpha] def",
                                 "/Encoding 256 array 0 1 255 {1 index exch /.notdef put} for\n"
                                 "dup 1 /alpha put dup 2/B put dup 8#3 /alpha put readonly def"}) {
        FontSource source = kSmallFont;
        source.fontEntries = encoding;
        const LoadedFont font = loadFont(source.assemble());
        EXPECT_FALSE(font.usesStandardEncoding());
        // The font has no glyph B, so code 2 falls back to .notdef. The letter A is in the font,
        // but neither encoding mentions it, so its code gives .notdef too.
        EXPECT_EQ(nameAt(font, 1) + nameAt(font, 2) + nameAt(font, 3) + nameAt(font, 'A'), "alpha.notdefalpha.notdef");
    }
}

TEST(FontLoader, EncodesTheLaterOfTwoGlyphsOfOneName) {
    const std::string program = "0 500 hsbw endchar";
    const FontSource source{.glyphs = {{".notdef", program}, {"A", program}, {"A", program}, {".notdef", program}}};
    const LoadedFont font = loadFont(source.assemble());
    // The encoding takes the last A, at index 2, and an unused code takes the last .notdef, at
    // index 3. A search in T1NameHash answers the first of equal names instead. The plus signs
    // turn the map entries into plain integers for the comparison.
    EXPECT_EQ(std::pair(+font.codeMap()['A'], +font.codeMap()['B']), std::pair(2, 3));
}

TEST(FontLoader, DropsAsManyLeadingBytesAsLenIVSays) {
    // A negative value means that the charstrings are not encrypted at all. The decoded programs
    // must be the same in all four cases.
    for (const char* lenIV : {"0", "1", "4", "-1"}) {
        FontSource source = kSmallFont;
        source.privateEntries = std::string("/lenIV ") + lenIV + " def";
        const LoadedFont font = loadFont(source.assemble());
        EXPECT_EQ(listing(font.subr(1)), "{\n\t1 2 hstem\n\treturn\n\t}") << lenIV;
        EXPECT_EQ(listing(font.charString(0)), "{\n\t0 1 hsbw\n\tendchar\n\t}") << lenIV;
    }
}

TEST(FontLoader, TakesAnyLineEndAfterEexec) {
    std::string program = kSmallFont.assemble();
    EXPECT_EQ(loadFont(program.replace(program.find("eexec\n"), 6, "eexec \r\n")).glyphCount(), 6);
}

// A font without an eexec section, in which nothing is encrypted.
std::string plainFont(const std::string& entries, const std::string& glyphs = "1 dict begin /A 2 RD ab ND end") {
    // Subroutine 1 has three bytes, a blank, a line feed and an opening parenthesis, which follow
    // the one blank that ends RD. The loader must take them by length, as reading them as tokens
    // would skip the white space and start a string.
    return "9 dict begin " + entries + " /Private 9 dict begin /Subrs 3 array dup 1 3 RD  \n( NP ND /CharStrings " +
           glyphs;
}

TEST(FontLoader, KeepsAPlainFontAsItIsAndMakesUpMissingIDs) {
    FontLoader loader;
    // The loads share one loader because the numbers it makes up depend on the fonts it has loaded
    // before.
    const auto load = [&](const char* entries) { return loader.loadFontProgram(asBytes(plainFont(entries))).value(); };
    const LoadedFont font = load("/AccentEncoding StandardEncoding def /version (Beta) def");
    EXPECT_EQ(asText(font.charString(0)), "ab");
    EXPECT_EQ(asText(font.subr(1)), " \n(");
    // Indexes outside the array and an element that was never filled all give an empty program.
    for (int missing : {-1, 0, 3}) EXPECT_TRUE(font.subr(missing).empty());

    EXPECT_EQ(font.uniqueID(), 0xF80000U);
    EXPECT_EQ(load("/UniqueID 77 def").uniqueID(), 77U);
    // A font that brings its own number uses up none of the made-up ones, so the next is 0xF80001
    // and not 0xF80002.
    EXPECT_EQ(load("").uniqueID(), 0xF80001U);
}

TEST(FontLoader, RefusesWhatItCannotDraw) {
    // In turn: no bytes, an accent encoding that is not the standard one, an encoding written past
    // its array, three weights for one axis, an axis name of 21 bytes, two glyphs in a dictionary
    // made for one, no glyphs, and a program without a private dictionary or charstrings.
    const std::string programs[] = {
        "",
        plainFont("/AccentEncoding [/A] def"),
        plainFont("/Encoding 1 array dup 1 /A put dup 2 /A put def"),
        plainFont("/BlendAxisTypes [/Weight] def /WeightVector [1 0 0] def"),
        plainFont("/BlendAxisTypes [/ANameOfTwentyOneBytes] def"),
        plainFont("", "1 dict begin /A 1 RD a ND /B 1 RD b ND end"),
        plainFont("", "0 dict begin end"),
        "%!PS-Adobe-2.0 ZarvoDerivedFont\n9 dict begin /FontName /D def end",
    };
    for (const std::string& program : programs) EXPECT_FALSE(FontLoader().loadFontProgram(asBytes(program))) << program;
}

TEST(FontLoader, FailsCleanlyWhenTheFontOrTheMemoryEnds) {
    const std::string program = kSmallFont.assemble();
    // Grows to the shortest beginning of the program that loads. All shorter ones must be refused
    // without a crash, and the first accepted one must already hold all six glyphs, so no partial
    // font gets through.
    size_t length = 0;
    while (!FontLoader().loadFontProgram(asBytes(program.substr(0, length)))) ++length;
    EXPECT_EQ(loadFont(program.substr(0, length)).glyphCount(), 6);

    // Lets one more allocation succeed in each round until the load completes, so each allocation
    // on the way is the failing one once. The load must answer such a failure as an error; an
    // exception would end the test.
    for (uint64_t successes = 0;; ++successes) {
        const test::FailingAllocations failing(successes);
        if (FontLoader().loadFontProgram(asBytes(program))) break;
    }
}

TEST(GlyphNames, GrowAndFindTheFirstOfEqualNames) {
    T1NameHash names;
    // The second argument is the answer for a name that is not there.
    EXPECT_EQ(names.find("g0", 9), 9);
    // The names repeat after 2000, so g0 is added at 0 and again at 2000. Searches must keep
    // answering the lower index, also after the table has grown.
    for (int i = 0; i < 3000; ++i) names.add("g" + std::to_string(i % 2000));
    for (int i = 0; i < 2000; ++i) ASSERT_EQ(names.find("g" + std::to_string(i)), i);
    EXPECT_STREQ(names.nameOf(2999), "g999");
    EXPECT_EQ(names.nameOf(3000), nullptr);
}

}  // namespace
}  // namespace vern::fontengine
