/*
 * Extracts embedded font programs through the callback interface and compares all that the
 * callbacks receive, as one string. The first tests load fonts straight from small documents and
 * cover how a program is cut into segments and which names mark a subset. The later ones run with
 * a disk cache in a scratch folder, and look at when a kept copy is used in place of the
 * document's own data and which fonts leave none.
 */
#include <vern/support/disk_cache.h>

#include "tests/common/scratch_directory.h"
#include "tests/fonts/font_fixture.h"

namespace vern::test {
namespace {

// Writes down what an extraction delivers: "[kind:length]" for each segment, and then its bytes.
struct Transcript {
    KSErrorCode extract(PDFont font) {
        // The procedures are plain functions without captures, so the transcript itself travels as
        // the client pointer and comes back as `self`.
        const PDFontExtractProcs procs{
            sizeof procs,
            [](void* self) -> KSBool { return !static_cast<Transcript*>(self)->text.append("begin").empty(); },
            [](KSBool succeeded, void* self) { static_cast<Transcript*>(self)->text += succeeded ? "done" : "failed"; },
            [](int32_t kind, const void* data, int32_t length, void* self) -> KSBool {
                // A call without data announces a segment, and calls with data carry its bytes.
                // Two bytes of kind 2 thus read "[2:2]bb", however many calls bring them.
                static_cast<Transcript*>(self)->text +=
                    data ? std::string(static_cast<const char*>(data), length)
                         : '[' + std::to_string(kind) + ':' + std::to_string(length) + ']';
                return true;
            }};
        return raisedBy([&] { PDFontExtractEmbeddedFont(font, &procs, this); });
    }

    std::string text;
};

// The program is object 5, the one extra object that callers hand to load along with this
// dictionary.
std::string embedded(const std::string& subtype, const std::string& name = "Own") {
    return "<< /Subtype /" + subtype + " /BaseFont /" + name + " " +
           descriptor(subtype == "TrueType" ? "/FontFile2 5 0 R" : "/FontFile 5 0 R") + ">>";
}

using EmbeddedTest = FontFixture;

TEST_F(EmbeddedTest, DeliversProgramsInSegments) {
    std::string trailer;
    // Eight lines of 64 zeros and a return make 520 bytes; with "cleartomark" and its return, 12
    // more, they are the 532 bytes seen in the transcripts.
    for (int line = 0; line < 8; ++line) trailer += std::string(64, '0') + '\r';
    const std::string large(5000, 'x');
    // In the case with "ab0\r", the second length of 534 covers all that follows the "a". The last
    // 532 bytes go out as text, beginning with the return, while the zero before it stays with the
    // "b" as a possible cipher byte. Lengths that are negative or longer than the data fail once
    // the first segment is out; an empty first segment or an MMType1 font fails before "begin".
    const struct {
        std::string subtype, lengths, data, transcript;
    } cases[] = {
        {"Type1", "/Length1 1 /Length2 2 /Length3 3", "abbccc", "begin[1:1]a[2:2]bb[1:3]ccc[3:0]done"},
        {"Type1", "/Length1 1 /Length2 2 /Length3 0", "abb",
         "begin[1:1]a[2:2]bb[1:532]" + trailer + "cleartomark\r[3:0]done"},
        {"TrueType", "/Length1 5000", large, "begin[1:5000]" + large + "[3:0]done"},
        // Counted in the encrypted part, the trailer is sent as text, and so are the zeros of a longer one, but for
        // those that a cipher byte could be.
        {"Type1", "/Length1 1 /Length2 534 /Length3 0", "abb" + trailer + "cleartomark\r",
         "begin[1:1]a[2:2]bb[1:532]" + trailer + "cleartomark\r[3:0]done"},
        {"Type1", "/Length1 1 /Length2 534 /Length3 0", "ab0\r" + trailer + "cleartomark",
         "begin[1:1]a[2:2]b0[1:532]\r" + trailer + "cleartomark[3:0]done"},
        {"Type1", "/Length1 1 /Length2 9 /Length3 0", "abb", "begin[1:1]afailed"},
        {"Type1", "/Length1 1 /Length2 -1 /Length3 0", "abb", "begin[1:1]afailed"},
        {"Type1", "/Length1 0 /Length2 2 /Length3 0", "abb", "failed"},
        {"MMType1", "/Length1 1 /Length2 2 /Length3 0", "abb", "failed"},
    };
    for (const auto& expected : cases) {
        SCOPED_TRACE(expected.subtype + expected.lengths);
        const PDFont font = load(embedded(expected.subtype), {PdfBuilder::stream(expected.lengths, expected.data)});
        const bool succeeds = expected.transcript.ends_with("done");
        Transcript transcript;
        EXPECT_EQ(transcript.extract(font), succeeds ? 0 : codeOf(DocError::FontProgramFailed));
        EXPECT_EQ(transcript.text, expected.transcript);
        EXPECT_EQ(PDFontWasExtracted(font), succeeds);
        // The vector is built from a count and a value: one warning after a failure, none after a
        // success.
        EXPECT_EQ(warnings(font), std::vector(!succeeds, codeOf(DocError::FontNotExtracted)));
    }
}

// A name may end at the plus, but the plus must be the seventh character: with seven capitals
// before it, the font is no subset.
TEST_F(EmbeddedTest, ASubsetHasSixCapitalsAndAPlus) {
    for (const char* name : {"ABCDEF+Own", "ABCDEF+"}) EXPECT_TRUE(PDFontIsSubset(load(type1(name)))) << name;
    for (const char* name : {"ABCDEF", "ABCDEf+Own", "ABCDEFG+Own"})
        EXPECT_FALSE(PDFontIsSubset(load(type1(name)))) << name;
}

class CachedProgramTest : public FontFixture {
protected:
    CachedProgramTest() {
        PCacheInit(KSGetDefaultFileSys(), asPathName((folder / "index").c_str()), folder.path().c_str(), 100'000);
    }
    // This body runs before `folder` and the fixture are destroyed, so the cache shuts down while
    // its directory still exists.
    ~CachedProgramTest() override { PCacheShutdown(); }

    PDFont loadProgram(const std::string& name, const std::string& data, uint32_t fileFlags = 0) {
        const PDFont font = load(embedded("TrueType", name), {PdfBuilder::stream("/Length1 3", data)});
        // The file is the one that load has just opened, so both settings have to follow it and
        // come before the extraction.
        lastFile().fileSys()->size = offsetof(KSFileSysRec, readAsync);  // so that it has `getFlags`
        lastFile().flags = fileFlags;
        return font;
    }
    static std::string extracted(PDFont font) {
        Transcript transcript;
        EXPECT_EQ(transcript.extract(font), 0U);
        return transcript.text;
    }

    ScratchDirectory folder;
};

TEST_F(CachedProgramTest, OnlyProgressiveFilesReadTheCopyAndOnlyIfItIsSound) {
    // Leaves "one" in the cache under this name. The next two fonts have the same name and length
    // but hold "two", so the text shows which source was read.
    extracted(loadProgram("Own", "one"));
    EXPECT_EQ(extracted(loadProgram("Own", "two", KSFileFlagsProgressive)), "begin[1:3]one[3:0]done");
    EXPECT_EQ(extracted(loadProgram("Own", "two")), "begin[1:3]two[3:0]done");

    // Empties each kept copy but leaves the index, which therefore still lists them.
    for (const std::string& name : folder.names()) {
        if (name != "index") folder.write(name, "");
    }
    // The damaged copy is noticed only after "begin" and the segment's announcement. That attempt
    // ends in "failed", and a second one starts over from the document, so a client has to accept
    // a new "begin" after a failure.
    EXPECT_EQ(extracted(loadProgram("Own", "new", KSFileFlagsProgressive)), "begin[1:3]failedbegin[1:3]new[3:0]done");
}

TEST_F(CachedProgramTest, SubsetsAndFontsOfEncryptedDocumentsAreNotKept) {
    const PDFont whole = loadProgram("Own", "one"), subset = loadProgram("ABCDEF+Own", "one");
    const PDFont secret = loadProgram("Secret", "one");
    OvoDocSetEncryptDict(secret->doc->objects(), OvoNewDict(secret->doc->objects(), true, 0));
    for (const PDFont font : {whole, subset, secret}) {
        // With this flag the font does not count as embedded until a copy has been kept. The
        // extraction in between makes one for `whole` alone, which shows that the other two are
        // refused.
        font->set(fonts::FontFlag::CachedOnly);
        EXPECT_FALSE(PDFontIsEmbedded(font));
        extracted(font);
        EXPECT_EQ(PDFontIsEmbedded(font), font == whole) << font->nameText();
    }
}

}  // namespace
}  // namespace vern::test
