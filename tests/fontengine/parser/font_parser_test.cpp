/*
 * Feeds small font programs, written as strings, to the parser and checks the three things it
 * yields: the result code, the description it fills in, and the calls its client receives. The
 * helpers supply the frame of a program, its header line and its encryption, so a test spells out
 * only the entries it is about. The client writes each call into one string, which pins down the
 * order and arguments of the calls as well as their number. Some tests parse twice with one
 * description, so values left over from the first program would show.
 */
#include "fontengine/parser/font_parser.h"

#include <gtest/gtest.h>

#include "fontengine/parser/tokenizer.h"
#include "tests/common/recording_client.h"

namespace vern::fontengine {
namespace {

std::string repeated(const std::string& text, int times) {
    std::string result;
    while (times-- > 0) result += text;
    return result;
}

enum class Form { Binary, Hexadecimal };

// The hexadecimal form has lines of 64 digits, and ends in a line end.
std::string eexec(const std::string& plain, Form form = Form::Binary) {
    // Encrypts as the Type 1 format lays down. The four letters of "seed" take the place of the
    // random bytes that a reader drops after decryption. The first, 's' or 0x73, becomes 0x73 ^
    // 0xD9 = 0xAA, which is no hexadecimal digit, so the binary form can be told from the other.
    std::string cipher = "currentfile eexec\n";
    uint16_t key = 55665;
    size_t digits = 0;
    for (uint8_t byte : "seed" + plain) {
        byte ^= key >> 8;
        // The key goes on from the encrypted byte, so the byte has to be changed first. The
        // unsigned factor keeps the product, which can exceed the range of int, well defined; the
        // cast then cuts it to 16 bits.
        key = uint16_t((byte + key) * 52845U + 22719);
        if (form == Form::Binary) {
            cipher += char(byte);
            continue;
        }
        for (const int nibble : {byte >> 4, byte & 0xF}) cipher += "0123456789ABCDEF"[nibble];
        // A line holds 32 bytes. A length that fills the last line exactly ends in two line ends,
        // one from here and one from the return.
        if ((digits += 2) % 64 == 0) cipher += '\n';
    }
    return form == Form::Binary ? cipher : cipher + '\n';
}

// The word after the version tells the parser what kind of resource it is reading.
std::string header(const std::string& word) { return "%!PS-Adobe-3.0 " + word + "\n"; }

// The least that parses as a whole font. Its empty CharStrings still reaches the client as
// beginCharStrings(0), while the empty Subrs leaves no call.
std::string font(const std::string& entries, const std::string& privateEntries = "") {
    return "9 dict begin " + entries + " /Private 9 dict begin " + privateEntries +
           " /Subrs 0 array /CharStrings 0 dict begin end";
}

// Holds one client and one description for all the parses of a test, which lets a test compare a
// second parse with the first.
class FontParser : public testing::Test {
protected:
    ParseResult parse(const std::string& program) { return T1ParseFont(asBytes(program), desc, client); }
    ParseResult parseCMap(const std::string& program) { return T1ParseRearrangedFont(asBytes(program), client); }

    test::RecordingClient client;
    T1FontDesc desc;
};

constexpr Fixed units(int value) { return value * kFixedOne; }

TEST_F(FontParser, CutsTokens) {
    const std::string program =
        "(a(b)\\061\\\r\n\\n\\)\\7777)/name[-.5 1.5e-3 8#17 +1 -| 12x}<0A f>% (comment\n%%RFX %%Other\r/ last";
    // In the string \061 is 1, the backslash before the line end removes it, and \777 is cut to
    // 0xFF, leaving the last 7 as text. That 7 stands in a literal of its own because \xFF7 would
    // be a single escape. A number may not begin with a plus, 12x falls into two tokens, brackets
    // and braces are not paired, and a hexadecimal string keeps its digits undecoded with the
    // closing sign. Of the comments only RFX yields a token.
    const Token tokens[] = {
        {TokenKind::StringText, false,
         "a(b)1\n)\xFF"
         "7"},
        {TokenKind::LiteralName, false, "name"},
        {TokenKind::Open, false, ""},
        {TokenKind::Number, true, "-.5"},
        {TokenKind::Number, true, "1.5e-3"},
        {TokenKind::Number, false, "8#17"},
        {TokenKind::ExecutableName, false, "+1"},
        {TokenKind::ExecutableName, false, "-|"},
        {TokenKind::Number, false, "12"},
        {TokenKind::ExecutableName, false, "x"},
        {TokenKind::Close, false, ""},
        {TokenKind::HexString, false, "0A f>"},
        {TokenKind::RFXComment, false, "RFX"},
        {TokenKind::LiteralName, false, ""},
        {TokenKind::ExecutableName, false, "last"},
        {TokenKind::End, false, ""},
    };
    // The tokenizer works on the bytes of program, so the string is a variable that outlives it.
    Tokenizer tokenizer(asBytes(program), client);
    for (const Token& wanted : tokens) {
        const Token token = tokenizer.next();
        EXPECT_EQ(std::tie(token.kind, token.isReal, token.text), std::tie(wanted.kind, wanted.isReal, wanted.text));
    }
}

TEST_F(FontParser, OrdersZonesAndCompletesStems) {
    ASSERT_EQ(parse(font("",
                         "/OtherBlues [-210 -200] def /BlueValues [-20 0 700 710] def /FamilyBlues [] def "
                         "/BlueScale 0.06 def /StdHW [50] def /StdVW [80 90] def /RndStemUp false def")),
              ParseResult::Ok);
    const T1PrivateRec& master = desc.masters.at(0);
    EXPECT_EQ(desc.masterCount, 1);
    EXPECT_EQ(desc.blues.count, 3);
    // The zones of BlueValues come first and those of OtherBlues after them, although the program
    // has them the other way round. Bits 0 and 2 mark the bottom zones, -20 to 0 and -210 to -200.
    EXPECT_EQ(desc.blues.bottomMask, 0b101U);
    EXPECT_EQ(master.blues[1].top, units(710));
    EXPECT_EQ(master.blues[2].bottom, units(-210));
    EXPECT_EQ(desc.familyBlues.bottomMask, 0U);
    // The tallest zone is 20 units, and BlueScale times that height has to stay below 1. So 0.06
    // is reduced to the last step below 1/20.
    EXPECT_EQ(master.blueScale, kFixedOne / 20 - 1);
    // Without StemSnapH the standard width becomes the only snap width. StdVW has two values here,
    // and both are kept.
    EXPECT_EQ(std::pair(int{desc.stemSnapHCount}, master.stemSnapH[0]), std::pair(1, units(50)));
    EXPECT_EQ(std::pair(int{desc.stemSnapVCount}, master.stemSnapV[1]), std::pair(2, units(90)));
    EXPECT_EQ(desc.languageGroup, 1);
}

TEST_F(FontParser, TakesAMissingStemFromErodeUnlessAnEarlyPrimogenitalFontGivesIt) {
    const std::string erode =
        "/StdHW [40] def /Erode {8.5 dup 3 -1 roll 0.1 mul exch 0.5 sub mul cvi sub dup mul 88 0 le {1} if} def";
    ASSERT_EQ(parse(font("/version (002.000) def", erode)), ParseResult::Ok);
    EXPECT_EQ(desc.masters[0].stdHW, units(40));
    // The program has no StdVW; the 88 comes out of the body of Erode, which is matched and not
    // run.
    EXPECT_EQ(desc.masters[0].stemSnapV[0], units(88));

    ASSERT_EQ(parse(header("ZarvoPrimogenitalFont") + font("/version (002.000) def", erode)), ParseResult::Ok);
    // Only the header differs from the first parse. Now even the StdHW that the program states is
    // left out, and nothing remains of the 40 and 88 from before.
    EXPECT_EQ(desc.masters[0].stdHW + desc.masters[0].stdVW + desc.stemSnapHCount, 0);
}

TEST_F(FontParser, TakesTheFirstProgramsOfAHybridFont) {
    // Both Subrs and CharStrings come twice, and the second set must be passed over by its byte
    // counts. Its program is a single parenthesis, which would open a string and swallow the rest
    // if it were read as text.
    ASSERT_EQ(parse("1 dict begin /Private 1 dict begin "
                    "/Subrs hires {1 2} if 1 array dup 0 1 -| a | |- 1 array dup 0 1 -| ( | |- "
                    "/CharStrings hires 1 dict begin /A 1 -| c |- end 1 dict begin /A 1 -| ( |- end"),
              ParseResult::Ok);
    EXPECT_EQ(client.calls(), "beginSubrs(1) subr(0 a) beginCharStrings(1) charString(A c) ");
}

TEST_F(FontParser, TakesOnlyTheProgramsOfTheFontThatASyntheticOneBuildsOn) {
    const std::string program =
        "1 dict begin /Private 1 dict begin /StdVW [80] def FontDirectory /Base known {1} if "
        "1 dict begin /FontName /Base def end /Private 1 dict begin /StdVW [99] def "
        "/Subrs 1 array dup 0 1 RD a noaccess put /CharStrings 1 dict begin /A 1 RD b ND end";
    ASSERT_EQ(parse(program), ParseResult::Ok);
    // The outer font's own Private gives 80; the 99 belongs to the inner font, which contributes
    // its programs only.
    EXPECT_EQ(desc.masters[0].stdVW, units(80));
    const std::string calls = client.calls();
    EXPECT_EQ(calls, "beginSubrs(1) subr(0 a) beginCharStrings(1) charString(A b) ");

    // A client that already knows the programs must get the same calls.
    client.knowsPrograms = true;
    ASSERT_EQ(parse(program), ParseResult::Ok);
    EXPECT_EQ(client.calls(), calls);
}

const std::string kTwoMasters = "/WeightVector [0.25 0.75] def ";

TEST_F(FontParser, ReadsEachMastersValues) {
    // Inside Blend each inner group is one value for all the masters, not one master's set: {3 4}
    // is the bottom of the box, 3 for master 0 and 4 for master 1. Plain values come first, and
    // the blended ones then replace them for each master.
    ASSERT_EQ(parse(font("/BlendDesignPositions [[0][1]] def /BlendDesignMap [[[200 0][400 .3][900 1]]] def "
                         "/BlendAxisTypes [/Weight] def " +
                             kTwoMasters +
                             "/Blend 3 dict dup begin /FontBBox {{1 2}{3 4}{5 6}{7 8}} def /Private 9 dict def "
                             "/FontInfo 1 dict dup begin /ItalicAngle [0 -12] def end def end def /ItalicAngle -9 def",
                         "/BlueValues [-9 0 500 509] def /OtherBlues [-209 -200] def /BlueShift 5 def /StdHW [30] def "
                         "3 index /Blend get /Private get begin /BlueValues [[-8 -10][0 0][500 520][508 530]] def "
                         "/OtherBlues [[-208 -220][-200 -210]] def /StdVW [[50 160]] def /ForceBold [false true] def "
                         "/StemSnapH [[20 40][30 60]] def end")),
              ParseResult::Ok);
    EXPECT_EQ(client.calls(),
              "axisCount(1) masterCount(2) designPosition(0) designPosition(1) designMap(0 3) "
              "axisType(0 Weight) weightVector(0.25,0.75,) masterNumber(ItalicAngle 0 0) masterNumber(ItalicAngle 1 "
              "-12) number(ItalicAngle -9) beginCharStrings(0) ");
    ASSERT_EQ(desc.masterCount, 2);
    const T1PrivateRec& bold = desc.masters.at(1);
    EXPECT_EQ(bold.fontBBox.bottom, units(4));
    EXPECT_EQ(bold.blues[1].bottom, units(520));
    EXPECT_EQ(bold.blues[2].top, units(-210));
    // BlueShift and StdHW have no blended form here, so the second master takes the plain value.
    EXPECT_EQ(bold.blueShift, units(5));
    EXPECT_EQ(bold.stdHW, units(30));
    EXPECT_EQ(bold.stemSnapH[1], units(60));
    EXPECT_EQ(bold.stemSnapV[0], units(160));
    EXPECT_TRUE(bold.forceBold && !desc.masters[0].forceBold);

    ASSERT_EQ(parse(font(kTwoMasters + "/FontBBox [1 2 3 4] def", "/BlueValues [-9 0] def")), ParseResult::Ok);
    // Without a Blend the plain BlueValues still reach the second master, but the plain FontBBox
    // does not. Its top is 0, which also shows that the 8 of the parse before is gone.
    EXPECT_EQ(desc.masters.at(1).blues[0].bottom, units(-9));
    EXPECT_EQ(desc.masters[1].fontBBox.top, 0);
}

TEST_F(FontParser, EndsBadFontsWithTheirCodes) {
    // Opens the Blend of a font with two masters, whose plain entries have one zone and two snap
    // widths. The blended entries then have to agree with these counts.
    const auto blended = [](const std::string& entries) {
        return font(kTwoMasters, "/BlueValues [0 1] def /StemSnapH [1 2] def /Blend begin " + entries);
    };
    // Stops just before the array, so that each case supplies its own count, index, length and
    // ending.
    const std::string subrs = "begin /Private begin /Subrs ";
    // Syntax covers programs that break off, numbers outside their array, and lists or nesting
    // that go too far, such as 257 encoding entries or 100000 open brackets. BadCount is for lists
    // whose lengths disagree with each other or exceed what a font may have, such as 17 masters or
    // 15 axes.
    const std::pair<ParseResult, std::vector<std::string>> cases[] = {
        {ParseResult::Syntax,
         {"",
          "/a 1 def begin",
          "begin (open",
          "begin <12",
          "begin " + repeated("[", 100000),
          "begin /" + repeated("n", 20000),
          "begin /Encoding 256 array dup 1 /A put",
          "begin " + eexec("currentfile closefile ") + font(""),
          "begin " + repeated("currentfile ", 20000),
          subrs + "-1 array",
          subrs + "99999999999 array",
          subrs + "1 array dup 1 1 RD a NP ND",
          subrs + "1 array dup -1 1 RD a NP ND",
          subrs + "1 array dup 0 -1 RD a NP ND",
          subrs + "1 array dup 0 99 RD a NP ND",
          subrs + "1 array dup 0 1 RD a NP",
          "begin /CharStrings 1 dict begin /A 1 RD a ND",
          font("/Encoding 256 array dup 256 /A put def"),
          font("/Encoding 256 array dup -1 /A put def"),
          font("/Encoding [" + repeated("/A", 257) + "]"),
          font("/Encoding ISOLatin1Encoding def"),
          font("/PGFontType 0 def"),
          font("/BlendDesignMap [[[1 2 3]]]"),
          font("", "/BlueValues [1 2 3]"),
          font("", "/BlueValues [2 1]"),
          font("", "/BlueValues [" + repeated("1 ", 16) + "]"),
          font("", repeated("/OtherBlues [1 2 3 4 5 6 7 8 9 10] ", 3)),
          blended("/StemSnapV [" + repeated("[1 2]", 13) + "]"),
          header("ZarvoPrimogenitalFont_CSA") + font(""),
          header("Resource-Font") + font(""),
          header("Resource-CMap") + font(""),
          header("Resource-CIDFont") + "begin StartData",
          header("Resource-CIDFont") + "begin " + repeated("/FDArray 1 begin ", 10000)}},
        {ParseResult::BadFontType, {font("/FontType 3 def"), header("ZarvoCompositeFont") + font("/FontType 1")}},
        {ParseResult::BadCount,
         {font("/WeightVector []"), font(kTwoMasters + "/BlendDesignPositions [[0][1][1]]"),
          font("/BlendDesignPositions [" + repeated("[0]", 17) + "]"),
          font("/BlendAxisTypes [/a /b /c] /BlendDesignPositions [[0 0]]"),
          font("/BlendAxisTypes [" + repeated("/a", 15) + "]"), font("/BlendDesignMap [" + repeated("[]", 15) + "]"),
          font("/BlendDesignMap [[" + repeated("[0 0]", 65) + "]]"), blended("/BlueScale [1]"),
          blended("/BlueScale [1 2 3]"), blended("/BlueValues [[0 0][1 1][2 2][3 3]]"),
          blended("/OtherBlues [[0 0][1 1]]"), blended("/StemSnapH [[1 2]]")}},
    };
    for (const auto& [result, programs] : cases) {
        // Some of these programs are very long, so the message shows only their beginning.
        for (const std::string& program : programs) EXPECT_EQ(parse(program), result) << program.substr(0, 160);
    }
    // Axes count from 0, so number 14 is the fifteenth. It has to be refused before the client
    // hears of it, not after.
    EXPECT_EQ(client.calls().find("axisType(14 "), std::string::npos) << "a fifteenth axis reached the client";
}

TEST_F(FontParser, StopsAtWhatTheClientDoesNotTake) {
    // Overrides nothing, so the parser meets the default answers. The default for a text entry is
    // to refuse it, and the default at currentfile is to stop.
    struct : T1ParseProcs {
    } indifferent;
    EXPECT_EQ(T1ParseFont(asBytes(font("/FontName /A def")), desc, indifferent), ParseResult::Refused);
    EXPECT_EQ(T1ParseFont(asBytes("begin currentfile eexec"), desc, indifferent), ParseResult::StoppedAtCurrentFile);
}

TEST_F(FontParser, StopsAtTheNameOfAnOriginalFont) {
    ASSERT_EQ(parse("%!FontType1\n%%OriginalFont: Base\n" + font("/FontName /A def")), ParseResult::Ok);
    // The comment ends the parse with success: the FontName after it is never reported.
    EXPECT_EQ(client.calls(), "text(OriginalFont Base) ");
}

// What follows an eexec section is read from the program as it stands, whichever form the section had.
TEST_F(FontParser, ReadsACompositeFontAcrossItsEexecSections) {
    for (const Form form : {Form::Binary, Form::Hexadecimal}) {
        // The CheckSum comment shares its line with the next currentfile eexec. Skipping to the
        // line end would lose that section and its FDepVector, and reading the parentheses as text
        // would open strings that never close.
        const std::string program =
            header("ZarvoStdCompFont") + "9 dict begin /Encoding 2 array 0 1 1 {dup} for dup 1 7 put def " +
            eexec("/SubsVector (a\\000b) def currentfile closefile\n", form) + "%%CheckSum ((((((((((( " +
            eexec("/FDepVector 2 array dup 0 /A findfont put dup 1 (B) true 5 2 RD xy put def currentfile closefile\n",
                  form) +
            "/MDFV [[/M /N [1 2 3 4] [/P /Q] [1 0 0 .5 0 0] /StandardCDevProc]] def\n"
            "%%EndZarvoStdCompFont_BDY_1\n/WMode 1 def";
        // A client for each form, so that both are compared with the same complete record.
        test::RecordingClient recorded;
        ASSERT_EQ(T1ParseFont(asBytes(program), desc, recorded), ParseResult::Ok);
        // The text holds a zero byte, which would end a plain literal, so it is added as a string
        // of length one. A count of -1 opens the MDFV list before its length is known, and the
        // real count closes it. WMode is absent because the end comment before it stops the parse.
        EXPECT_EQ(recorded.calls(), "beginEncoding(Encoding 2) encodingNumber(1 7) text(SubsVector a" +
                                        std::string(1, 0) +
                                        "b) listCount(FDepVector 2) listEntry(0 A) descendantData(1 B 1 5 xy) "
                                        "listCount(MDFV -1) beginMDFVEntry(0 M N 1,2,3,4,) listEntry(0 P) "
                                        "listEntry(1 Q) endMDFVEntry(2 0.5 1) listCount(MDFV 1) ");
    }
}

TEST_F(FontParser, ReadsADerivedFont) {
    // CharOffsets holds two counted bytes that happen to be parentheses in the wrong order; they
    // must be taken as data. In the record they stand between the client's own parentheses, hence
    // charOffsets()().
    ASSERT_EQ(parse(header("ZarvoDerivedFont") +
                    "9 dict begin /Encoding /E findencoding def /CharStrings /C def "
                    "/CDevProc {pop {}} def /PGFArray [/G] def /CharOffsets 2 string dup RD )( def end"),
              ParseResult::Ok);
    EXPECT_EQ(client.calls(),
              "text(EncodingName E) text(CharStringsName C) integer(CDevProc -1) listCount(PGFArray -1) listEntry(0 G) "
              "listCount(PGFArray 1) charOffsets()() ");
}

TEST_F(FontParser, GivesEachDictionaryOfACIDFontItsOwnDescription) {
    // The second entry has an inner dictionary whose end must not be taken for the entry's own.
    // The font's box changes after the array, which shows when an entry takes its copy.
    const std::string program =
        header("Resource-CIDFont") +
        "20 dict begin /FontBBox [0 0 9 9] def /XUID [1 2 3] def /FDArray 2 array "
        "dup 0 4 dict begin /Private 2 dict dup begin /StdVW [70] def /SDBytes 4 def end def /PaintType 2 def end put "
        "dup 1 4 dict begin /FontName /Second def /X 1 dict begin end end put def /FontBBox [0 0 9 8] def\n"
        "%%BeginData: 9 Binary Bytes\n(Binary) 4 StartData ";
    // The parentheses stand for binary data. The position reported is the size of the text before
    // them, just after the one space that follows StartData, and nothing beyond it is cut into
    // tokens.
    ASSERT_EQ(parse(program + "(((("), ParseResult::Ok);
    EXPECT_EQ(client.calls(),
              "xuid(1 2 3) listCount(FDArray 2) integer(SDBytes 4) endFDArrayEntry(0) text(CIDComponentName Second) "
              "endFDArrayEntry(1) startData(" +
                  std::to_string(program.size()) + ") ");
    EXPECT_EQ(client.fdArray.at(0).masters[0].stdVW, units(70));
    EXPECT_EQ(client.fdArray.at(0).paintType, 2);
    // The second entry has no box of its own and keeps the one in force when the array began, with
    // top 9. The later change to 8 reaches the font alone.
    EXPECT_EQ(client.fdArray.at(1).masters[0].fontBBox.top, units(9));
    EXPECT_EQ(desc.masters[0].fontBBox.top, units(8));
    // What the first entry sets, a stem of 70 and a paint type of 2, must not leak into the
    // description of the font.
    EXPECT_EQ(desc.paintType + desc.masters[0].stdVW, 0);
}

TEST_F(FontParser, ReadsACMap) {
    ASSERT_EQ(parseCMap(header("Resource-CMap") +
                        "/Base usecmap 1 begincodespacerange <00> <FFFFFFFF> endcodespacerange "
                        "2 begincidrange <0100> <01ff> 5 32 33 6 endcidrange 1 beginnotdefchar <07> 1 endnotdefchar "
                        "2 beginbfchar <01> <0041> <02> /B endbfchar 1 beginbfrange 3 4 [/C <44>] endbfrange"),
              ParseResult::Ok);
    // A code is recorded with its length in bytes, since <01> and <0001> are different codes.
    // FFFFFFFF needs all 32 bits unsigned, and the decimal codes 32 and 33 count as one byte. An
    // array gives its elements one at a time with their index in the range.
    EXPECT_EQ(client.calls(),
              "text(UseCMap Base) codeSpace(0/1 4294967295/4) mapRange(Cid 256/2 511/2 5) mapRange(Cid 32/1 33/1 6) "
              "mapCode(Notdef 7/1 1) mapCode(BaseFont 1/1 65) mapCodeToName(2/1 B) "
              "mapRangeElement(3/1 4/1 0 C) mapRangeElement(3/1 4/1 1 44>) ");
    // The count promises far more entries than the program has, so the parse has to end where the
    // program does.
    EXPECT_EQ(parseCMap(header("Resource-CMap") + "2000000000 begincidchar <01> 1"), ParseResult::Syntax);
    EXPECT_EQ(parseCMap(font("")), ParseResult::Syntax);
}

TEST_F(FontParser, ReadsARearrangedFont) {
    const std::string body =
        "%ZRVStartRearrangedFont\n/R [/A /B] beginrearrangedfont "
        "1 beginusematrix [1 0 0 1 0 .5] endusematrix 1 usefont endrearrangedfont 2 usefont";
    ASSERT_EQ(parseCMap(header("Resource-Font") + "%ZRVResourceSubCategory: RearrangedFont\n" + body), ParseResult::Ok);
    // The number before endusematrix's operands and before usefont is the index of a component.
    // The 2 usefont after endrearrangedfont is not reported, as the parse is over by then.
    EXPECT_EQ(client.calls(),
              "text(RearrangedFont R) listEntry(0 A) listEntry(1 B) listCount(Components 2) useMatrix(1 "
              "1,0,0,1,0,0.5,) integer(UseFont 1) ");
    // The same body without the subcategory comment is refused: the header alone does not make it
    // a rearranged font.
    EXPECT_EQ(parseCMap(header("Resource-Font") + body), ParseResult::Syntax);
}

}  // namespace
}  // namespace vern::fontengine
