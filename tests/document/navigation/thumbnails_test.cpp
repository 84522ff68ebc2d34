/*
 * Decodes page thumbnails and compares the pixels drawn into a memory device, then tries damaged
 * data, failing reads, scarce memory and the order of releases. Most tests load a page whose
 * thumbnail is object 5 and acquire it through the page, and some point the page at object 7
 * afterwards. A thumbnail is counted, and a held one keeps its document open even after the caller
 * has closed it.
 */
#include "document/document.h"
#include "support/files/errors.h"
#include "tests/common/limits.h"
#include "tests/document/navigation/fixture.h"

namespace vern::test {
namespace {

using namespace std::string_literals;

class ThumbnailTest : public NavigationFixture {
protected:
    static std::string image(int width, int height, int bits, const std::string& space, const std::string& data) {
        return PdfBuilder::stream("/Width " + std::to_string(width) + " /Height " + std::to_string(height) +
                                      " /BitsPerComponent " + std::to_string(bits) + " /ColorSpace " + space,
                                  data);
    }

    // Objects 6 and 7 are a palette and another thumbnail.
    void loadThumb(const std::string& thumb) {
        // The palette has nine bytes, enough for three RGB colors (abc, def, ghi) or nine grays.
        load(fileWith({thumb, PdfBuilder::stream("", "abcdefghi"), image(1, 2, 8, "/DeviceGray", "xy")},
                      "/Thumb 5 0 R"));
    }

    void showThumb(int number) { OvoDictPut(object(3), "Thumb"_atom, object(number)); }

    // Its pixels, three characters each.
    static std::string drawn(PDThumb thumb) {
        uint16_t width = 0, height = 0;
        PDThumbGetSize(thumb, &width, &height);
        const HDC dc = VernDCCreate(width, height);
        const GFPort port = GFNewDCPort(dc, nullptr);
        EXPECT_EQ(PDThumbDraw(thumb, port), 1);
        // The string copies the pixels, which must happen before the device that owns them is
        // destroyed.
        const std::string pixels(asText({VernDCGetPixels(dc).bits, size_t(3 * width * height)}));
        GFDisposePort(port);
        VernDCDestroy(dc);
        return pixels;
    }
};

TEST_F(ThumbnailTest, AreDrawnInTheirColors) {
    // The second case pads its rows of three bytes to four. Four-bit samples 3 and 4 widen to 0x33
    // and 0x44, the characters 3 and D. Index 0xFF is beyond the palette and takes its last color,
    // ghi. In the last case 0xC4 is 11 00 01 in pairs of bits: entries 3, 0 and 1, or d, a and b.
    const std::pair<std::string, std::string> cases[] = {
        {image(1, 2, 8, "/DeviceRGB", "abcdef"), "abcdef"},
        {image(1, 2, 8, "/DeviceRGB", "abc.def."), "abcdef"},
        {image(2, 1, 4, "[/DeviceGray]", "\x34"), "333DDD"},
        {image(3, 1, 8, "[/Indexed /DeviceRGB 2 6 0 R]", "\2\0\xFF"s), "ghiabcghi"},
        {image(3, 1, 2, "[/Indexed /DeviceGray 3 6 0 R]", "\xC4"), "dddaaabbb"},
    };
    for (const auto& [thumb, pixels] : cases) {
        loadThumb(thumb);
        EXPECT_EQ(drawn(PDPageAcquireThumb(page)), pixels) << thumb;
    }
}

TEST_F(ThumbnailTest, OneDamagedThumbnailEndsThemAll) {
    // Several numbers would look harmless if cut to 16 bits: 65537 becomes 1, 65544 becomes 8 and
    // 65536 becomes 0. The first image has seven bytes, neither the six of tight rows nor the
    // eight of padded ones, and a palette up to index 3 needs twelve bytes where nine exist.
    for (const std::string& thumb : {
             image(1, 2, 8, "/DeviceRGB", "abcdefg"),
             image(1, 1, 8, "/DeviceCMYK", "abcd"),
             image(65537, 1, 8, "/DeviceGray", "a"),
             image(1, -1, 8, "/DeviceGray", "a"),
             image(32767, 32767, 8, "/DeviceGray", "a"),
             image(1, 1, 65544, "/DeviceGray", "a"),
             image(1, 1, 8, "[/Indexed /DeviceRGB 3 6 0 R]", "a"),
             image(1, 1, 8, "[/Indexed /DeviceGray 65536 6 0 R]", "a"),
             image(1, 1, 8, "[/Indexed /DeviceGray 0]", "a"),
         }) {
        loadThumb(thumb);
        const MemoryLimit limit(1000000);
        EXPECT_RAISES(DocError::BadThumbnail, PDPageAcquireThumb(page)) << thumb;
        // Even a sound thumbnail is now withheld, with null and no second error.
        showThumb(7);
        EXPECT_EQ(PDPageAcquireThumb(page), nullptr);
    }
}

TEST_F(ThumbnailTest, ASlowFileOrALackOfMemoryLeavesNoMark) {
    loadThumb(image(200, 200, 8, "/DeviceGray", std::string(40000, 'a')));
    // Looks the object up now, so that the failure set next meets a later read.
    OvoObjGetType(object(5));
    lastFile().failAt(1, kFileErrorTimedOut);
    EXPECT_RAISES(FileError::TimedOut, PDPageAcquireThumb(page));

    PDThumb thumb = nullptr;
    // Each round lets one more allocation succeed, so every point of failure is passed in turn;
    // the bound ends the loop if none succeeds.
    for (uint64_t successes = 0; !thumb && successes < 100; ++successes) {
        const FailingAllocations failing(successes);
        raisedBy([&] { thumb = PDPageAcquireThumb(page); });
    }
    EXPECT_EQ(drawn(thumb), std::string(120000, 'a'));
}

TEST_F(ThumbnailTest, IsSharedFollowsItsPageAndHoldsTheDocument) {
    loadThumb(image(1, 1, 8, "/DeviceGray", "a"));
    const PDThumb thumb = PDPageAcquireThumb(page);
    PDThumbRelease(thumb);
    EXPECT_RAISES(GeneralError::ReleasedTooOften, PDThumbRelease(thumb));
    // The same record is given out again, and together with the next call it is held twice.
    EXPECT_EQ(PDPageAcquireThumb(page), thumb);
    showThumb(7);
    EXPECT_EQ(PDPageAcquireThumb(page), thumb);

    PDPageRelease(page);
    PDDocClose(doc);
    // One of the two holds remains, so it can still be drawn, now with the image of object 7.
    PDThumbRelease(thumb);
    EXPECT_EQ(drawn(thumb), "xxxyyy");
    PDThumbRelease(thumb);
    // The last release let the document go, and the old handle is refused from here on.
    EXPECT_TRUE(document::openDocuments().empty());
    EXPECT_RAISES(GeneralError::BadArgument, PDThumbDraw(thumb, nullptr));
}

TEST_F(ThumbnailTest, OneThatWasGivenBackUnderPressureIsDecodedAgain) {
    constexpr int kSide = 400;
    PdfBuilder pdf = PdfBuilder::onePage("", "", "/Thumb 5 0 R");
    pdf.add(image(kSide, kSide, 8, "/DeviceGray", std::string(kSide * kSide, 'a')));
    pdf.add("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 99 99] /Thumb 7 0 R >>");
    pdf.add(image(1, 1, 8, "/DeviceGray", "b"));
    pdf.set(2, "<< /Type /Pages /Count 2 /Kids [3 0 R 6 0 R] >>");
    load(pdf.finish());
    const PDThumb large = PDPageAcquireThumb(page), held = PDPageAcquireThumb(PDDocAcquirePage(doc, 1));
    PDThumbRelease(large);
    {
        // The allocation has to succeed at the expense of the released image; the held one must
        // survive.
        const MemoryLimit limit(0);
        EXPECT_NE(Block<void>(KSmalloc(kSide * kSide / 2)), nullptr);
    }
    EXPECT_EQ(drawn(held), "bbb");
    EXPECT_EQ(drawn(PDPageAcquireThumb(page)), std::string(3 * kSide * kSide, 'a'));
}

TEST(Thumbnail, PreferredColorsAreACubeGraysAndWhite) {
    uint8_t table[kPDThumbColorTableSize];
    PDThumbGetPreferredColorTable(table);
    // Blue runs fastest in steps of 0x33, so 1 is 0x000033 and 36 is 0x330000. The grays leave out
    // the multiples of 0x33, which the cube has already: 216 is 0x11, 217 is 0x22 and 218 is 0x44.
    // Ten of them end at 225, and white fills the rest.
    const std::pair<int, int> entries[] = {{1, 0x000033},   {36, 0x330000},  {215, 0xFFFFFF}, {216, 0x111111},
                                           {218, 0x444444}, {225, 0xEEEEEE}, {226, 0xFFFFFF}, {255, 0xFFFFFF}};
    for (const auto& [index, color] : entries) {
        EXPECT_EQ(table[3 * index] << 16 | table[3 * index + 1] << 8 | table[3 * index + 2], color) << index;
    }
}

TEST(Thumbnail, PreferredColorsForNoTableAreNothing) { EXPECT_EQ(PDThumbGetPreferredColorTable(nullptr), 0); }

}  // namespace
}  // namespace vern::test
