/*
 * Checks where the text operators place each string, and which errors misplaced or excessive text
 * gives. One test compares the run positions that PDPageEnumStrings reports, the other draws pages
 * and looks at the error that was raised or logged. A code in /F at 10 points is 10 units wide, so
 * the expected places can be worked out by hand.
 */
#include "content/page_content.h"
#include "fonts/font.h"
#include "tests/content/text/text_page.h"

namespace vern::test {
namespace {

using namespace content;

class TextLayoutTest : public TextPageTest {
protected:
    // What the text callback hears: each string, as much of it as is drawn, and where it starts.
    static std::string stringsOf(PDPage page) {
        std::string heard;
        PDPageEnumStrings(page, [&](Machine&, const PDTextRunInfo& run) {
            const FixedPoint start = run.text->start + run.offset;
            heard += (heard.empty() ? "" : " ") + std::string(asText(run.string.first(run.drawnLength))) + "@" +
                     std::to_string(fixedRound(start.h)) + "," + std::to_string(fixedRound(start.v));
            EXPECT_FALSE(run.font->has(fonts::FontFlag::HasRef));
            return true;
        });
        return heard;
    }
};

TEST_F(TextLayoutTest, PlacesEachString) {
    // Text starts at (10, 10). After 50 Tz 2 Tc a glyph advances (10 + 2) / 2 = 6 and -2000 adds
    // 20 / 2 = 10, so B starts at 10 + 6 + 10 = 26 and C at 32. At size 0 the spacing of 5 Tc and
    // 5 Tw adds nothing either, so B stays at 10.
    const std::pair<const char*, const char*> cases[] = {
        {"(AB) Tj (C) Tj 5 -3 Td (D) Tj", "AB@10,10 C@30,10 D@15,7"},
        {"0 -4 TD (A) Tj T* (B) Tj 3 TL (C) '", "A@10,6 B@10,2 C@10,-1"},
        {"2 TL 7 1 (A B) \" (C) Tj", "A B@10,8 C@50,8"},
        {"3 Ts (A) Tj 0 Ts (B) Tj", "A@10,13 B@20,10"},
        {"0 2 -2 0 50 20 Tm 3 Ts (A) Tj (B) Tj", "A@44,20 B@44,40"},
        {"[(AB) -500 () (C)] TJ (D) Tj", "AB@10,10 C@35,10 D@45,10"},
        {"[-500 () -500 (A)] TJ (B) Tj", "A@20,10 B@30,10"},
        {"[-700] TJ [] TJ (A) Tj", "A@17,10"},
        {"[(A) 3000 (B)] TJ (C) Tj", "A@10,10 B@-10,10 C@0,10"},
        {"50 Tz 2 Tc [(A) -2000 (B)] TJ (C) Tj", "A@10,10 B@26,10 C@32,10"},
        {"(A\\tB \\r\\n) Tj (C) Tj", "A B @10,10 C@50,10"},
        {"(A) Tj ET BT (B) Tj", "A@10,10 B@0,0"},
        {"/F 0 Tf 5 Tc 5 Tw (A A) Tj (B) Tj", "A A@10,10 B@10,10"},
    };
    for (const auto& [text, expected] : cases) {
        const PDPage page = textPage(text);
        EXPECT_EQ(stringsOf(page), expected) << text;
        // The same page is asked twice, so whatever the first pass stored on it must not move a
        // string.
        EXPECT_EQ(stringsOf(page), expected) << text << ", once measured";
    }
}

TEST_F(TextLayoutTest, MisplacedAndExcessiveText) {
    // Without BT the Td is logged but still carried out: the square starts at 10.
    const PDPage outside = pageOf(squaresFile("/F 10 Tf 10 10 Td (A) Tj"));
    EXPECT_EQ(marksOf(outside), "10-15 000");
    EXPECT_EQ(firstLogged(outside), std::pair(codeOf(ContentError::OutsideTextObject), std::string("Td")));

    const std::pair<std::string, KSErrorCode> cases[] = {
        {"BT (A) Tj ET", codeOf(ContentError::NoFont)},
        {"BT /F 10 Tf 7 Tr (A) Tj BT", codeOf(ContentError::TextClipPending)},
        {"BT /F 10 Tf (" + std::string(8192, 'A') + ") Tj ET", codeOf(GeneralError::LimitExceeded)},
    };
    for (const auto& [content, expected] : cases) {
        const PDPage page = pageOf(squaresFile(content));
        // An error may leave draw or only reach the page's log, so the raised code counts first
        // and the log is read when that is zero.
        const KSErrorCode raised = raisedBy([&] { Sheet().draw(page); });
        EXPECT_EQ(raised ? raised : firstLogged(page).first, expected) << content.substr(0, 30);
    }
}

}  // namespace
}  // namespace vern::test
