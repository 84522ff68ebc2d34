// Binding and showing, against two make-believe servers that tell what they are asked to draw.

#include "fonts/server/font_server.h"

#include <set>

#include "tests/common/limits.h"
#include "tests/fonts/font_fixture.h"

namespace vern::test {
namespace {

using namespace fonts;
using testing::ElementsAre;
using testing::IsEmpty;

struct FakeFont {
    std::string source;  // the installed font's name, the program's text, or "fitted" and the width of "A"
    // Indexed by character code; empty unless the font was derived with an encoding.
    std::vector<std::string> glyphNames;
};

// The servers' lambdas capture nothing, so all they record goes into this one global, which the
// fixture's constructor resets for each test.
struct Fakes {
    std::set<FakeFont*> open;
    int programsBegun = 0;
    std::string shown;  // the source, a colon, and the glyphs
    std::vector<FixedPoint> advances;
    FixedMatrix matrix;
} fakes;

FakeFont& fake(FontHandle handle) { return *static_cast<FakeFont*>(handle); }
// The set holds every font from here until the release procedure erases and deletes it, so its
// size counts the fonts that were not closed.
FontHandle opened(FakeFont font) { return *fakes.open.insert(new FakeFont(std::move(font))).first; }

FSFontServerProcs fakeServer(uint32_t flags) {
    FSFontServerProcs procs{FSFontServerProcs::kAcceptsPrograms | flags};
    procs.begin = [](const FSSubstFontDesc*, FontHandle* handle) {
        // Counts each attempt to install a program, including those that later fail, so tests can
        // tell sharing from installing twice.
        ++fakes.programsBegun;
        *handle = opened({});
        return true;
    };
    procs.write = [](SegmentKind, const void* data, int32_t length, FontHandle handle) {
        // Only the first data written names the font; later segments find `source` filled and are
        // passed over. A call without data succeeds whatever the source.
        if (data && fake(handle).source.empty()) fake(handle).source.assign(static_cast<const char*>(data), length);
        return !data || fake(handle).source != "unwritable";
    };
    // A program reading "corrupt" is written without complaint and refused only here, while
    // "unwritable" already fails in `write`. The two ways of failing lead to different warnings.
    procs.complete = [](const char*, FontHandle* handle) { return fake(*handle).source != "corrupt"; };
    procs.release = [](const char*, FontHandle handle) {
        // Erasing must remove exactly one entry; a handle that is not in the set would give 0 and
        // fail the test.
        EXPECT_EQ(fakes.open.erase(&fake(handle)), 1U);
        delete &fake(handle);
    };
    // A variant is a full copy with a handle of its own, so a font and its re-encoded variant
    // count as two open fonts.
    procs.derive = [](FontId, const FSEncoding* encoding, FontHandle handle, FontHandle* copy) {
        *copy = opened(fake(handle));
        if (!encoding) return true;
        // Codes without a glyph name get an empty string, which keeps the list aligned with the
        // codes and makes showString print the bare code.
        for (const char* name : encoding->glyphNames) fake(*copy).glyphNames.emplace_back(name ? name : "");
        return true;
    };
    procs.showString = [](Bytes codes, const FixedPoint* advances, const FSShowRequest& request, FontHandle handle) {
        const FakeFont& font = fake(handle);
        // Each call overwrites the last one's record, so `shown` describes only the latest string.
        fakes.shown = font.source + ':';
        for (const uint8_t code : codes) {
            // A code named by the encoding is shown as a slash and its name: code 65 named B gives
            // "own:/B", and without names it gives "own:A".
            const bool isNamed = !font.glyphNames.empty() && !font.glyphNames[code].empty();
            fakes.shown += isNamed ? '/' + font.glyphNames[code] : std::string(1, char(code));
        }
        // Without advances both ends of the range are null, which empties the list left by an
        // earlier call.
        fakes.advances.assign(advances, advances ? advances + codes.size() : nullptr);
        fakes.matrix = *request.matrix;
        return ShowResult::Shown;
    };
    procs.getOutline = [](uint8_t code, const FSPathProcs* path, void* client, const FSShowRequest&, FontHandle) {
        // The code becomes the raw value of the horizontal coordinate, so whoever receives the
        // point can tell which code reached the server.
        const FixedPoint point{code, 0};
        return path->newPath(client) && path->moveTo(client, &point);
    };
    procs.getName = [](FontId id, char* buffer, int32_t size, FontHandle) { return FSFontGetName(id, buffer, size); };
    return procs;
}

// Has two installed faces and can fit a substitute to any Latin text font. The fitted face carries
// the width of "A" in its name, so a test sees which description it was made from.
FSFontServerProcs type1Server() {
    FSFontServerProcs procs = fakeServer(FSFontServerProcs::kType1);
    procs.find = [](const char* name, const FSSubstFontDesc* description, FontHandle* handle) {
        // If neither branch applies, the handle goes back as it came, and the result depends on
        // its being null on entry.
        if (name == std::string("Helvetica") || name == std::string("Times-Roman")) {
            *handle = opened({name});
        } else if (description && description->isLatinText) {
            *handle = opened({"fitted" + std::to_string(description->widths['A'])});
        }
        return *handle ? FindResult::Found : FindResult::NotFound;
    };
    return procs;
}

// Takes no encoding arrays but agrees to have codes translated, which forces the path where text
// is converted before it is shown. It sets no `find`, so it offers no installed faces.
FSFontServerProcs trueTypeServer() {
    FSFontServerProcs procs = fakeServer(FSFontServerProcs::kTrueType | FSFontServerProcs::kNoEncodingArrays);
    procs.mayTranslate = [](FontId, void*, bool, FontHandle) { return true; };
    return procs;
}

// All of the text counts as the first segment, as the other two lengths are zero.
std::string program(const std::string& text) {
    return PdfBuilder::stream("/Length1 " + std::to_string(text.size()) + " /Length2 0 /Length3 0", text);
}

const std::string kWinAnsi = "/Encoding /WinAnsiEncoding ";
// The program is object 5, so the test must pass it first among the other objects. The width of
// 700 makes a substitute show up as "fitted700".
std::string embedded(const std::string& name, const std::string& entries = kWinAnsi) {
    return type1(name, descriptor("/FontFile 5 0 R") + widthsFrom('A', 1, "700") + entries);
}
// The descriptor names no program, so an uninstalled name has to be substituted, and `width` tells
// the substitutes apart.
std::string missing(const std::string& name, const std::string& width, const std::string& entries = kWinAnsi) {
    return type1(name, descriptor() + widthsFrom('A', 1, width) + entries);
}
// Gives code 65, which is 'A', another glyph, so that a shown "A" reveals whose encoding was used.
std::string renaming(const std::string& glyph) { return "/Encoding << /Differences [65 /" + glyph + "] >>"; }

class FontServerTest : public FontFixture {
protected:
    FontServerTest() {
        FSShutdown();
        // Cleared after FSShutdown, so that a font released during the shutdown is still found in
        // the set.
        fakes = {};
        const KestFSPlatSpec platform{.substituteCode = 0x95, .nativeEncoding = kPDWinAnsiEncoding};
        KestFSRgstPlatSpec(&platform);
        FSRegisterFontServer(type1Server());
        FSRegisterFontServer(trueTypeServer());
        server = FSTextServerCreateBitmap();
    }
    ~FontServerTest() override { FSTextServerDestroy(server); }

    // Answers with the server's record only when showing succeeded; otherwise `fakes.shown` could
    // be left over from an earlier call.
    std::string show(PDFont font, std::string_view text = "A", const FixedPoint* advances = nullptr) {
        constexpr Rect16 kBounds{10, 20, 18, 21};
        // The origin of the bounds is taken off the translation before the server sees it: 11 - 10
        // = 1 across and 23 - 20 = 3 down.
        constexpr FixedMatrix kMatrix{2 * kFixedOne, kFixedOne, 0, kFixedOne, 11 * kFixedOne, 23 * kFixedOne};
        uint8_t bits[4];
        const bool shown =
            server->showToBitmap(server, bits, &kBounds, 4, PDFontGetRef(font), font, asBytes(text).data(),
                                 int32_t(text.size()), &kMatrix, &font->box, 0, 0, false, advances);
        return shown ? fakes.shown : "nothing";
    }

    FSTextServer server;
};

// Each case makes one source fail or be unfit, so that the next one has to serve. The program
// "ignored" would appear in `shown` if it were used where an installed face should win.
TEST_F(FontServerTest, TriesInstalledThenEmbeddedThenSubstituteThenDefault) {
    const struct {
        std::string dictionary, program, shown;
        uint32_t info;
        std::vector<KSErrorCode> warnings;
    } cases[] = {
        {embedded("Times-Roman"), "ignored", "Times-Roman:A", 0, {}},
        // Differences that name the base encoding's own glyphs leave the codes Latin text.
        {embedded("ABCDEF+Times-Roman", "/Encoding << /Differences [65 /A] >>"),
         "ignored",
         "Times-Roman:/A",
         kFSFontReencoded,
         {}},
        // Codes that the program has made its own mean nothing to an installed face.
        {embedded("ABCDEF+Times-Roman", renaming("B")), "own", "own:/B", kFSFontEmbedded | kFSFontReencoded, {}},
        {embedded("Times-Roman", ""), "own", "own:A", kFSFontEmbedded | kFSFontReencoded, {}},
        {type1("Times-Roman", descriptor("/Flags 4 /FontFile 5 0 R") + widthsFrom('A', 1, "700") + kWinAnsi),
         "own",
         "own:A",
         kFSFontEmbedded,
         {}},
        // When such a program fails, the face that stands in may well draw the wrong glyphs, and that is said.
        {type1("Times-Roman", descriptor("/Flags 4 /FontFile 5 0 R") + widthsFrom('A', 1, "700") + kWinAnsi),
         "corrupt",
         "Times-Roman:A",
         0,
         {codeOf(DocError::FontNotExtracted)}},
        {embedded("Own"), "own", "own:A", kFSFontEmbedded, {}},
        {embedded("Corrupt"), "corrupt", "fitted700:A", kFSFontSubstituted, {}},
        {embedded("Unwritable"), "unwritable", "fitted700:A", kFSFontSubstituted, {codeOf(DocError::FontNotExtracted)}},
        {type1("Compact", descriptor("/FontFile3 5 0 R") + widthsFrom('A', 1, "1") + kWinAnsi),
         "cff",
         "fitted1:A",
         kFSFontSubstituted,
         {}},
        {type1("Signs", descriptor("/Flags 4") + widthsFrom('A', 1, "1")),
         "",
         "Helvetica:A",
         kFSFontSubstituted,
         {codeOf(DocError::FontNotFound)}},
    };
    for (const auto& expected : cases) {
        SCOPED_TRACE(expected.dictionary);
        // The program is added as object 5 in every case, even where the dictionary does not refer
        // to it.
        const PDFont font = load(expected.dictionary, {program(expected.program)});
        EXPECT_EQ(show(font), expected.shown);
        EXPECT_EQ(FSGetFontInfo(font, nullptr, 0, nullptr), expected.info);
        EXPECT_EQ(warnings(font), expected.warnings);
        // "Signs" is the only case to reach the default font. It is symbolic and has no program,
        // so no face can be fitted to it, and its codes are all replaced by the substitute code.
        EXPECT_EQ(font->xlateKind() == XlateKind::ToSubstituteCode, font->nameText() == "Signs");
        // Releasing the document closes the fonts opened for it; without this, the count after the
        // loop would include those of every case.
        PDDocRelease(font->doc);
    }
    EXPECT_EQ(fakes.open.size(), 1U) << "only the default font is left";
}

TEST_F(FontServerTest, LikeNamedFontsOfTwoDocumentsKeepTheirOwnGlyphs) {
    // A name of 62 characters is still accepted, while one of 63 is refused as a bad font. In the
    // last pair the width belongs to the glyph B or C, so the description has 0 for "A" and both
    // substitutes are "fitted0".
    const std::string longName(62, 'x');
    const struct {
        PDFont first, second;
        std::string firstShows, secondShows;
    } pairs[] = {
        {load(type1("Helvetica", renaming("B"))), load(type1("Helvetica", renaming("C"))), "Helvetica:/B",
         "Helvetica:/C"},
        {load(embedded("ABCDEF+Own"), {program("one")}), load(embedded("ABCDEF+Own"), {program("two")}), "one:A",
         "two:A"},
        {load(missing("Gone", "400")), load(missing("Gone", "900")), "fitted400:A", "fitted900:A"},
        {load(missing(longName, "1", renaming("B"))), load(missing(longName, "1", renaming("C"))), "fitted0:/B",
         "fitted0:/C"},
    };
    for (const auto& pair : pairs) {
        EXPECT_EQ(show(pair.first), pair.firstShows);
        EXPECT_EQ(show(pair.second), pair.secondShows);
        PDDocRelease(pair.first->doc);
        // The first document has gone by now; the second must not lose a font that the two may
        // have shared.
        EXPECT_EQ(show(pair.second), pair.secondShows);
        PDDocRelease(pair.second->doc);
    }
    // No case here needed the default font, so nothing at all stays open.
    EXPECT_THAT(fakes.open, IsEmpty());
}

// A name without a subset prefix stands for the whole font, so the second document reuses the
// first one's installation and its own program "two" is never begun.
TEST_F(FontServerTest, SharesWholeFontsAndEqualVariants) {
    const PDFont first = load(embedded("Own", "/Encoding /MacRomanEncoding"), {program("one")});
    const PDFont second = load(embedded("Own", "/Encoding /MacRomanEncoding"), {program("two")});
    EXPECT_EQ(PDFontGetRef(first), PDFontGetRef(second));
    EXPECT_EQ(fakes.programsBegun, 1);

    char name[64];
    uint32_t style;
    ASSERT_TRUE(KestFSGetPlatformFontInfo(second, name, sizeof name, &style));
    EXPECT_STREQ(name, "Own");
    EXPECT_EQ(style, uint32_t(kFSStyleRegular));
}

// Both dictionaries refer to object 5. The program is begun once, and the second font is a variant
// derived from it.
TEST_F(FontServerTest, InstallsASubsetOnceForItsDocument) {
    const PDDoc doc = openWith({embedded("ABCDEF+Own"), embedded("ABCDEF+Own", renaming("B"))}, {program("own")});
    EXPECT_EQ(show(fontAt(doc, 0)), "own:A");
    EXPECT_EQ(show(fontAt(doc, 1)), "own:/B");
    EXPECT_EQ(fakes.programsBegun, 1);
}

TEST_F(FontServerTest, ASoundProgramReplacesTheSubstituteOfItsNameAndNoOther) {
    // The bystander is substituted as well, but under another name, so its identifier must outlive
    // the replacement below.
    const PDFont early = load(missing("*", "400", renaming("A"))), bystander = load(missing("Other", "500"));
    EXPECT_EQ(show(early), "fitted400:/A");
    const FontId bystanderId = PDFontGetRef(bystander), earlyId = PDFontGetRef(early);

    // A program that fails to install must leave the substitute in place, so the early font keeps
    // its identifier.
    show(load(embedded("*"), {program("corrupt")}));
    show(early);
    EXPECT_EQ(PDFontGetRef(early), earlyId);

    EXPECT_EQ(show(load(embedded("*"), {program("real")})), "real:A");
    // The early font is rebound without being asked to, and it keeps its own encoding: the source
    // is now "real" but the glyph still comes from its name.
    EXPECT_EQ(show(early), "real:/A");
    show(bystander);
    EXPECT_EQ(PDFontGetRef(bystander), bystanderId);
}

TEST_F(FontServerTest, TranslatesForAServerThatTakesNoEncoding) {
    const PDFont font = load("<< /Subtype /TrueType /BaseFont /Own " + descriptor("/FontFile2 5 0 R") +
                                 widthsFrom('f', 1, "250") + "/Encoding /MacRomanEncoding >>",
                             {program("sfnt")});
    // Adieresis is 0x80 in MacRoman and 0xC4 in WinAnsi, the platform's native encoding as set by
    // the fixture.
    EXPECT_EQ(show(font, "\x80"), "sfnt:\xC4");
    EXPECT_EQ(KestFSGetEncodingAction(font, false), kFSTranslateToHost);

    const FixedPoint advance{kFixedOne, 0};
    // WinAnsi has no fi ligature, so the single code 0xDE becomes the two letters f and i.
    EXPECT_EQ(show(font, "\xDE", &advance), "sfnt:fi");
    // The matrix turns the advance (1, 0) into (2, 1). The width of f is 250, a quarter of an em,
    // so f gets (0.5, 0.25) and i the remaining (1.5, 0.75); together they move as far as the
    // ligature would have.
    EXPECT_THAT(fakes.advances, ElementsAre(FixedPoint{0x8000, 0x4000}, FixedPoint{0x18000, 0xC000}));
    EXPECT_EQ(fakes.matrix.h, kFixedOne);
    EXPECT_EQ(fakes.matrix.v, 3 * kFixedOne);
    EXPECT_THAT(warnings(font), IsEmpty());

    // 0xF9 is the breve in MacRoman. WinAnsi has neither that glyph nor letters to spell it with,
    // so a space is shown and a warning recorded.
    EXPECT_EQ(show(font, "\xF9"), "sfnt: ");
    EXPECT_THAT(warnings(font), only(DocError::Untranslatable));

    // The make-believe outline is the code itself. What the caller's procedure raises comes back out.
    FSOutlineProcs procs{[](FSOutlineProcs*, const FixedPoint* to) -> KSBool { KSRaise(to->h); }};
    // The code 0x80 is translated before the server is asked, so the point, and with it the error
    // raised, is 0xC4.
    EXPECT_RAISES(0xC4, server->getOutline(server, PDFontGetRef(font), font, 0x80, &kIdentityMatrix, &procs));
}

TEST_F(FontServerTest, FontsBindAgainAfterReinitialisation) {
    const PDFont font = load(embedded("ABCDEF+Own", renaming("B")), {program("own")});
    show(font);
    FSReinitialize();
    EXPECT_THAT(fakes.open, IsEmpty());
    // The font still holds its old identifier, which no longer leads to an open font; it binds
    // again only once that is cleared.
    EXPECT_EQ(show(font), "nothing");
    // The second round clears an identifier that is still good. The count must stay at two, the
    // program and its variant, so binding again reuses what is open.
    for (int round = 0; round < 2; ++round) {
        PDFontClearRef(font);
        EXPECT_EQ(show(font), "own:/B");
        EXPECT_EQ(fakes.open.size(), 2U);
    }
}

TEST_F(FontServerTest, AFailedAllocationLeavesNoFontOpen) {
    // Lets one more allocation succeed in each round, so that every allocation on the way to a
    // shown string fails once. The loop ends with the first round that shows the right glyph.
    for (uint64_t successes = 0;; ++successes) {
        // Built before allocations start to fail and released after they work again, so only
        // binding and showing are put to the test.
        const PDDoc doc = openWith({embedded("ABCDEF+Own", renaming("B"))}, {program("own")});
        std::string shown;
        {
            const FailingAllocations failing(successes);
            // An error may come out of any allocation; it is caught here, and `shown` then stays
            // empty.
            raisedBy([&] { shown = show(fontAt(doc, 0)); });
        }
        PDDocRelease(doc);
        ASSERT_THAT(fakes.open, IsEmpty()) << successes;
        if (shown == "own:/B") break;
    }
}

}  // namespace
}  // namespace vern::test
