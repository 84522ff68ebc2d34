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
    std::vector<std::string> pieces = {" ",     " ",  " ",    "\n", "\r",        "-", "+",     ".",
                                       "0",     "7",  "327",  "68", "123456789", "/", "(a b)", "(\\051\r)",
                                       "(()x)", "()", "<4a>", "<<", "%c\n",      "x", "\f",    {'\0'}};
    for (const PDContentOp& op : kOperators) pieces.emplace_back(op.name);
    std::mt19937 random(1);
    std::string text;
    for (int count = 0; count < 60000; ++count) text += pieces[random() % (count % 4 ? 13 : pieces.size())];

    Trickle whole(text, text.size()), single(text, 1);
    Scanner fast, slow;
    Vector<uint8_t> fastStrings, slowStrings;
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
        for (int pass = 0; pass < 2; ++pass)
            EXPECT_EQ(raisedBy([&] { Sheet().draw(page); }), code) << content.substr(0, 40);
    }
}

TEST_F(ParserTest, OtherProblemsAreLoggedAndDrawingGoesOn) {
    const std::tuple<std::string, ContentError, std::string> cases[] = {
        {"1 w\n2 w EX 3 w\n4 w", UnmatchedEX, "2 w EX 3 w"},
        {"\r1 1 1 1 1 k", TooManyColorOperands, "1 1 1 1 1 k"},
        {"1 2 frob", UnrecognizedOperator, "frob"},
        {"/Gone Do", XObjectNotFound, "Gone"},
        {"/Gone cs", ColorSpaceNotFound, "Gone"},
        {"/Loop cs", UnknownColorSpace, ""},
        {"1.5 g", ColorOutOfRange, ""},
        {"/Palette cs 1 sc", WrongComponentCount, ""},
        {"/Shading scn", UnknownPatternType, "2"},
    };
    for (const auto& [content, code, text] : cases) {
        const PDPage page = pageOf(pageFile(content + "\n0 0 1 rg 0 0 9 9 re f",
                                            "/ColorSpace << /Loop 5 0 R /Palette [/Indexed /DeviceRGB 0 (abc)] >> "
                                            "/Pattern << /Shading << /PatternType 2 >> >>",
                                            {"[/Indexed 5 0 R 0 (a)]"}));
        const Sheet sheet;
        sheet.draw(page);
        EXPECT_EQ(firstLogged(page), std::pair(codeOf(code), text)) << content;
        EXPECT_EQ(sheet.at(4, 4), Sheet::kBlue) << content;
    }
}

TEST_F(ParserTest, AnArrayOfStreamsIsOneContent) {
    const auto pageWith = [&](const std::string& contents) {
        PdfBuilder pdf = PdfBuilder::onePage("0 0 m 1 1");
        pdf.addStream("", "l S");
        pdf.addStream("/Filter /ASCIIHexDecode", "not hex");
        pdf.set(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents " + contents + " >>");
        return pageOf(pdf.finish());
    };
    EXPECT_EQ(listing(pageWith("[4 0 R 5 0 R]")), "m l 16;");
    EXPECT_EQ(listing(pageWith("[]")), "");
    EXPECT_RAISES(BadContents, listing(pageWith("7")));
    EXPECT_RAISES(BadContents, listing(pageWith("6 0 R")));
}

}  // namespace
}  // namespace vern::test
