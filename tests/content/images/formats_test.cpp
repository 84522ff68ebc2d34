// What image dictionaries mean, and what becomes of bad ones.
#include "objects/errors.h"
#include "tests/content/images/image_page.h"

namespace vern::test {
namespace {

// Draws tiny images whose samples are written out by hand and checks single pixels, the first
// error in the log or the error raised. Most cases go through the page twice, as an inline image
// and as an XObject, because the two share the meaning of their entries but part ways when an
// image cannot be used. The later tests cover the gray square drawn in place of an image, and very
// long sides.
TEST_F(ImageTest, ColoursOfEveryKindOfSample) {
    const std::string separation = "[/Separation /Ink /DeviceCMYK null]";
    const struct {
        std::string entries, hex;
        uint32_t left, right;
        ContentError logged{};
    } cases[] = {
        {"/BPC 8 /CS /G", "00 80", Sheet::kBlack, kGray},
        {"/BPC 2 /CS /G /D [1 0]", "10", Sheet::kWhite, 0xAAAAAA},
        {"/BitsPerComponent 4 /ColorSpace /DeviceRGB", "F00 00F", Sheet::kRed, Sheet::kBlue},
        {"/BPC 1 /CS /CC", "6A", Sheet::kRed, Sheet::kGreen},
        {"/BPC 1 /CS [/CalCMYK << >>]", "6A", Sheet::kRed, Sheet::kGreen},
        {"/BPC 4 /CS [/I /RGB 1 <FF0000 0000FF>]", "1F", Sheet::kBlue, Sheet::kBlue},
        {"/BPC 1 /CS [/Indexed /CMYK 1 <00FFFF00 FF00FF00>] /D [1 0]", "40", Sheet::kGreen, Sheet::kRed},
        {"/BPC 8 /CS " + separation, "FF 7F", Sheet::kBlack, kGray},
        {"/BPC 8 /D [1 0] /CS " + separation, "FF 00", Sheet::kWhite, Sheet::kBlack},
        {"/CS [/I " + separation + " 1 <FF 7F>]", "40", Sheet::kBlack, kGray},
        {"/IM true", "40", Sheet::kRed, Sheet::kWhite},
        {"/IM true /D [1 0]", "40", Sheet::kWhite, Sheet::kRed},
        {"/CS [/I /RGB 1 <FF0000 00FF>]", "40", Sheet::kRed, Sheet::kGreen, ContentError::BadColorTable},
        {"/BPC 8 /CS /RGB", "0000FF FF", Sheet::kBlue, Sheet::kRed, ContentError::ImageDataTooShort},
    };
    // In the two-bit case 0x10 holds the samples 0 and 1, which /D [1 0] turns into 1 and 2/3,
    // that is white and 0xAA. In the CMYK cases 0x6A is 0110 1010, magenta with yellow and then
    // cyan with yellow: red and green. An index past the end of the table takes the last colour,
    // as F does in 1F. Bytes lacking in a table or in the samples count as zero, and the error is
    // logged.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entries);
        // The fill colour matters only to the masks, which paint it where a sample is 0 unless /D
        // turns them round.
        const std::string placement = std::string("1 0 0 rg ") + kWholeSheet;
        for (const auto file : {inlineFile, xobjectFile}) {
            // Default arguments are lost when a function is called through a pointer, so the empty
            // resources are spelled out.
            const PDPage page = pageOf(file("/W 2 /H 1 /Filter /AHx " + c.entries, c.hex + ">", placement, ""));
            const Sheet sheet;
            sheet.draw(page);
            EXPECT_EQ(sheet.at(25, 50), c.left);
            EXPECT_EQ(sheet.at(75, 50), c.right);
            EXPECT_EQ(firstLogged(page).first, codeOf(c.logged));
        }
    }
}

TEST_F(ImageTest, CalibratedSpacesFollowThePreference) {
    // With a gamma of 1 the sample is linear light: 128 of 255 shows as (128 / 255)^(1 / 2.2) *
    // 255, about 186. Without calibration it stays 128.
    const std::string linear = "[/CalGray << /WhitePoint [0.9505 1 1.089] /Gamma 1 >>]";
    const std::string files[] = {
        inlineFile("/W 1 /H 1 /BPC 8 /CS " + linear, "\x80"),
        xobjectFile("/W 1 /H 1 /BPC 8 /CS /G", "\x80", kWholeSheet, "/ColorSpace << /DefaultGray " + linear + " >>"),
    };
    for (const std::string& file : files) {
        const PDPage page = pageOf(file);
        for (const bool calibrated : {false, true}) {
            // The page stays open between the two draws, so the preference has to take effect on a
            // page already drawn.
            PDPrefSetCalColor(calibrated);
            EXPECT_NEAR(uint8_t(pixelsOf(page)[0]), calibrated ? 186 : 128, 2);
        }
    }
}

TEST_F(ImageTest, ImpossibleImagesAreRefused) {
    // The width 21846 is refused for its row: three bytes a pixel make 65538. The colour table
    // that ends at 256 has one entry more than eight bits can name.
    const std::pair<const char*, ContentError> cases[] = {
        {"/W 65537 /H 1", ContentError::BadImage},
        {"/W 1 /H -1", ContentError::BadImage},
        {"/W 0 /H 1", ContentError::BadImage},
        {"/W 21846 /H 1 /BPC 8 /CS /RGB", ContentError::BadImage},
        {"/W 1 /H 1 /BPC 3", ContentError::BadImage},
        {"/W 1 /H 1 /CS [/I /RGB 256 ()]", ContentError::BadImage},
        {"/W 1 /H 1 /CS [/I 7 1 ()]", ContentError::BadImage},
        {"/W 1 /H 1 /CS /Pattern", ContentError::BadImage},
        {"/W 1 /H 1 /BPC 2 /IM true", ContentError::BadImageMask},
    };
    for (const auto& c : cases) {
        EXPECT_RAISES(c.second, pixelsOf(pageOf(inlineFile(c.first, "x")))) << c.first;
        EXPECT_RAISES(c.second, pixelsOf(pageOf(xobjectFile(c.first, "x")))) << c.first;
    }
}

TEST_F(ImageTest, AnUnusableXObjectIsPassedOverButAnInlineImageEndsThePage) {
    const struct {
        const char* entries;
        ContentError logged, raised;
    } cases[] = {
        {"/W 1 /H 1 /CS /Hue", ContentError::UnknownColorSpace, ContentError::BadImage},
        {"/W 1 /H 1 /D [0 1 0 1 0 1 0 1 0]", ContentError::BadDecodeArray, ContentError::BadImage},
        {"/W 1 /H 1 /Filter /Squeeze", ContentError::UnknownImageFilter, ContentError::UnknownImageFilter},
    };
    // An XObject is a stream of its own, so the page can go on without it. The data of an inline
    // image lie in the content itself, and there the error is raised.
    for (const auto& c : cases) {
        const PDPage page = pageOf(xobjectFile(c.entries, "x"));
        EXPECT_TRUE(pixelsOf(page) == Sheet().pixels()) << c.entries;
        EXPECT_EQ(firstLogged(page).first, codeOf(c.logged));
        EXPECT_RAISES(c.raised, pixelsOf(pageOf(inlineFile(c.entries, "x"))));
    }
}

TEST_F(ImageTest, OneStrayTokenMayStandBeforeEI) {
    for (const bool twoTokens : {false, true}) {
        // One byte, x, is all the data a one-bit image of one pixel needs, so what follows it is
        // read as tokens up to EI.
        const PDPage page = pageOf(inlineFile("/W 1 /H 1", twoTokens ? "x 1 2" : "x 1"));
        pixelsOf(page);
        EXPECT_EQ(firstLogged(page).first, twoTokens ? codeOf(ContentError::MissingEI) : 0);
    }
    // An error in reading the stray token itself is raised, not taken for a lacking EI.
    EXPECT_RAISES(SyntaxError::StringTooLong, pixelsOf(pageOf(inlineFile("/W 1 /H 1", "x (" + std::string(600, 'a')))));
}

TEST_F(ImageTest, WhatAnInlineImageRefersToSurvivesIt) {
    const PDPage page = pageOf(inlineFile("/W 1 /H 1 /X [1 0 R] /Y 1 0 R", "x"));
    pixelsOf(page);
    // The image's own dictionary is gone by now, but the objects it pointed to belong to the
    // document and must still be there.
    const OvoObj pages = OvoDictGet(PDPageGetOvoObj(page), KSAtomFromString("Parent"));
    EXPECT_EQ(OvoObjGetType(pages), OvoDict);
}

TEST_F(ImageTest, AGraySquareStandsInForWhatIsNotDrawn) {
    const auto colorOf = [&](const std::string& file) {
        const Sheet sheet;
        sheet.draw(pageOf(file));
        return sheet.at(50, 50);
    };
    const std::string black(1025 * 128, 0);
    // This filter is unknown, as in the test where a single pixel left the sheet blank, but an
    // image of this size leaves a gray square.
    EXPECT_EQ(colorOf(xobjectFile("/W 8000 /H 100 /Filter /Squeeze", black)), kGray);
    EXPECT_EQ(colorOf(inlineFile("/W 65535 /H 65535 /BPC 8 /F /AHx", "00>")), kGray);

    PDPrefSetLargeImages(false);
    // With large images turned off, 128 * 1024 = 131072 bytes are still drawn, and one row more is
    // not.
    EXPECT_EQ(colorOf(xobjectFile("/W 128 /H 1024 /BPC 8", black)), Sheet::kBlack);
    EXPECT_EQ(colorOf(xobjectFile("/W 128 /H 1025 /BPC 8", black)), kGray);
}

TEST_F(ImageTest, SidesOfMoreThanFifteenBits) {
    const std::string halves = std::string(30000, 0) + std::string(30000, '\x80');
    const Sheet wide, tall;
    wide.draw(pageOf(xobjectFile("/W 60000 /H 1 /BPC 8", halves)));
    // 60000 is more than a signed 16-bit number holds. Each pixel covers 600 samples, so the
    // change at sample 30000 falls exactly between pixels 49 and 50.
    EXPECT_EQ(std::pair(wide.at(49, 0), wide.at(50, 99)), std::pair(Sheet::kBlack, kGray));
    tall.draw(pageOf(xobjectFile("/W 1 /H 60000 /BPC 8", halves)));
    // The first row is at the top, so the black half lies at y = 50 and above.
    EXPECT_EQ(std::pair(tall.at(0, 50), tall.at(99, 49)), std::pair(Sheet::kBlack, kGray));
}

}  // namespace
}  // namespace vern::test
