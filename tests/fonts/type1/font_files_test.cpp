/*
 * Checks how a font name becomes the path of a Type 1 file, and how the segments of a PFB file are
 * read. Each test fills a scratch directory that serves as both the font directory and the profile
 * directory. Names are tried against the files there first and then against the entries of
 * rfx.ini.
 */
#include "fonts/type1/font_files.h"

#include <string>

#include "fonts/type1/engine_setup.h"
#include "fonts/type1/pfb_segments.h"
#include "platform/system/paths.h"
#include "support/files/files.h"
#include "tests/common/scratch_directory.h"
#include "tests/common/support_fixture.h"

namespace vern::fonts {
namespace {

using namespace std::string_literals;

class FontFiles : public test::SupportFixture {
protected:
    FontFiles() {
        VernSetFontDirectory(scratch_.path().c_str());
        VernSetProfileDirectory(scratch_.path().c_str());
    }
    // The engine shuts down while its directories are still set and scratch_ still exists, since
    // members are destroyed after this body.
    ~FontFiles() override {
        WFFontEngineShutdown();
        VernSetFontDirectory(nullptr);
        VernSetProfileDirectory(nullptr);
    }

    static std::string pathOf(const char* name, const char* directory = nullptr) {
        const auto& fileSys = T1GetDefaultFileSys();
        const OwnedPath path(fileSys.paths->pathInDirectory(asPathName(directory), name), {fileSys.files});
        return path ? platform::nativePath(pathText(path.get())) : "none";
    }

    // The segments of a file with these contents, each as its kind and its bytes.
    std::string segmentsOf(const std::string& contents) {
        // The four-byte buffer makes longer segments arrive in several reads, each adding its kind
        // again; the cursor carries the position between them.
        const OwnedFile file = openFile(nullptr, asPathName(scratch_.write("a.pfb", contents).c_str()), KSFileModeRead);
        fontengine::T1SegmentCursor cursor;
        uint8_t buffer[4];
        std::string found;
        while (const size_t count = WFReadPFBSegment(file.get(), buffer, cursor))
            found += std::to_string(int(cursor.kind)) + std::string(buffer, buffer + count);
        return found;
    }

    test::ScratchDirectory scratch_;
};

TEST_F(FontFiles, LookBesideTheLibraryAndThenInTheProfile) {
    scratch_.write("hv______.pfb", "");
    scratch_.write("PFM/zx______.mmm", "");
    // The font's own name sits at offset 84, after 2 + 82 bytes, and that name finds the entry,
    // not the menu name.
    const std::string metrics =
        scratch_.write("real.mmm", ("\x07\x01" + std::string(82, 'x') + "RealMM").append(90, 0));
    scratch_.write("rfx.ini",
                   "[Fonts]\n"
                   "Helvetica=/x/hv.pfm,/x/hv.pfb\n"
                   "Courier=/x/co.pfm, /x/co .pfb\n"
                   "  Two   Words\t=/x/tw.pfm,/x/tw.pfb,more\n"
                   "NoProgram=/x/np.pfm\n"
                   "[MMFonts]\n"
                   "Lost MM=/x/lost.mmm,/x/lost.pfb\n"
                   "Menu Name=" +
                       metrics + ",/x/real.pfb\n");

    // Helvetica is in both places and the file beside the library wins, but only in its exact
    // case; the profile ignores case and extra spaces. Its paths are returned without the files
    // having to exist. Lost MM has no readable metrics, so its entry's own name serves.
    const std::pair<const char*, std::string> cases[] = {
        {"Helvetica", scratch_ / "hv______.pfb"},
        {"ZarvoSansMM.MMM", scratch_ / "PFM/zx______.mmm"},
        {"helvetica", "/x/hv.pfb"},
        {"Courier", "/x/co.pfb"},
        {"two words", "/x/tw.pfb"},
        {"RealMM", "/x/real.pfb"},
        {"RealMM.MMM", metrics},
        {"Lost MM", "/x/lost.pfb"},
        {"Menu Name", "none"},
        {"NoProgram", "none"},
        {"Symbol", "none"},
        {"hv______.pfb", "none"},
    };
    for (const auto& [name, path] : cases) EXPECT_EQ(pathOf(name), path) << name;
}

TEST_F(FontFiles, ANameCannotLeadOutOfADirectory) {
    EXPECT_EQ(pathOf("Font", "/x/"), "/x/Font");
    EXPECT_EQ(pathOf("../Font", "/x"), "none");
}

TEST_F(FontFiles, SegmentsAreReadWithoutTheirHeaders) {
    const std::string text = "\x80\x01\x06\0\0\0"s + "abcdef", binary = "\x80\x02\x02\0\0\0"s + "gh";
    // Six bytes come as four and two, and the end marker hides the text after it.
    EXPECT_EQ(segmentsOf(text + binary + "\x80\x03" + text), "1abcd1ef2gh");
    // An empty segment must not be taken for the end, which a count of zero means to the caller.
    EXPECT_EQ(segmentsOf(binary + "\x80\x01\0\0\0\0"s + binary), "2gh2gh");
    // The length claims over four billion bytes, but reading stops after the two present.
    EXPECT_EQ(segmentsOf("\x80\x02\xFF\xFF\xFF\xFFxy"), "2xy");
    EXPECT_EQ(segmentsOf("%!PS-Font"), "");
}

}  // namespace
}  // namespace vern::fonts
