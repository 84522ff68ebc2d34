// From content to words: where they break, what they hold and where they lie.
#include <fstream>
#include <sstream>

#include "tests/text/words_fixture.h"

namespace vern::test {
namespace {

using testing::DoubleNear;
using testing::ElementsAre;
using testing::Pointwise;

using Words = WordsFixture;

// A file that cannot be read gives an empty string, which the caller has to check.
std::string fixture(const std::string& name) {
    std::ifstream file(std::string(VERN_TEXT_FIXTURES) + "/" + name, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

std::vector<double> boxOf(PDWord word, int32_t index = 0) {
    FixedRect box{};
    EXPECT_TRUE(PDWordGetNthBBox(word, index, &box));
    return {fixedToDouble(box.left), fixedToDouble(box.top), fixedToDouble(box.right), fixedToDouble(box.bottom)};
}

// The start and the end of the top edge, and the start of the bottom edge.
std::vector<double> quadOf(PDWord word, int32_t index = 0) {
    FixedQuad quad{};
    EXPECT_TRUE(PDWordGetNthQuad(word, index, &quad));
    std::vector<double> numbers;
    for (const FixedPoint p : {quad.tl, quad.tr, quad.bl})
        numbers.insert(numbers.end(), {fixedToDouble(p.h), fixedToDouble(p.v)});
    return numbers;
}

auto isNear(std::vector<double> numbers) { return Pointwise(DoubleNear(0.01), std::move(numbers)); }

std::vector<PDCharType> typesOf(PDWord word) {
    std::vector<PDCharType> types(PDWordGetLength(word));
    PDWordGetCharacterTypes(word, types.data(), 300);
    return types;
}

TEST_F(Words, BreakAtSpacesGapsAndPunctuationInBothVersions) {
    // At 10 points, -100 in a TJ array is a gap of 1 point: 1.4 points keep "abc" together, 2.5
    // part "Programmers" from "Reference". A blank does not part glyphs that touch: at -3 Tc "b"
    // starts at 6, where "a" ends, but at -1 Tc "d" starts at 10, 4 points after "c" ends. A
    // hyphen joins the line below only after a letter, so "12-" and "13" stay apart.
    const std::pair<const char*, const char*> cases[] = {
        {"(  one two  three ) Tj", "one|two|three"},
        {"() Tj (a) Tj ( ) Tj (\\r) Tj (b\\rc) Tj", "a|b|c"},
        {"[(ker) 40 (n) -100 (ed) -300 (apart) 700 (back)] TJ", "kerned|apart|back"},
        {"(1,000.5 end,next ,lead 3.x \\(a\\)... it's) Tj", "1,000.5|end,|next|,lead|3.|x|(a)...|it\x92s"},
        {"[(a,) (b,) (.c)] TJ", "a,|b,.|c"},
        {"2 Tc (ab) Tj 0 -20 Td 1 Tc (cd) Tj", "a|b|cd"},
        {"-3 Tc (a b) Tj 0 -20 Td -1 Tc (c d) Tj", "ab|c|d"},
        {"-3 Tc (kept  ) Tj", "kept"},
        {"(x) Tj 1 Ts (y) Tj 4 Ts (2) Tj", "xy|2"},
        {"(one) Tj /F2 10 Tf 1 0 0 rg (word) Tj", "oneword"},
        {"[(a) -140 (b) -140 (c) -500 (d)] TJ", "abc|d"},
        {"174.7 Tw [(Perl Programmers) -250 (Reference)] TJ", "Perl|Programmers|Reference"},
        {"(exam-) Tj 0 -12 Td (ple of) Tj", "exam-ple|of"},
        {"(a-) Tj 0 -12 Td (b-) Tj 0 -12 Td (c-) Tj", "a-b-c-"},
        {"(up-) Tj 0 24 Td (ward) Tj", "up-|ward"},
        {"(dash--) Tj 0 -12 Td (next 12-) Tj 0 -12 Td (13) Tj", "dash-|-|next|12-|13"},
        {"[(dash-) (-)] TJ 0 -12 Td (next) Tj", "dash-|-|next"},
        {"-200 0 Td (off) Tj 200 0 Td (on) Tj", "on"},
        {"1 0 0.3 1 100 700 Tm [(slan) (ted) -400 (text-)] TJ 0 -12 Td (ure) Tj", "slanted|text-ure"},
        {"0.8 0.6 -0.6 0.8 100 100 Tm [(tur) (ned) -400 (text)] TJ", "turned|text"},
        {"0 1 -1 0 100 100 Tm [(go) (ing) -400 (up)] TJ 0 -1 1 0 200 200 Tm [(and) -400 (do) (wn)] TJ",
         "going|up|and|down"},
        {"-1 0 0 -1 300 300 Tm [(up) (side) -400 (down)] TJ", "upside|down"},
    };
    for (const auto& [text, expected] : cases) {
        const PDDoc doc = document({text});
        for (const int version : {1, 2}) {
            const PDWordFinder finder = PDDocCreateWordFinder(doc, nullptr, nullptr, nullptr, version, 0, nullptr);
            EXPECT_EQ(spelled(wordsOf(finder)), expected) << text;
            PDWordFinderDestroy(finder);
        }
    }
}

TEST_F(Words, HaveAttributesAndOffsets) {
    const auto words = wordsOf("(Go  \\(x1\\),y ) Tj ( end ) Tj 0 -12 Td (\\r) Tj (last) Tj");
    ASSERT_EQ(spelled(words), "Go|(x1),|y|end|last");
    constexpr PDWordAttr kPunctuated =
        kPDWordHasPunctuation | kPDWordHasNonAlphanumeric | kPDWordLeadingPunctuation | kPDWordTrailingPunctuation;
    EXPECT_EQ(PDWordGetAttr(words[0]), kPDWordHasLetter | kPDWordFollowedBySpace);
    EXPECT_EQ(PDWordGetAttr(words[1]), kPDWordHasLetter | kPDWordHasDigit | kPunctuated | kPDWordEndsAtBreak);
    EXPECT_EQ(PDWordGetAttr(words[3]), kPDWordHasLetter | kPDWordFollowedBySpace | kPDWordLastOnLine);
    EXPECT_EQ(PDWordGetAttr(words[4]), kPDWordHasLetter | kPDWordLastOnLine);
    // Each code counts, blanks and the return too, but a new line adds nothing: 11 for the first
    // string, 5 for " end " and 1 for the return make 17.
    EXPECT_EQ(PDWordGetCharOffset(words[4]), 17);

    std::vector<int> offsets;
    for (const PDWord word : wordsOf("[( a  b,c) -400 ( ) (d)] TJ 0 -12 Td 2 Tc (e  f) Tj"))
        offsets.push_back(PDWordGetCharOffset(word));
    EXPECT_THAT(offsets, ElementsAre(1, 4, 6, 8, 9, 12));
}

TEST_F(Words, HyphenatedHaveABoxOnEachLine) {
    const PDWord word = wordsOf("(an exam-) Tj 0 -12 Td (ple of) Tj").at(1);
    EXPECT_EQ(PDWordGetNumBBox(word), 2);
    // "exam-" starts after three characters, at 100 + 3 * 6 = 118, and its five end at 148; "ple"
    // begins the next line at 100.
    EXPECT_THAT(boxOf(word, 0), isNear({118, 708, 148, 698}));
    EXPECT_THAT(boxOf(word, 1), isNear({100, 696, 118, 686}));
    EXPECT_TRUE(typesOf(word).at(4) & kPDCharLineEndHyphen);
    EXPECT_TRUE(PDWordGetAttr(word) & kPDWordHasLineEndHyphen && PDWordIsLastWordOnLine(word));
}

TEST_F(Words, LieWhereTheyAreDrawn) {
    const auto second = [&](const std::string& ctm) {
        // The first ET closes the text object that the fixture opens, so that cm stands outside
        // it. At 50 Tz "a" takes 3 points and the blank 3 + 0.5, so "bc" starts at 20 + 6.5 =
        // 26.5.
        return wordsOf("ET " + ctm + " cm BT /F1 10 Tf 50 Tz 20 30 Td 1 Tw (a bc) Tj").at(1);
    };
    // In user space, "bc" reaches from 26.5 to 32.5, and from 28 up to 38.
    EXPECT_THAT(boxOf(second("2 0 0 3 10 20")), isNear({63, 134, 75, 104}));
    // Left is the edge where the word starts, so in a mirrored word it is greater than right: 100
    // - 26.5 = 73.5.
    EXPECT_THAT(boxOf(second("-1 0 0 1 100 0")), isNear({73.5, 38, 67.5, 28}));

    const PDWord up = second("0 1 -1 0 100 0");
    EXPECT_THAT(boxOf(up), isNear({72, 32.5, 62, 26.5}));
    EXPECT_TRUE(PDWordGetAttr(up) & kPDWordVertical);
    FixedRect level;
    ASSERT_TRUE(PDWordNormalizeNthBBox(up, 0, &level));
    EXPECT_EQ(std::tuple(fixedRound(level.top), fixedRound(level.bottom)), std::tuple(62, 72));
    EXPECT_THAT(boxOf(second("0 -1 1 0 0 100")), isNear({28, 73.5, 38, 67.5}));

    const PDWord turned = second("1.6 1.2 -1.2 1.6 100 0");
    EXPECT_TRUE(PDWordIsRotated(turned));
    // A word at a slant has no boxes, only quads. Its top left is (26.5, 38) put through the
    // matrix: 1.6 * 26.5 - 1.2 * 38 + 100 = 96.8.
    EXPECT_EQ(PDWordGetNumBBox(turned), 0);
    EXPECT_THAT(quadOf(turned), isNear({96.8, 92.6, 106.4, 99.8, 108.8, 76.6}));

    // "c" starts at 112, where "ab" ends, so they are one word, but each matrix gets a quad of its
    // own. The slant moves the top of "c" by 0.1 * 8 = 0.8.
    const PDWord partlySlanted = wordsOf("(ab) Tj 1 0 0.1 1 112 700 Tm (c) Tj").at(0);
    EXPECT_THAT(quadOf(partlySlanted, 0), isNear({100, 708, 112, 708, 100, 698}));
    EXPECT_THAT(quadOf(partlySlanted, 1), isNear({112.8, 708, 118.8, 708, 111.8, 698}));
}

TEST_F(Words, AreWrittenInTheHostEncoding) {
    const auto shown = [&](const std::string& font, const std::string& codes) {
        return wordsOf(document({"/F2 10 Tf (" + codes + ") Tj"}, font));
    };
    const std::string names =
        "/BaseFont /A /Encoding << /Differences [1 /ffi /Aacutesmall /dotlessi /ring /aleph /space /AEsmall] >>";
    // Code 1 is spelled as the three letters "ffi"; 2 loses "small" but keeps its accent; 3 and 4
    // are written as their lookalikes "i" and "degree"; 6 is a blank by its name; 7 is the
    // ligature "AE"; 5 has no counterpart and is copied as it is.
    const auto words = shown(names, R"(o\1ce \2\3\4\6\7 \5x \252q)");
    ASSERT_EQ(spelled(words), "office|\xC1i\xB0|AE|\5x|\x93q");
    EXPECT_THAT(typesOf(words[0]), ElementsAre(kPDCharLetter, kPDCharFromLigature, kPDCharFromLigature,
                                               kPDCharFromLigature, kPDCharLetter, kPDCharLetter));
    // Four codes became six characters: 4 - 6 = -2. Offsets count codes, so the next word is at 5,
    // after four codes and a blank.
    EXPECT_EQ(PDWordGetCharDelta(words[0]), -2);
    EXPECT_EQ(PDWordGetCharOffset(words[1]), 5);
    EXPECT_EQ(typesOf(words[3]).at(0), kPDCharUnclassified);

    // In an expert font without an encoding, V is the ligature "ff" and small capitals are written
    // as capitals. "Expanded" must not pass for "Expert".
    EXPECT_EQ(spelled(shown("/BaseFont /A-Expert /Symbolic true", "aVb")), "AffB");
    EXPECT_EQ(spelled(shown("/BaseFont /A-Expanded", "aVb")), "aVb");
    // This font names no glyphs, so its codes are copied, and the comma, not known as punctuation,
    // does not break the word.
    const auto raw = shown("/BaseFont /A /Symbolic true", "a,b c");
    EXPECT_EQ(spelled(raw), "a,b|c");
    EXPECT_TRUE(PDWordGetAttr(raw.at(0)) & kPDWordHasUnclassified);
}

TEST_F(Words, AreWrittenInAnEncodingOfTheHostsChoice) {
    const char* names[256] = {};
    PDCharType types[256] = {};
    names[1] = "a", names[2] = "quotesingle";
    types[1] = kPDCharOtherClass;
    const PDWordFinder finder = PDDocCreateWordFinder(document({"(a'z) Tj"}), types, names, nullptr, 0, 0, nullptr);
    const auto words = wordsOf(finder);
    // "a" is written as 1 by its name. The font's quote is quoteright, which the list lacks, so
    // its lookalike quotesingle gives 2; "z" is not in the list and keeps its code.
    EXPECT_EQ(spelled(words), "\1\2z");
    EXPECT_THAT(typesOf(words.at(0)), ElementsAre(kPDCharOtherClass, 0, kPDCharUnclassified));
    PDWordFinderDestroy(finder);
}

TEST_F(Words, AreCutAt255Characters) {
    // Octal 256 is the ligature "fi": its "f" is character 255, and the "i" and the 45 letters
    // after it are dropped rather than begun as a new word. At 1 point the 300 glyphs take only
    // 180 points.
    const auto words = wordsOf("/F1 1 Tf (" + std::string(254, 'a') + "\\256" + std::string(45, 'b') + " next) Tj");
    EXPECT_EQ(spelled(words), std::string(254, 'a') + "f|next");
}

TEST_F(Words, KnowTheirStyles) {
    const PDDoc doc = document({"(ab) Tj (c) Tj /F2 10 Tf 1 0 0 RG 1 Tr (de) Tj 2 0 0 2 100 600 Tm (big) Tj"});
    const PDWordFinder finder = PDDocGetWordFinder(doc, 0);
    const auto words = wordsOf(doc);
    int16_t starts[4];
    // Two Tj with the same font and colour make one style, so "abc" has the first and the second
    // starts at character 3.
    ASSERT_EQ(PDWordGetStyleTransition(words.at(0), starts, 4), 2);
    EXPECT_EQ(starts[1], 3);

    const PDFont first = PDStyleGetFont(PDWordGetStyles(finder, words[0]));
    // The index counts styles, not characters: 1 is the style of "de", and 4 is past the last.
    const PDStyle later = PDWordGetNthCharStyle(finder, words[0], 1);
    EXPECT_NE(PDStyleGetFont(later), first);
    PDColorValue color;
    PDStyleGetColor(later, &color);
    EXPECT_EQ(std::tuple(color.space, fixedRound(color.value[0]), color.value[1]), std::tuple(kPDDeviceRGB, 1, 0));
    EXPECT_EQ(PDWordGetNthCharStyle(finder, words[0], 4), nullptr);
    EXPECT_EQ(PDStyleGetFontSize(PDWordGetStyles(finder, words.at(1))), 20 * kFixedOne);
}

// Each font has an encoding of its own, and so a table of its own. Past a few hundred tables the finder begins
// afresh, but only between pages: the runs of the line that is being read still use theirs.
TEST_F(Words, KeepTheTablesOfAllTheFontsOfAPage) {
    // More than the 256 tables that CodeMaps::trim lets stand, all used by one line. At 1 point
    // its 900 glyphs take 540 points, from 20 to 560, and so stay on the page.
    constexpr int kFonts = 300;
    PdfBuilder pdf;
    pdf.add("<< /Type /Catalog /Pages 2 0 R >>");
    const int tree = pdf.reserve();
    std::string fonts, line = "BT 20 700 Td ", expected;
    for (int index = 0; index < kFonts; ++index) {
        const std::string name = "/E" + std::to_string(index), letter(1, char('a' + index % 26));
        // The /g name differs in each font; without it, fonts 26 apart would have equal encodings.
        // Code 120 is the "x" that the line shows.
        fonts +=
            name + ' ' +
            font("/BaseFont /One /Encoding << /Differences [1 /g" + std::to_string(index) + " 120 /" + letter + "] >>");
        line += name + " 1 Tf (xx ) Tj ";
        expected += (expected.empty() ? "" : "|") + letter + letter;
    }
    std::string kids;
    for (const std::string& content : {line + "ET", std::string("BT /E7 10 Tf 100 700 Td (x) Tj ET")}) {
        const int stream = pdf.addStream("", content);
        kids += PdfBuilder::ref(pdf.add("<< /Type /Page /Parent 2 0 R /Contents " + PdfBuilder::ref(stream) + " >>"));
        kids += ' ';
    }
    pdf.set(tree, "<< /Type /Pages /MediaBox [0 0 612 792] /Count 2 /Kids [" + kids + "] /Resources << /Font << " +
                      fonts + " >> >> >>");
    const PDDoc doc = open(pdf.finish());
    EXPECT_EQ(spelled(wordsOf(doc, 0)), expected);
    EXPECT_EQ(spelled(wordsOf(doc, 1)), "h");
    EXPECT_EQ(spelled(wordsOf(doc, 0)), expected);
}

// groff centres a man page's header by spreading its blanks, and parts two of its words by a quarter of an em. It sets
// a bullet apart by a position of its own, and may show the letters on either side of a blank in one string, parted by
// character spacing.
TEST_F(Words, OfAManPageArePartedAsGroffSetThem) {
    const std::string page = fixture("man-page.pdf");
    ASSERT_FALSE(page.empty());
    EXPECT_EQ(spelled(wordsOf(open(page))),
              "LS(1)|User|Commands|LS(1)|DESCRIPTION|\x95|A|bulleted|item|\x95|Another|one|GNU|coreutils|2024|1");
}

TEST_F(Words, OfRoffAreMergedOnceSorted) {
    const auto byRoff = [&](const std::string& text) { return wordsOf(document({text}, "", "GNU troff")); };
    // The pieces of the first line are shown before and after the second line.
    const std::string pieces = "(Mar) Tj 0 -12 Td (below) Tj 18 12 Td (ket) Tj";
    // "Mar" ends at 118, where "ket" starts, but "below" is shown between them, so the pieces join
    // only when the words are sorted.
    EXPECT_EQ(spelled(wordsOf(pieces)), "Mar|below|ket");
    const auto merged = byRoff(pieces);
    EXPECT_EQ(spelled(merged), "below|Market");
    EXPECT_THAT(boxOf(merged.at(1)), isNear({100, 708, 136, 698}));
    // Three lines shown from the bottom up lead to the same merging without the creator's name.
    EXPECT_EQ(spelled(wordsOf(pieces + " 0 -99 Td (1) Tj 0 12 Td (2) Tj 0 12 Td (3) Tj")), "below|Market|1|2|3");

    const auto hyphenated = byRoff("(an exam-) Tj 0 -12 Td (ple,of) Tj");
    EXPECT_EQ(spelled(hyphenated), "an|exam-ple,|of");
    EXPECT_THAT(boxOf(hyphenated.at(1), 1), isNear({100, 696, 124, 686}));
    // Five blanks set "left" 30 points apart from "an", and "ple" stands under "left", so the
    // hyphen joins nothing.
    EXPECT_EQ(spelled(byRoff("(left     an exam-) Tj 0 -12 Td (ple) Tj")), "left|an|exam-|ple");

    // Joined, the word would have 128 + 1 + 128 = 257 characters, over the limit of 255.
    const std::string half(128, 'a');
    EXPECT_EQ(byRoff("/F1 1 Tf (" + half + "-) Tj 0 -12 Td (" + half + ") Tj").size(), 2);
}

}  // namespace
}  // namespace vern::test
