/*
 * Checks how the font platform finds its files and reports its state: the directory of the fonts
 * it needs, the description of how a font is drawn, the profile files, and the values it keeps for
 * a host. The FontPlatform tests use a scratch directory for profiles, and one also uses it for
 * fonts. These directories are settings of the library rather than of a document, so the fixture
 * sets them back afterwards. The last two tests need no document and run without the fixture.
 */
#include <filesystem>

#include "fonts/errors.h"
#include "platform/system/directories.h"
#include "platform/system/paths.h"
#include "tests/common/scratch_directory.h"
#include "tests/fonts/font_fixture.h"

namespace vern::test {
namespace {

using namespace std::string_literals;

class FontPlatform : public FontFixture {
protected:
    FontPlatform() : FontFixture(FontServers::Platform) { VernSetProfileDirectory(scratch_.path().c_str()); }
    // Null returns each setting to its default, and this happens before scratch_ is destroyed.
    ~FontPlatform() override {
        VernSetProfileDirectory(nullptr);
        VernSetFontDirectory(nullptr);
    }

    // What WFGetSubstitutedFont says, in words.
    static std::string describe(PDFont font) {
        // The outputs start with wrong values, so one that the call leaves unwritten shows up in
        // the text.
        char name[kWFFontNameSize] = "stale";
        KSAtom kind = 1;
        KSBool embedded = true, reencoded = true;
        const bool substituted = WFGetSubstitutedFont(font, nullptr, name, &kind, &embedded, &reencoded);
        return (kind == 0 ? "unbound" : KSAtomGetString(kind)) + (substituted ? ", substituted by "s + name : "") +
               (embedded ? ", embedded" : "");
    }

    ScratchDirectory scratch_;
};

TEST_F(FontPlatform, StartsFromAnyDirectoryAndNamesAMissingFont) {
    // The library is shut down first so that PDInitialize can be made to fail and then run again.
    PDShutdown();
    const auto before = std::filesystem::current_path();
    std::filesystem::current_path(scratch_.path());

    VernSetFontDirectory(scratch_.path().c_str());
    // Each round adds the file that was just reported, so the next start gets one font further: an
    // empty directory lacks ZarvoSansMM, and once zx______.pfb exists ZarvoSerifMM is named. Empty
    // files are enough for this check.
    for (const auto& [font, file] : {std::pair{"ZarvoSansMM", "zx______.pfb"},
                                     {"ZarvoSerifMM", "zy______.pfb"},
                                     {"ZapfDingbats", "zd______.pfb"}}) {
        EXPECT_RAISES(FontServerError::FontsMissing, PDInitialize());
        EXPECT_STREQ(VernGetMissingFont(), font);
        scratch_.write(file, "");
    }

    // The working directory is still the scratch one here, so this start shows that the default
    // fonts are found without relying on it.
    VernSetFontDirectory(nullptr);
    PDInitialize();
    EXPECT_EQ(VernGetMissingFont(), nullptr);
    const PDFont font = load(type1("Times-Roman"));
    PDFontGetRef(font);
    EXPECT_EQ(describe(font), "Type1");
    std::filesystem::current_path(before);
}

TEST_F(FontPlatform, TellsHowAFontIsDrawnUntilItsDocumentIsReset) {
    const PDDoc doc = openWith({type1("Helvetica-Bold"), type1("Absent", descriptor() + widthsFrom(65, 1, "600"))});
    const PDFont standard = fontAt(doc, 0), absent = fontAt(doc, 1);
    char name[kWFFontNameSize];
    uint32_t style = 0;
    // Until a font has a ref it has no server kind, and it counts as substituted with an empty
    // name.
    EXPECT_EQ(describe(standard), "unbound, substituted by ");
    EXPECT_FALSE(WFGetRFXFontCharacteristics(standard, name, &style));

    PDFontGetRef(standard);
    PDFontGetRef(absent);
    EXPECT_EQ(describe(standard), "Type1");
    EXPECT_EQ(describe(absent), "Type1, substituted by ZarvoSansMM");
    EXPECT_TRUE(WFGetRFXFontCharacteristics(standard, name, &style));
    EXPECT_STREQ(name, "Helvetica-Bold");

    WFResetPDDocWithFontTable(doc);
    EXPECT_FALSE(PDFontHaveRef(standard) || PDFontHaveRef(absent));
}

TEST_F(FontPlatform, ReadsProfilesFromTheirDirectoryOrElseBesideTheLibrary) {
    const auto pathOf = [](const char* file) { return std::string(Block<char>(WFGetPrivateProfilePath(file)).get()); };
    // Gives the returned length followed by the whole buffer. The buffer is filled with question
    // marks first, so bytes left unwritten would be seen.
    const auto read = [](const char* key, int32_t size) {
        std::string buffer(size, '?');
        const int32_t length = WFGetPrivateProfileString("View", key, "none", buffer.data(), size, "HOST.INI");
        return std::to_string(length) + buffer;
    };
    // No HOST.INI exists in the profile directory yet, so the path falls back to the library's
    // directory and the number to its default.
    EXPECT_EQ(pathOf("HOST.INI"), platform::libraryDirectory() + "\\HOST.INI");
    EXPECT_EQ(WFGetPrivateProfileInt("View", "Zoom", 7, "HOST.INI"), 7);

    scratch_.write("HOST.INI", "[View]\nZoom=150\nTool=hand\n");
    EXPECT_EQ(platform::nativePath(pathOf("HOST.INI")), scratch_ / "HOST.INI");
    EXPECT_EQ(WFGetPrivateProfileInt("View", "Zoom", 7, "HOST.INI"), 150);
    // Four bytes hold three characters and a null, so "hand" is cut to "han" and the length is 3.
    // The s suffix keeps the nulls in the expected string.
    EXPECT_EQ(read("Tool", 4), "3han\0"s);
    EXPECT_EQ(read("Other", 5), "4none\0"s);
    // A null key lists the section's keys, each ended by a null, with one more null after the
    // last. The length leaves out that final null: 10 of 11 bytes.
    EXPECT_EQ(read(nullptr, 11), "10Zoom\0Tool\0\0"s);
    // When the list is cut, two nulls still end it, so 8 bytes leave room for 6: "Zoom", its null
    // and "T".
    EXPECT_EQ(read(nullptr, 8), "6Zoom\0T\0\0"s);
}

TEST(HostValues, AreKeptApartAndTheEngineIsAlwaysTheLibrarysOwn) {
    WFAppIsInitialized(1);
    WFSetBackdoorScaling(2);
    WFFontTableRebuilt();
    WFIsFirstLaunch();
    WFTossEmbeddedFonts();
    EXPECT_EQ(WFIsAppInitialized(), 1U);
    EXPECT_EQ(WFGetBackdoorScaling(), 2U);
    EXPECT_TRUE(WFHasFontTableBeenRebuilt());
    WFDoneWithFontRebuild();
    EXPECT_FALSE(WFHasFontTableBeenRebuilt());

    char version[8];
    WFGetRFXVersion(version);
    EXPECT_STREQ(version, "02.001");
    EXPECT_TRUE(WFMarkPrintJob());
    EXPECT_FALSE(WFUsingSystemRFX() || WFUsingLoadableRFX() || FSTextServerCreateLVR());
}

TEST(DriverInfo, IsCutToFitAndCanBeForgotten) {
    char name[kWFDriverNameSize];
    uint16_t value = 0;
    // A name that is too long is cut to the buffer size less one for the null, while the value is
    // kept whole.
    EXPECT_EQ(WFSetDriverInfo(std::string(100, 'd').c_str(), 5), kWFDriverNameSize);
    EXPECT_EQ(WFGetDriverInfo(name, &value), std::string(kWFDriverNameSize - 1, 'd'));
    EXPECT_EQ(value, 5);

    // A null name clears the record, and the value passed with it is dropped: it reads back as 0,
    // not 5.
    EXPECT_EQ(WFSetDriverInfo(nullptr, 5), 0);
    EXPECT_EQ(WFGetDriverInfo(name, &value), nullptr);
    EXPECT_EQ(value, 0);
}

}  // namespace
}  // namespace vern::test
