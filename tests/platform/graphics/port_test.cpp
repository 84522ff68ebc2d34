/*
 * Exercises the objects around the drawing calls: device contexts and their pixels, ports made on
 * them, memory devices over the caller's own bits, and colour conversion. Control runs from a
 * surface or device to a port and then to a fill or image, after which the test reads bytes back.
 * Ports are disposed of before the context or device they draw on. Sheet bundles a port with its
 * pixels where the setup itself is not under test.
 */
#include "tests/platform/graphics/sheet.h"

namespace vern::test {
namespace {

using namespace graphics;
using gdi::Rgb;

TEST(Surfaces, AreWhiteAndTheSizeAskedFor) {
    EXPECT_EQ(VernWindowCreate(0, 1), nullptr);
    EXPECT_EQ(VernDCCreate(1, 32768), nullptr);

    HDC dc = VernDCCreate(40, 2);
    GFPort port = GFNewDCPort(dc, nullptr);
    VernDCClear(dc, 1, 2, 3);
    EXPECT_FALSE(VernDCResize(dc, -1, 1));
    // The refused resize must leave the old pixels alone. Two rows of 40 * 3 bytes make 240, so
    // these three are the last pixel.
    EXPECT_EQ(Bytes8(VernDCGetPixels(dc).bits + 237, VernDCGetPixels(dc).bits + 240), (Bytes8{1, 2, 3}));

    ASSERT_TRUE(VernDCResize(dc, 1, 100));
    GFFillDeviceRect(port, {0, 99, 500, 500});
    // Asked for again, since the resize changed the surface. The port made before it draws into
    // the new pixels: the rectangle is cut to row 99, bytes 297 to 299, and row 98 stays white.
    const VernPixels pixels = VernDCGetPixels(dc);
    EXPECT_EQ(pixels.rowBytes, 3);
    EXPECT_EQ(Bytes8(pixels.bits + 294, pixels.bits + 300), (Bytes8{255, 255, 255, 0, 0, 0}));
    GFDisposePort(port);
    VernDCDestroy(dc);
}

TEST(Ports, LiveInTheCallersMemory) {
    HDC dc = VernDCCreate(1, 1);
    // The allocator counts this down and hands out a single block. The first port must therefore
    // fit in one allocation, and the second, which gets null, must fail to be made. The pointer to
    // the count comes back to the procedures as their last argument.
    int allowed = 1;
    const PDMemProcs memory{
        [](size_t size, void* left) { return (*static_cast<int*>(left))-- > 0 ? std::malloc(size) : nullptr; },
        [](void* block, void*) { std::free(block); }, &allowed};
    GFPort port = GFNewDCPort(dc, &memory);
    EXPECT_NE(port, nullptr);
    EXPECT_EQ(GFNewDCPort(dc, &memory), nullptr);
    GFDisposePort(port);
    VernDCDestroy(dc);
}

TEST(Ports, AWindowIsDrawnThroughTheContextThatItsProcedureNames) {
    Sheet sheet;
    HDC dc = VernDCCreate(1, 1);
    const GFPortProc answer = [](int32_t query, void*, void* result, void* data) -> KSBool {
        *static_cast<HDC*>(result) = static_cast<HDC>(data);
        return query == kGFQueryDeviceContext;
    };
    GFSetPortProc(sheet.port(), answer, dc);
    GFBeginDrawing(sheet.port(), true);
    // The procedure was asked when drawing began, so the fill goes to the other context and leaves
    // no ink on the sheet.
    EXPECT_EQ(sheet.run("0 0 9 9 re f").ink(), 0);
    EXPECT_EQ(VernDCGetPixels(dc).bits[0], 0);
    VernDCDestroy(dc);
}

TEST(Ports, DrawingsNestAndOnlyTheOutermostAsksForTheContext) {
    Sheet sheet;
    int asked = 0;
    const GFPortProc answer = [](int32_t, void*, void* result, void* data) -> KSBool {
        ++*static_cast<int*>(data);
        *static_cast<HDC*>(result) = nullptr;
        return true;
    };
    GFSetPortProc(sheet.port(), answer, &asked);
    // The leading end must not push the depth below zero. The first begin asks, the nested one
    // does not, and the one end leaves a drawing open. The next loop closes that first, so its
    // begin is outermost again and asks a second time.
    for (const bool begin : {false, true, true, false}) GFBeginDrawing(sheet.port(), begin);
    EXPECT_EQ(asked, 1) << "an end without a beginning counts for nothing";
    for (const bool begin : {false, true, false}) GFBeginDrawing(sheet.port(), begin);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(sheet.run("0 0 9 9 re f").ink(), 81) << "a window that is given no context draws into its own";
}

TEST(Ports, SettingTheMatrixReplacesWhatWasConcatenated) {
    Sheet sheet;
    // Scales by 2 and moves by (10, 20): a 5 by 5 square covers pixels 10 to 19 across and 20 to
    // 29 down, 100 in all. Anything left of the earlier scale or rotation would change that.
    const FixedMatrix doubled{2 * kFixedOne, 0, 0, 2 * kFixedOne, fixed(10), fixed(20)};
    GFSetMatrix(sheet.run("3 3 scale 40 0 translate 30 rotate").port(), &doubled);
    EXPECT_EQ(sheet.run("0 0 5 5 re f").ink(), 100);
    EXPECT_EQ(sheet.at(10, 20), gdi::kBlack);
    EXPECT_EQ(sheet.at(19, 29), gdi::kBlack);
}

TEST(Ports, AMatrixTooLargeForFixedComesInFloats) {
    Sheet sheet;
    FixedMatrix matrix;
    FloatMatrix floats;
    // The first Q has no matching q and is ignored, so one level is saved. The scales multiply to
    // 2 * 30000 = 60000, which only the float form can report; after the next Q, v is 3 * 7 = 21.
    sheet.run("Q 2 3 scale 5 7 translate q 30000 1 scale");
    EXPECT_EQ(GFGetSaveLevel(sheet.port()), 1);
    EXPECT_EQ(GFGetDeviceMatrix(sheet.port(), &matrix, &floats), GFMatrixForm::FloatOnly);
    EXPECT_EQ(floats.a, 60000);
    EXPECT_EQ(GFGetDeviceMatrix(sheet.run("Q").port(), &matrix, nullptr), GFMatrixForm::Fixed);
    EXPECT_EQ(matrix.v, fixed(21));
}

TEST(MemoryDevices, DrawIntoTheCallersBitsWhereverTheyAreMoved) {
    GFDeviceEnum screens;
    ASSERT_TRUE(GFBeginDeviceEnum(&screens));
    GFBitmapDesc bitmap = *GFNextDevice(&screens)->bitmap;
    EXPECT_EQ(GFNextDevice(&screens), nullptr);
    GFEndDeviceEnum(&screens);

    Bytes8 bits(16, 9);
    bitmap.bounds = {0, 0, 2, 2};
    bitmap.bits = bits.data();
    // Two RGB pixels need 6 bytes, so a row of 5 is refused; 8 leaves two bytes of padding, which
    // drawing must not touch.
    bitmap.rowBytes = 5;
    GFDevice device;
    EXPECT_FALSE(GFInitMemDevice(&device, "test", &bitmap));
    bitmap.rowBytes = 8;
    ASSERT_TRUE(GFInitMemDevice(&device, "test", &bitmap));

    GFPort port = GFNewPort(nullptr, &device);
    // The port already exists when the bounds move, and must follow them. The fill meets one
    // pixel, (-10, 21), which is row 1, column 1: byte 8 + 3 = 11.
    const Rect16 moved{-11, 20, -9, 22};
    GFSetMemDeviceBounds(&device, &moved, bits.data(), 8);
    runProgram(port, "1 0 1 rg -10 21 50 50 re f");
    EXPECT_EQ(bits, (Bytes8{9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 255, 0, 255, 9, 9}));

    // With no bitmap there is nowhere to put pixels; the fill just has to return.
    device.bitmap = nullptr;
    runProgram(port, "f");
    GFDisposePort(port);
    GFFinishDevice(&device);
}

TEST(MemoryDevices, AreThePixelPortsOnlyDevice) {
    Bytes8 bits(3, 9);
    GFBitmapDesc bitmap{{0, 0, 1, 1}, bits.data(), 3, kGFRGB, 24};
    GFDevice device;
    ASSERT_TRUE(GFInitMemDevice(&device, "test", &bitmap));
    GFPort port = GFNewPort(nullptr, &device);
    EXPECT_EQ(GFGetPortKind(port), kGFPixelPort);

    GFDeviceEnum walk;
    ASSERT_TRUE(GFBeginPortDeviceEnum(port, &walk));
    EXPECT_EQ(GFNextPortDevice(&walk), &device);
    EXPECT_EQ(GFNextPortDevice(&walk), nullptr);
    GFEndPortDeviceEnum(&walk);
    ASSERT_TRUE(GFBeginPortDeviceEnum(port, &walk));
    GFEndPortDeviceEnum(&walk);
    EXPECT_EQ(GFNextPortDevice(&walk), nullptr) << "an ended walk finds nothing more";
    GFDisposePort(port);
}

TEST(MemoryDevices, OfOneBitFollowTheirDecode) {
    const Fixed setIsInk[] = {kFixedOne, 0};
    // Both cases draw the same marks, and the expected bytes are each other's complement. The
    // bounds start at x = 5, so the fill from 7.7 to 14.7 takes pixels 8 to 14, which are bits 3
    // to 9: 0x1F, 0xC0. The plus turns the array into a pointer, so that the tuple can also hold
    // nullptr.
    for (const auto& [decode, paper, expected] : {std::tuple{+setIsInk, 0x00, Bytes8{0x1F, 0xC0, 0xA0, 0x00}},
                                                  {nullptr, 0xFF, Bytes8{0xE0, 0x3F, 0x5F, 0xFF}}}) {
        Bytes8 bits(4, paper);
        GFBitmapDesc bitmap{{5, 0, 21, 2}, bits.data(), 2, kGFGray, 1, decode};
        GFDevice device;
        ASSERT_TRUE(GFInitMemDevice(&device, "test", &bitmap));
        GFPort port = GFNewPort(nullptr, &device);
        runProgram(port, "7.7 0 7 1 re f");
        uint8_t glyph = 0xA0;
        GFDrawImage(port, {{0, 0, 3, 1}, &glyph, 1, kGFGray, 1, setIsInk}, FloatMatrix{1, 0, 0, 1, 5, 1},
                    GFImageMode::Mask);
        EXPECT_EQ(bits, expected);
        GFDisposePort(port);
    }
}

// Sets the colour as a calibrated one and overwrites the same pixel on each call, so one sheet
// serves for many colours.
Rgb shown(Sheet& sheet, uint32_t kind, double first, double second = 0, double third = 0) {
    GFSetColor(sheet.port(),
               {.kind = kind, .calibrated = 1, .components = {fixed(first), fixed(second), fixed(third)}});
    GFFillDeviceRect(sheet.port(), {0, 0, 1, 1});
    return sheet.at(0, 0);
}

bool isNear(Rgb a, Rgb b) {
    // The limit is on the sum of the three differences, not on each.
    return std::abs(a.red - b.red) + std::abs(a.green - b.green) + std::abs(a.blue - b.blue) <= 8;
}

TEST(Colour, CmykTakesItsInksAndBlackFromWhite) {
    Sheet sheet(1, 1);
    // Each channel is 1 - ink - black: red is 1 - .25 - .25 = .5, or 127 once the fraction is
    // dropped. In the second colour red would be -.25 and is held at 0.
    GFSetCMYKColor(sheet.port(), fixed(.25), fixed(.5), 0, fixed(.25));
    GFFillDeviceRect(sheet.port(), {0, 0, 1, 1});
    EXPECT_EQ(sheet.at(0, 0), (Rgb{127, 63, 191}));
    GFSetCMYKColor(sheet.port(), fixed(.75), 0, 0, fixed(.5));
    GFFillDeviceRect(sheet.port(), {0, 0, 1, 1});
    EXPECT_EQ(sheet.at(0, 0), (Rgb{0, 127, 127}));
}

TEST(Colour, CalibratedLabImagesTakeTheRangeOfTheSpace) {
    const auto draw = [](GFImageMode mode) {
        Sheet sheet(2, 1);
        const Fixed range = fixed(20);
        // Sets a* and b* to run from -20 to 20. Byte 0 then stands for -20 and 255 for 20, so the
        // first pixel is L* 100, a* -20, b* 20.
        GFSetLab(sheet.port(), {{fixed(.9642), kFixedOne, fixed(.8249)}, {}, {-range, range, -range}, {range}});
        uint8_t samples[] = {255, 0, 255, 255, 255, 0};
        const GFImageDesc image{{0, 0, 2, 1}, samples, 6, kGFLab, 24};
        EXPECT_EQ(GFDrawImage(sheet.port(), image, FloatMatrix{1, 0, 0, 1}, mode), 1);
        return std::pair{sheet.at(0, 0), sheet.at(1, 0)};
    };
    Sheet sheet(1, 1);
    const auto [greenish, reddish] = draw(GFImageMode::Calibrated);
    EXPECT_EQ(greenish, shown(sheet, kGFLab, 100, -20, 20));
    EXPECT_EQ(reddish, shown(sheet, kGFLab, 100, 20, -20));
    EXPECT_NE(draw(GFImageMode::Plain).first, greenish) << "outside the space, a* and b* run from -100 to 100";
}

TEST(Colour, CalibratedSpacesGoThroughTheMonitor) {
    Sheet sheet;
    const Fixed gamma = fixed(2.2);
    GFSetCalRGB(sheet.port(), {{fixed(.9505), fixed(1), fixed(1.089)},
                               {},
                               {gamma, gamma, gamma},
                               {fixed(.4124), fixed(.2126), fixed(.0193), fixed(.3576), fixed(.7152), fixed(.1192),
                                fixed(.1805), fixed(.0722), fixed(.9505)}});
    EXPECT_TRUE(isNear(shown(sheet, kGFRGB, .8, .4, .2), {204, 102, 51}));
    // The published Lab value of the web's "steel blue".
    EXPECT_TRUE(isNear(shown(sheet, kGFLab, 52.47, -4.07, -32.20), {70, 130, 180}));

    // With a gamma of one, .25 is linear light, and the screen's own curve lifts it: 255 *
    // .25^(1/2.2) is about 136. Once the screen is calibrated as linear, the same gray gives 255 *
    // .25, or 64.
    GFSetCalGray(sheet.port(), {.gamma = {kFixedOne}});
    EXPECT_EQ(shown(sheet, kGFGray, .25).red, 136);

    GFDeviceEnum devices;
    GFBeginPortDeviceEnum(sheet.port(), &devices);
    GFDevice* screen = GFNextPortDevice(&devices);
    GFDeviceCal linear{{kFixedOne, kFixedOne, kFixedOne}, {}, {kFixedOne, kFixedOne, kFixedOne}};
    EXPECT_FALSE(GFCalibrateDevice(screen, {{kFixedOne, kFixedOne, kFixedOne}, {}, kFixedOne}));
    EXPECT_TRUE(GFCalibrateDevice1(screen, linear));
    EXPECT_EQ(shown(sheet, kGFGray, .25).red, 64);
    // A single zero inverse gamma is refused, while a calibration that is zero throughout is
    // accepted.
    linear.inverseGamma[1] = 0;
    EXPECT_FALSE(GFCalibrateDevice1(screen, linear));
    EXPECT_TRUE(GFCalibrateDevice1(screen, {}));
}

}  // namespace
}  // namespace vern::test
