/*
 * Feeds PDF text to the parser and compares what describe prints, or the error code raised, with
 * tables of expected results. The remaining tests cover what a table cannot show: nesting far
 * deeper than recursion could bear, and the place where reading stops in a content stream. The
 * helper parse hands back the object read from a text, so a case needs no file of its own.
 */
#include "support/streams/stream.h"
#include "tests/common/objects_fixture.h"

namespace vern::objects {
namespace {

using std::string;
using test::describe;
using Parsing = test::ObjectsFixture;

string repeated(std::string_view text, int times) {
    string result;
    while (times-- > 0) result += text;
    return result;
}

TEST_F(Parsing, ReadsEveryKindOfObject) {
    // Operators act on the operands before them: in the sixth case F takes the array, 2 and 3 and
    // leaves one null between 1 and 4. Repeated keys are both kept. After "stream" the rest of the
    // line is skipped but a second line end is data, and 65532 characters is the longest string
    // accepted here, one fewer than the table of faults refuses.
    const std::pair<string, string> cases[] = {
        {"42 anything", "42"},
        {"null", "null"},
        {"(text)", "(text)"},
        {"[true false null -1.5 /N <41> [] <<>>]", "[true false null -98304f /N (A) [] <<>>]"},
        {"<< /A [1 2 (x)] /B << /C 1 0 R >> /A 3 >>", "<</A [1 2 (x)] /B <</C 1 R>> /A 3>>"},
        {"[1 [(dropped)] 2 3 F 4]", "[1 null 4]"},
        {"[-1 0 R 99999999 0 R]", "[null null]"},
        {"<< /Length 3 >> stream junk\r\nabcdef", "<</Length 3>>{abc}"},
        {"<< /Length 2 >>\nstream\n\nab", "<</Length 2>>{\na}"},
        {"(" + string(65532, 's') + ")", "(" + string(65532, 's') + ")"},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(describe(parse(text)), expected);
}

TEST_F(Parsing, NamesEachFault) {
    // Operands must lie in the same container as their operator, so [1 [0 R]] and [1 2 [3 F]] fail
    // although the outer array holds enough numbers.
    const std::pair<string, KSErrorCode> cases[] = {
        {"word", codeOf(SyntaxError::UnexpectedKeyword)},
        {"[1 word]", codeOf(SyntaxError::UnexpectedKeyword)},
        {"[1 atom]", codeOf(SyntaxError::UnexpectedKeyword)},
        {"[1 2", codeOf(ObjectError::MalformedObject)},
        {"[endstream]", codeOf(SyntaxError::UnexpectedEndstream)},
        {"[<< >> stream\n]", codeOf(SyntaxError::UnexpectedStream)},
        {"<< /A 1 /B >>", codeOf(SyntaxError::OddDictionary)},
        {"<< /A 1 ]", codeOf(SyntaxError::UnmatchedArrayEnd)},
        {"[ << /A 1 ID", codeOf(SyntaxError::UnclosedContainer)},
        {"[/A 0 R]", codeOf(ObjectError::ExpectedNumber)},
        {"[1 [0 R]]", codeOf(ObjectError::ExpectedNumber)},
        {"[R]", codeOf(ObjectError::ExpectedNumber)},
        {"[1 2 [3 F]]", codeOf(SyntaxError::MissingOperand)},
        {"[" + repeated("0 ", 65536) + "]", codeOf(ObjectError::ContainerFull)},
        {"(" + string(65533, 's') + ")", codeOf(SyntaxError::StringTooLong)},
    };
    for (const auto& entry : cases)
        EXPECT_RAISES(entry.second, OvoObjGetType(parse(entry.first))) << entry.first.substr(0, 20);
    EXPECT_RAISES(ObjectError::ExpectedName, OvoDictGet(parse("<< (key) 1 >>"), "A"_atom));
}

TEST_F(Parsing, NestingCostsNoStack) {
    constexpr int kDepth = 20000;
    const OvoObj outer = parse(repeated("[", kDepth) + repeated("]", kDepth));
    OvoObj inner = OvoObjCopyTree(outer, OvoObjGetDoc(outer), nullptr, nullptr);
    const OvoObj copy = inner;
    // Takes 19999 steps down from the outermost array to the innermost one.
    for (int level = 1; level < kDepth; ++level) inner = OvoArrayGet(inner, 0);

    // The change lies at the very bottom, so unloading from the top has to get through every level
    // to keep it.
    OvoArrayPut(inner, 0, directInteger(7));
    OvoObjUnload(copy);
    EXPECT_EQ(describe(inner), "[7]");
}

TEST_F(Parsing, InlineImageDictionaryEndsAtID) {
    OvoDoc doc = OvoNewDoc(false);
    KSStm content = streamOver(" /W 8 /D [1 0] /DP << /K -1 >> ID data");
    EXPECT_EQ(describe(OvoReadImageDict(doc, content)), "<</W 8 /D [1 0] /DP <</K -1>>>>");
    // Reading stops straight after ID, so the space and the image data are left for the caller.
    EXPECT_EQ(content->get(), ' ');
    EXPECT_FALSE(OvoDocIsDirty(doc));
    EXPECT_RAISES(SyntaxError::UnexpectedEnd, OvoReadImageDict(doc, streamOver("/W 8")));
}

}  // namespace
}  // namespace vern::objects
