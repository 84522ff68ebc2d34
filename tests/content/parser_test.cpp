/*
 * Feeds short page contents through the scanner, the parser and the drawing, and checks what comes
 * out of each. Tokens are compared between two scanners, operators through the element list that
 * listing() spells out, and faults by the code raised or by what the document has logged. A fault
 * that is only logged must let the drawing go on, so those tests draw the page and then read the
 * log.
 */
#include <random>

#include "content/page_content.h"
#include "content/parser/scanner.h"
#include "objects/errors.h"
#include "tests/content/drawn_page.h"

namespace vern::test {
namespace {

using namespace content;
using enum ContentError;

std::string repeated(const std::string& text, int count) {
    std::string all;
    while (count-- > 0) all += text;
    return all;
}

class ParserTest : public PageTest {
protected:
    // Each element as its numbers and its name; a path as its verbs and paint flags.
    static std::string listing(PDPage page) {
        const HeldContent content = holdContent(page);
        PDContentGetNumXObjects(content.get());
        std::string text;
        content->driver.list().forEach([&](Element element) {
            // The division drops fractions, so 0.5 would show as 0, and a clamped 99999 shows as
            // 32767.
            for (const Fixed number : element.numbers()) text += std::to_string(number / kFixedOne) + ' ';
            if (element.op() == Op::Path) {
                for (const Op verb : element.verbs()) text.append(nameOf(verb)) += ' ';
                text += std::to_string(element.path().paint);
            }
            text.append(nameOf(element.op())) += ';';
        });
        return text;
    }
};

// Hands out its bytes one at a time, which leaves every token to the lexer.
class Trickle : public KSStmRec {
public:
    // With a step as long as the text, the first fill hands over everything, which gives the
    // scanner's short cuts room to work.
    explicit Trickle(std::string_view text, size_t step) : rest_(asBytes(text)), step_(step) {}

private:
    Bytes fill() override {
        const Bytes piece = rest_.first(std::min(step_, rest_.size()));
        rest_ = rest_.subspan(piece.size());
        return piece;
    }

    Bytes rest_;
    size_t step_;
};

TEST_F(ParserTest, TheScannersShortCutsAgreeWithTheLexer) {
    // The first 13 pieces are blanks, signs, a point and digits, and the draw below relies on it:
    // put new pieces after them, or change the 13.
    std::vector<std::string> pieces = {" ",     " ",  " ",    "\n", "\r",        "-", "+",     ".",
                                       "0",     "7",  "327",  "68", "123456789", "/", "(a b)", "(\\051\r)",
                                       "(()x)", "()", "<4a>", "<<", "%c\n",      "x", "\f",    {'\0'}};
    pieces.insert(pieces.end(), {"#", "#4", "#6A"});  // which make names with escapes, whole and broken
    for (const PDContentOp& op : kOperators) pieces.emplace_back(op.name);
    std::mt19937 random(1);
    std::string text;
    // Three picks in four come from the first 13, so numbers such as -327.68 and broken ones such
    // as 7-+. form by chance. The fourth may be any piece, operator names included.
    for (int count = 0; count < 60000; ++count) text += pieces[random() % (count % 4 ? 13 : pieces.size())];

    Trickle whole(text, text.size()), single(text, 1);
    Scanner fast, slow;
    Vector<uint8_t> fastStrings, slowStrings;
    // The End token is compared as well before the loop stops, so neither scanner may finish
    // early.
    for (Token expected{}; expected.kind != Token::Kind::End;) {
        expected = slow.next(single, slowStrings);
        const Token token = fast.next(whole, fastStrings);
        ASSERT_EQ(std::tuple(token.kind, token.value, token.length),
                  std::tuple(expected.kind, expected.value, expected.length))
            << "before " << asText(whole.buffered()).substr(0, 20);
    }
    EXPECT_EQ(fastStrings, slowStrings);
    for (const PDContentOp& op : kOperators) EXPECT_EQ(nameOf(findOperator(op.name)), op.name);
}

TEST_F(ParserTest, OperatorsTakeTheirOperands) {
    // Operands that an operator does not take stay for the next: after 1 2 3 q, w takes the 3. A
    // path is listed where it is painted, so the w between re and n comes out first. An abandoned
    // path is still listed, with paint flags 0.
    const std::pair<const char*, const char*> cases[] = {
        {"1 0 0 RG 1 2 3 q w Q", "1 0 0 RG;q;3 w;Q;"},
        {"0 0 m 10 10 l S f", "m l 16;"},
        {"0 0 9 9 re W 1 w n 0 0 m h W* b*", "1 w;re 129;m h 90;"},
        {"[3 1] 2 d 99999 -99999 d0", "3 1 2 d;32767 -32768 d0;"},
        {"BX 1 2 what EX 0 0 m 1 1 l BX what EX 4 i", "m l 0;4 i;"},
        {"/Missing cs 1 g", "1 g;"},
        {"1 /Missing scn", "1 scn;"},
    };
    for (const auto& [content, expected] : cases) EXPECT_EQ(listing(openPage(content)), expected) << content;
}

TEST_F(ParserTest, SyntaxErrorsThatEndThePage) {
    // Two limits are tried from both sides: a string of 32767 bytes is refused and one of 32766
    // passes, 6200 segments are refused and 6000 pass. The last row, with code 0, is the one that
    // must raise nothing.
    const std::pair<std::string, KSErrorCode> cases[] = {
        {"1 2 cm", codeOf(TooFewOperands)},
        {"60000 Do", codeOf(WrongOperandType)},
        {"5 12 Tf", codeOf(WrongOperandType)},
        {"0 0 1 1 re W 0 g n", codeOf(WrongOperandType)},
        {"]", codeOf(WrongOperandType)},
        {"-1 Tr", codeOf(IntegerOutOfRange)},
        {"3 j", codeOf(IntegerOutOfRange)},
        {"[0 0] 0 d", codeOf(BadDashArray)},
        {"[1 1 1 1 1 1 1 1 1 1 1 1] 0 d", codeOf(ArrayTooLong)},
        {"0.5 M", codeOf(NumberOutOfRange)},
        {"cs", codeOf(NoColorSpaceOperand)},
        {"0 0 m /X Do S", codeOf(BadPath)},
        {"BT [/a (b)] TJ ET", codeOf(WrongOperandType)},
        {"[1 [2]] 0 d", codeOf(WrongOperandType)},
        {"<< /A [ >> ]", codeOf(WrongOperandType)},
        {"Q", codeOf(UnbalancedState)},
        {"(open", codeOf(SyntaxError::UnterminatedString)},
        {"(" + repeated("x", 32767) + ") PS", codeOf(GeneralError::LimitExceeded)},
        {repeated("1 ", 9000), codeOf(GeneralError::LimitExceeded)},
        {repeated("q ", 1000), codeOf(GeneralError::LimitExceeded)},
        {"0 0 m " + repeated("1 1 l ", 6200), codeOf(GeneralError::LimitExceeded)},
        {"0 0 m " + repeated("1 1 l ", 6000) + "S (" + repeated("x", 32766) + ") PS", 0},
    };
    for (const auto& [content, code] : cases) {
        const PDPage page = openPage(content);
        // The second draw meets a page that has already failed, and must raise the same code again
        // and not quietly draw a shortened page.
        for (int pass = 0; pass < 2; ++pass)
            EXPECT_EQ(raisedBy([&] { Sheet().draw(page); }), code) << content.substr(0, 40);
    }
}

TEST_F(ParserTest, OtherProblemsAreLoggedAndDrawingGoesOn) {
    // The text tells where to look: for an unmatched EX it is the whole line around it, and for a
    // font missing from a form it names the form too.
    const std::tuple<std::string, ContentError, std::string> cases[] = {
        {"1 w\n2 w EX 3 w\n4 w", UnmatchedEX, "2 w EX 3 w"},
        {"\r1 1 1 1 1 k", TooManyColorOperands, "k has 5 and takes 4"},
        {"1 2 frob", UnrecognizedOperator, "frob"},
        {"[ /a [1] << /b false >> ] pop", UnrecognizedOperator, "pop"},
        {"/Gone Do", XObjectNotFound, "Gone"},
        {"/Gone cs", ColorSpaceNotFound, "Gone"},
        {"/Loop cs", UnknownColorSpace, ""},
        {"1.5 g", ColorOutOfRange, ""},
        {"/Palette cs 1 sc", IndexedColorBlack, ""},
        {"/Palette cs 1 0 sc", WrongComponentCount, ""},
        {"/Spot cs 1 scn", SeparationTintAsDarkness, ""},
        {"/Spot cs 1 0 0 scn", WrongComponentCount, ""},
        {"/GreySpot cs 1 scn", SeparationTintAsDarkness, ""},
        {"/GreyPalette cs 2 sc", IndexedColorBlack, ""},
        {"/Odd scn", UnknownPatternType, "3"},
        {"BT /Gone 9 Tf (a) Tj ET", FontNotInResources, "Gone"},
        {"/Fm Do", FontNotInResources, "Gone, asked for by the form Fm"},
    };
    for (const auto& [content, code, text] : cases) {
        // Object 5 is an indexed space whose base is itself, which is what makes /Loop unusable,
        // and object 6 is the form Fm. The rg added at the end sets the colour afresh, so a bad
        // colour before it cannot spoil the blue that is looked for.
        const PDPage page = pageOf(pageFile(content + "\n0 0 1 rg 0 0 9 9 re f",
                                            "/ColorSpace << /Loop 5 0 R /Palette [/Indexed /DeviceRGB 0 (abc)] "
                                            "/Spot [/Separation /Ink /DeviceCMYK 0] /GreySpot [/Separation /Ink "
                                            "/DeviceGray 0] /GreyPalette [/Indexed /DeviceGray 2 <00FF80>] >> "
                                            "/Pattern << /Odd << /PatternType 3 >> >> /XObject << /Fm 6 0 R >>",
                                            {"[/Indexed 5 0 R 0 (a)]", form("BT /Gone 9 Tf (a) Tj ET")}));
        const Sheet sheet;
        sheet.draw(page);
        EXPECT_EQ(firstLogged(page), std::pair(codeOf(code), text)) << content;
        EXPECT_EQ(sheet.at(4, 4), Sheet::kBlue) << content;
    }
}

// A colour given more operands than any colour has is told once, by its operator, what it has and what it takes;
// one given too few or too many for its space alone is told as a colour of the wrong size, as before.
TEST_F(ParserTest, AColourWithTooManyOperandsIsToldOnceByItsOperator) {
    // The count of operands stops at 255, so 300 of them are told as at least that many. Five
    // operands after the unusable /Loop add nothing to the log: the unknown space remains the only
    // entry.
    const std::tuple<std::string, ContentError, std::string> cases[] = {
        {"0 0 0 0 0 rg", TooManyColorOperands, "rg has 5 and takes 3"},
        {"/Spot cs 0 0 0 0 0 0 scn", TooManyColorOperands, "scn has 6 and takes 1"},
        {"/Pattern cs 0 0 0 0 0 scn", TooManyColorOperands, "scn has 5 and takes 0"},
        {repeated("0 ", 300) + "G", TooManyColorOperands, "G has at least 255 and takes 1"},
        {"0 0 rg", WrongComponentCount, ""},
        {"/CalRGB cs 0 0 0 0 sc", WrongComponentCount, ""},
        {"/Loop cs 0 0 0 0 0 sc", UnknownColorSpace, ""},
    };
    for (const auto& [content, code, text] : cases) {
        const PDPage page = pageOf(pageFile(content + " 0 0 9 9 re f",
                                            "/ColorSpace << /Loop 5 0 R /Spot [/Separation /Ink /DeviceCMYK 0] "
                                            "/CalRGB [/CalRGB << /WhitePoint [1 1 1] >>] >>",
                                            {"[/Indexed 5 0 R 0 (a)]"}));
        Sheet().draw(page);
        EXPECT_EQ(firstLogged(page), std::pair(codeOf(code), text)) << content.substr(0, 40);
        EXPECT_EQ(PDDocGetNumErrors(PDPageGetDoc(page)), 1) << content.substr(0, 40);
    }
}

// Shadings are named by the resources, for a host that asks, and marked content changes nothing drawn. An unknown
// operator after them is still told, and it alone: the count of unknowns that follows the first leaves them out too.
TEST_F(ParserTest, ShadingsAndMarkedContentAreLeftOutWithoutAWord) {
    // Each row ends in frob, the one thing to be logged, which also proves that parsing got that
    // far. In the third row marked content begins inside a text object and ends outside it, and in
    // the last a stray >> is passed over in silence.
    const char* const cases[] = {
        "/Sh sh /Pattern cs /Shading scn 0 0 9 9 re f frob",
        "/Artifact BMC /P <</MCID 0 /Alt (x) /Nested << /A [1 2] >> >> BDC 0 0 9 9 re f EMC /Tag MP /Tag <<>> DP frob",
        "BT /Span <</ActualText (a)>> BDC ET EMC frob",
        "/Artifact << /Attached [/Top] /Type /Pagination /E true /N null >> BDC EMC frob",
        "/Artifact <</Attached [/Top]>> DP >> frob",
    };
    for (const char* content : cases) {
        const PDPage page = pageOf(pageFile(content,
                                            "/Shading << /Sh << /ShadingType 2 >> >> "
                                            "/Pattern << /Shading << /PatternType 2 >> >>"));
        Sheet().draw(page);
        EXPECT_EQ(firstLogged(page), std::pair(codeOf(UnrecognizedOperator), std::string("frob"))) << content;
        EXPECT_EQ(PDDocGetNumErrors(PDPageGetDoc(page)), 1) << content;
    }
}

// A clamped number may leave the whole page blank, so no earlier warning hides it; and it is told once for each page
// that has one.
TEST_F(ParserTest, AClampedNumberIsLoggedOnceForEachPage) {
    const auto logged = [](PDDoc doc) {
        std::vector<KSErrorCode> codes;
        for (int32_t index = 0; index < PDDocGetNumErrors(doc); ++index) {
            KSErrorCode code = 0;
            char text[64];
            PDDocGetNthError(doc, index, &code, text, sizeof text);
            codes.push_back(code);
        }
        return codes;
    };
    // The whole numbers 32767 and -32768 still fit, and one step further is clamped. A number with
    // a fraction meets its limit earlier: 32667.99 passes and 32668.5 is told. Numbers in arrays
    // and matrices count as well.
    const std::pair<const char*, bool> cases[] = {
        {"32767 w -32768 0 m 32667.99 0 l S", false},
        {"32768 w", true},
        {"-32769 0 m", true},
        {"99999999999 w", true},
        {"32668.5 w", true},
        {"0 -40000.25 m", true},
        {"[40000 1] 0 d", true},
        {"1 0 0 1 0 40000 cm", true},
    };
    for (const auto& [content, clamps] : cases) {
        const PDPage page = pageOf(pageFile(std::string("frob ") + content));
        Sheet().draw(page);
        const KSErrorCode expected[] = {codeOf(UnrecognizedOperator), codeOf(NumberClamped)};
        // Adding clamps moves the end of the range by 0 or 1, so the second code is expected only
        // where a number is clamped.
        EXPECT_EQ(logged(PDPageGetDoc(page)), std::vector(expected, expected + 1 + clamps)) << content;
    }

    PdfBuilder pdf = PdfBuilder::onePage("0.001 0 0 0.001 0 0 cm 0 0 m 90000 90000 l S");
    // The page added below becomes object 5, as Kids expects. Both pages draw stream 4, and the
    // second must still log its own entry although the first has already used the same bytes.
    pdf.set(2, "<< /Type /Pages /Kids [3 0 R 5 0 R] /Count 2 /MediaBox [0 0 100 100] >>");
    pdf.add("<< /Type /Page /Parent 2 0 R /Contents 4 0 R >>");
    const PDDoc doc = open(pdf.finish());
    for (const int32_t number : {0, 1}) {
        const PDPage page = PDDocAcquirePage(doc, number);
        Sheet().draw(page);
        EXPECT_EQ(logged(doc), std::vector<KSErrorCode>{codeOf(NumberClamped)}) << number;
        // Without this the second round would find the first page's entry as well.
        PDDocClearErrors(doc);
        PDPageRelease(page);
    }
}

TEST_F(ParserTest, AnArrayOfStreamsIsOneContent) {
    // Object 4 is the stream from onePage, 5 completes its path, and 6 claims to be hexadecimal
    // but is not. Object 3 is written again to take the contents under test.
    const auto pageWith = [&](const std::string& contents) {
        PdfBuilder pdf = PdfBuilder::onePage("0 0 m 1 1");
        pdf.addStream("", "l S");
        pdf.addStream("/Filter /ASCIIHexDecode", "not hex");
        pdf.set(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents " + contents + " >>");
        return pageOf(pdf.finish());
    };
    // The operands 1 1 end one stream and their l begins the next, so operands must survive the
    // join.
    EXPECT_EQ(listing(pageWith("[4 0 R 5 0 R]")), "m l 16;");
    EXPECT_EQ(listing(pageWith("[]")), "");
    // A bare number is an error, unlike the empty array above, which is a blank page.
    EXPECT_RAISES(BadContents, listing(pageWith("7")));
    EXPECT_RAISES(BadContents, listing(pageWith("6 0 R")));
}

}  // namespace
}  // namespace vern::test
