/*
 * Copies the text of a page as RTF and compares the full markup. The copy runs in a fixed order:
 * begin on a selection, set the character set and font callback, collect each piece of text, read
 * the result, end.
 */
#include <vern/vern.h>

#include "tests/text/selection_fixture.h"

namespace vern::test {
namespace {

// Any font but the first is bold.
int32_t describeFont(PDFont font, uint32_t* style, char* name, int32_t room) {
    // Serves two requests: without `style` it fills in the font's name, otherwise it sets the
    // style.
    if (!style) return PDFontGetName(font, name, room);
    *style = PDFontGetNameAtom(font) == KSAtomFromString("One") ? 0 : kPDRTFBold;
    return 0;
}

class Rtf : public SelectionFixture {
protected:
    std::string copyOf(const std::string& content, const std::string& secondFont = "") {
        show({content}, secondFont);
        // The end lies far beyond the last word, so the whole page is selected.
        const Selection selection = select({{0, INT32_MAX}});
        PDCopyRTFInfo rtf;
        PDTextSelectCopyRTFBegin(&rtf, selection.get());
        rtf.characterSet = "ansi";
        rtf.fontProc = describeFont;
        PDTextSelectEnumText(selection.get(), PDTextSelectCopyRTFCollect, &rtf);
        EXPECT_GT(PDTextSelectCopyRTFCopy(&rtf), rtf.used);
        // Takes its own copy of the text before the record is ended.
        std::string text(rtf.text, rtf.used);
        PDTextSelectCopyRTFEnd(&rtf);
        return text;
    }
};

TEST_F(Rtf, WritesOnlyWhatDiffersFromTheParagraph) {
    EXPECT_EQ(copyOf(R"(({ a\\b) Tj 0 -20 Td (c) Tj)"),
              R"({\rtf1\ansi {\fonttbl\f0\fswiss One;\f1 Bug Workaround;}\pard\f0\fs20 \{ a\\b\par c})");
    // RTF sizes are half points, so 10 becomes `\fs20`. The CMYK colour has full black and needs
    // no new entry, while grey .5 becomes 128.
    EXPECT_EQ(copyOf("(a ) Tj /F2 10 Tf (b c ) Tj /F1 10 Tf (d ) Tj 1 0 .5 1 k /F1 12 Tf (e) Tj .5 g (f) Tj"),
              R"({\rtf1\ansi {\fonttbl\f0\fswiss One;\f1\fswiss Two;})"
              R"({\colortbl\red0\green0\blue0;\red128\green128\blue128;})"
              R"(\pard\f0\fs20\cf0 a {\b\f1 b c }d {\fs24 e}{\fs24\cf1 f}})");
    EXPECT_EQ(copyOf(""), R"({\rtf1\ansi {\fonttbl}\pard\f0\fs0 })");
}

TEST_F(Rtf, KeepsAFontNameInsideItsEntry) {
    // A bare semicolon would end the font's entry, so it is written as a hex escape.
    EXPECT_THAT(copyOf("/F2 10 Tf (a) Tj", "/BaseFont /x\\par;\x1b"),
                testing::HasSubstr(R"(\fswiss x\\par\'3b\'1b;\f1 Bug Workaround;}\pard\f0\fs20 {\b a}})"));
}

TEST_F(Rtf, GrowsForTextThatIsAllEscapes) {
    const std::string braces(250, '{');
    const std::string rtf = copyOf("/F2 1 Tf (" + braces + " " + braces + " " + braces + ") Tj");
    // The three extra braces open the document, the font table and the bold group.
    EXPECT_EQ(std::ranges::count(rtf, '{'), 3 * 250 + 3);
}

}  // namespace
}  // namespace vern::test
