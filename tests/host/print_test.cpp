// Ghostscript is the printer. What it makes of a job is compared with what it makes of the PDF file itself, or, where
// the picture is the library's own invention, with what `vern render` draws.
#include <gmock/gmock.h>

#include <sstream>

#include "tests/common/filters.h"
#include "tests/common/pdf_builder.h"
#include "tests/common/qpdf.h"
#include "tests/common/scratch_directory.h"
#include "tests/common/truetype_fonts.h"
#include "tests/common/type1_fonts.h"
#include "tests/host/run_vern.h"
#include "tests/host/sheets.h"

namespace vern::test {
namespace {

using namespace std::string_literals;
using testing::HasSubstr;

std::vector<Sheet> ghostscript(const std::string& input, int dpi = 144) {
    const ScratchDirectory folder;
    return sheetsOf(pipeThrough("gs -q -dSAFER -dUseCropBox -sDEVICE=ppmraw -r" + std::to_string(dpi) +
                                    " -dTextAlphaBits=4 -dGraphicsAlphaBits=4 -o - " + folder.write("input", input),
                                ""));
}

std::string jobFor(const std::string& pdf, const std::string& options) {
    const Outcome outcome = runVern("print " + options, pdf);
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    return outcome.out;
}

// The greatest difference in the mean of any colour over any square of four points.
int difference(const Sheet& a, const Sheet& b) {
    constexpr int kSide = 8;
    if (a.width != b.width || a.height != b.height) return 255;
    const int columns = a.width / kSide + 1;
    std::vector<int> sums(size_t(3 * columns * (a.height / kSide + 1)));
    const char *p = a.pixels.data(), *q = b.pixels.data();
    for (int i = 0; i < a.width * a.height * 3; ++i) {
        if (p[i] == q[i]) continue;
        const int x = i / 3 % a.width, y = i / 3 / a.width;
        sums[size_t(3 * (y / kSide * columns + x / kSide) + i % 3)] += uint8_t(p[i]) - uint8_t(q[i]);
    }
    int worst = 0;
    for (const int sum : sums) worst = std::max(worst, std::abs(sum) / (kSide * kSide));
    return worst;
}

void expectAlike(const std::vector<Sheet>& printed, const std::vector<Sheet>& expected, int tolerance = 50) {
    ASSERT_EQ(printed.size(), expected.size());
    for (size_t page = 0; page < printed.size(); ++page)
        EXPECT_LE(difference(printed[page], expected[page]), tolerance) << "page " << page + 1;
}

// Goes before a job. The operators are not found by `where`, and stop the printer if they are used all the same.
std::string without(const std::string& operators) {
    return "%!\n/gone 40 dict def [" + operators +
           "] { gone 1 index true put /missingOperator cvx def } forall\n"
           "/where { gone 1 index known { pop false } { //systemdict /where get exec } ifelse } def\n";
}

const std::string kLevel2 =
    "/languagelevel /filter /setcolorspace /setcolor /rectclip /rectfill /execform /xshow /selectfont /glyphshow "
    "/setglobal /findresource /undef /cleardictstack (<<) cvn";

// Objects from 5 on are `objects`.
std::string document(const std::string& content, const std::string& resources,
                     const std::vector<std::string>& objects = {}) {
    PdfBuilder pdf = PdfBuilder::onePage(content, resources, "/CropBox [0 0 200 120]");
    for (const std::string& object : objects) pdf.add(object);
    return pdf.finish();
}

void expectOnEveryPrinter(const std::string& pdf, const std::vector<Sheet>& expected, int tolerance = 50) {
    for (const std::string level : {"1", "2"}) {
        SCOPED_TRACE("level " + level);
        const std::string printer = level == "1" ? without(kLevel2) : "", job = jobFor(pdf, "--level " + level);
        EXPECT_EQ(std::count_if(job.begin(), job.end(), [](char c) { return c & 0x80; }), 0);
        expectAlike(ghostscript(printer + job), expected, tolerance);
    }
}

struct Drawing {
    Outcome drawn;
    std::vector<Sheet> screen;
};

// Draws the document, and expects Ghostscript to paint what the screen shows from the file itself and from each job
// that vern writes of it.
Drawing expectAlikeEverywhere(const std::string& pdf) {
    Drawing drawing{runVern("render -o -", pdf), {}};
    drawing.screen = sheetsOf(drawing.drawn.out);
    expectAlike(drawing.screen, ghostscript(pdf));
    expectOnEveryPrinter(pdf, drawing.screen);
    return drawing;
}

std::string form(const std::string& content, const std::string& entries = "") {
    return PdfBuilder::stream("/Subtype /Form /BBox [0 0 30 30] " + entries, content);
}

std::string widths(const std::string& each, int first, int last) {
    std::string text = "/FirstChar " + std::to_string(first) + " /LastChar " + std::to_string(last) + " /Widths [";
    for (int code = first; code <= last; ++code) text += each + " ";
    return text + "] ";
}

std::string descriptor(const std::string& entries) {
    return "/FontDescriptor << /Type /FontDescriptor " + entries +
           " /FontBBox [-100 -200 1000 900] /CapHeight 700 /Ascent 750 /Descent -250 >>";
}

TEST(PrintTest, PathsColoursAndForms) {
    std::string longForm;
    for (int stripe = 0; stripe < 300; ++stripe) longForm += std::to_string(stripe / 10) + " 0 1 20 re f ";
    const std::string pdf = document(
        "1 0 0 rg 0 0 1 RG 4 w q 0 1 0 rg 0.5 G 10 10 30 30 re B Q 50 10 30 30 re B "
        "/DeviceGray cs 0.6 sc /Perceptual ri /Plain gs 90 10 m 120 40 120 10 v 100 30 90 40 y b* "
        "/Named CS 0 1 1 SC q 130 10 30 30 re W n [4 4] 1 d 120 0 m 170 50 l S Q "
        "q 1 0 0 1 10 60 cm /M Do 1 0 0 1 40 0 cm /fill Do 1 0 0 1 40 0 cm /a#20#28b Do 1 0 0 1 40 0 cm /save Do Q "
        "/Absent Do 170 60 20 20 re f",
        "/XObject << /M 5 0 R /fill 6 0 R /a#20#28b 7 0 R /save 8 0 R >> /ColorSpace << /Named /DeviceRGB >> "
        "/ExtGState << /Plain << >> >>",
        {form("0 0 50 50 re f"), form("1 1 0 rg /M Do", "/Matrix [0.5 0 0 1 0 10]"), form("0 0 m 30 30 l S"),
         form(longForm)});
    expectOnEveryPrinter(pdf, ghostscript(pdf), 70);
}

// scn and SCN set colours as sc and SC do. A pattern is not painted, on paper as on the screen.
TEST(PrintTest, ScnAndSCNSetColoursAsScAndSCDo) {
    const std::string spaces = "/ColorSpace << /RGB /DeviceRGB /Gray [/DeviceGray] /Tinted [/Pattern /DeviceRGB] >> ";
    const std::string pdf = document(
        "1 0 0 rg /DeviceRGB cs 0 0 1 scn 10 10 30 30 re f /RGB CS 0 1 0 SCN 6 w 50 10 30 30 re S "
        "/Gray cs 0.5 scn 90 10 30 30 re f /RGB cs 0 1 1 scn 0 0 1 RG /Gray CS 0.3 SCN 130 10 30 30 re B",
        spaces);
    expectOnEveryPrinter(pdf, ghostscript(pdf));

    const std::string patterns = document(
        "0 0 1 rg /Pattern cs /P scn 10 10 30 30 re f /Tinted cs 1 0 0 /P scn 50 10 30 30 re f "
        "0 1 0 RG /Pattern CS /P SCN 6 w 90 10 30 30 re S",
        spaces + "/Pattern << /P 5 0 R >>",
        {PdfBuilder::stream("/PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 4 4] /XStep 4 /YStep 4",
                            "1 0 0 rg 0 0 2 2 re f")});
    expectOnEveryPrinter(patterns, sheetsOf(runVern("render -o -", patterns).out));
}

// A tint is not converted through its ink's colour, so it is painted as the darkness of one ink, whatever the space
// beneath it, and an index, which is not looked up, black: on the screen and on paper alike, and so told. The inks
// here are black and the tables black at the index shown, so that the interpreter, which converts them, agrees. The
// colourant None paints nothing at all, in fills, strokes, text, images and masks, and All the darkness of its tint.
TEST(PrintTest, SpotColoursAreTheSameOnScreenAndPaperOverAnySpace) {
    const std::string calGray = "[/CalGray << /WhitePoint [0.9505 1 1.089] /Gamma 2.2 >>]";
    const auto separation = [](const std::string& colorant, const std::string& alternate, const std::string& none,
                               const std::string& full) {
        return "[/Separation /" + colorant + " " + alternate + " << /FunctionType 2 /Domain [0 1] /C0 [" + none +
               "] /C1 [" + full + "] /N 1 >>]";
    };
    const auto ink = [&](const std::string& alternate, const std::string& none, const std::string& full) {
        return separation("Black", alternate, none, full);
    };
    const std::string gray = separation("None", "/DeviceGray", "1", "0");
    // Over blue, in the space /S, and the image /I in it too.
    const std::string marks =
        "0 0 1 rg 0 0 200 120 re f /S cs /S CS 1 sc 1 SC 10 10 40 40 re f 8 w 60 30 m 100 30 l S "
        "BT /F 30 Tf 110 15 Td (H) Tj 2 Tr 30 0 Td (H) Tj ET q 20 0 0 20 10 70 cm /M Do Q q 20 0 0 20 40 70 cm /I Do Q "
        "0 1 0 rg 150 70 20 20 re f";
    const std::string tints =
        "/S cs 1 sc 10 10 40 40 re f 0.5 scn 60 10 40 40 re f /S CS 0.5 SC 8 w 120 30 m 180 30 l S";
    const std::string indexes = "/S cs 1 sc 10 10 40 40 re f 1 scn 60 10 40 40 re f /S CS 1 SC 8 w 120 30 m 180 30 l S";
    const std::string tintTold = "is painted as a grey as dark as its tint (a full tint black), whatever its ink";
    const std::string indexTold =
        "an Indexed colour given by its index alone, which is not looked up, is painted black";
    const std::string unpainted;  // and neither of the others is told
    const struct {
        std::string space, content, told;
    } cases[] = {
        {ink("/DeviceGray", "1", "0"), tints, tintTold},
        {ink(calGray, "1", "0"), tints, tintTold},
        {ink("/DeviceRGB", "1 1 1", "0 0 0"), tints, tintTold},
        {ink("/DeviceCMYK", "0 0 0 0", "0 0 0 1"), tints, tintTold},
        {"[/Indexed /DeviceGray 1 <FF00>]", indexes, indexTold},
        {"[/Indexed " + calGray + " 1 <FF00>]", indexes, indexTold},
        // Controls: these were painted black on both already.
        {"[/Indexed /DeviceRGB 1 <FFFFFF000000>]", indexes, indexTold},
        {"[/Indexed /DeviceCMYK 1 <00000000000000FF>]", indexes, indexTold},
        {gray, marks, unpainted},
        {separation("None", "/DeviceCMYK", "0 0 0 0", "0 0 0 1"), marks, unpainted},
        {"[/Indexed " + gray + " 1 <00FF>]", marks, unpainted},
        // Controls: All paints the darkness of its tint, as Black does.
        {separation("All", "/DeviceGray", "1", "0"), marks, tintTold},
        {ink("/DeviceGray", "1", "0"), marks, tintTold},
    };
    for (const auto& [space, content, told] : cases) {
        SCOPED_TRACE(space);
        using Told = testing::Matcher<const std::string&>;
        const Told tells =
            told.empty()
                ? Told(testing::Not(testing::AnyOf(HasSubstr(tintTold), HasSubstr(indexTold), HasSubstr("greys"))))
                : Told(HasSubstr(told));
        const std::string pdf = document(
            content, "/ColorSpace << /S " + space + " >> /XObject << /I 5 0 R /M 6 0 R >> /Font << /F 7 0 R >>",
            {PdfBuilder::stream("/Subtype /Image /Width 2 /Height 2 /BitsPerComponent 8 /ColorSpace " + space,
                                "\x00\x55\xAA\xFF"s),
             PdfBuilder::stream("/Subtype /Image /Width 2 /Height 2 /ImageMask true", "\x80\x40"),
             "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"});
        for (const int dpi : {72, 144}) {
            const Outcome drawn = runVern("render --dpi " + std::to_string(dpi) + " -o -", pdf);
            EXPECT_EQ(drawn.status, 0);
            EXPECT_THAT(drawn.err, tells);
            const std::vector<Sheet> screen = sheetsOf(drawn.out);
            expectAlike(screen, ghostscript(pdf, dpi));
            if (dpi == 144) expectOnEveryPrinter(pdf, screen, 8);
        }
        EXPECT_THAT(runVern("print", pdf).err, tells);
    }
}

// Ghostscript writes an uncoloured pattern in a space over DeviceRGB, with the components before the pattern's name,
// and a coloured one in the space [/Pattern], which is as good as the name. Neither is painted, so both squares keep
// the green of the first.
TEST(PrintTest, PatternsFromGhostscriptKeepTheColourBeforeThem) {
    const std::string program =
        "%!\n<< /PageSize [150 72] >> setpagedevice\n"
        "/Tile << /PatternType 1 /PaintType 2 /TilingType 1 /BBox [0 0 8 8] /XStep 8 /YStep 8\n"
        "  /PaintProc { pop 0 0 4 4 rectfill } >> matrix makepattern def\n"
        "/Own << /PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 8 8] /XStep 8 /YStep 8\n"
        "  /PaintProc { pop 1 0 0 setrgbcolor 0 0 4 4 rectfill } >> matrix makepattern def\n"
        "0 1 0 setrgbcolor 10 10 30 30 rectfill\n"
        "[/Pattern /DeviceRGB] setcolorspace 0 0 1 Tile setcolor 60 10 30 30 rectfill\n"
        "/Pattern setcolorspace Own setcolor 110 10 30 30 rectfill\nshowpage\n";
    const std::string pdf =
        rewrittenByQpdf(pipeThrough("ps2pdf - -", program), "--stream-data=uncompress --object-streams=disable");
    ASSERT_THAT(pdf, testing::ContainsRegex("cs 0 0 1 ?/R[0-9]+ scn"));
    ASSERT_THAT(pdf, HasSubstr("[ /Pattern ]"));

    const Outcome drawn = runVern("render -o -", pdf);
    EXPECT_EQ(drawn.status, 0) << drawn.err;
    EXPECT_THAT(drawn.err, testing::ContainsRegex("warning: the pattern R[0-9]+ is not painted"));
    EXPECT_THAT(drawn.err, testing::Not(HasSubstr("unknown kind")));
    const std::vector<Sheet> sheets = sheetsOf(drawn.out);
    ASSERT_EQ(sheets.size(), 1u);
    for (const int x : {25, 75, 125})
        EXPECT_EQ(sheets[0].pixels.substr(size_t(6 * ((72 - 25) * 300 + x)), 3), "\0\xFF\0"s) << x;
    expectOnEveryPrinter(pdf, sheets);
}

TEST(PrintTest, Images) {
    const auto image = [](const std::string& entries, const std::string& data) {
        return PdfBuilder::stream("/Subtype /Image /Width 2 /Height 2 " + entries, data);
    };
    std::string content = "24 0 0 24 4 12 cm ";
    for (const char* name : {"A", "B", "C", "D", "E", "F"})
        content += "0 0.5 0 rg /"s + name + " Do 1 0 0 1 1.1667 0 cm ";
    content += "1 0 0 1 -4 2 cm BI /W 2 /H 1 /BPC 8 /CS /G ID \x20\xC0 EI 1 0 0 1 1.5 0 cm 0.05 0 0 0.05 0 0 cm /G Do";
    const std::string pdf = document(
        content, "/XObject << /A 5 0 R /B 6 0 R /C 7 0 R /D 8 0 R /E 9 0 R /F 10 0 R /G 11 0 R >>",
        {image("/BitsPerComponent 4 /ColorSpace /DeviceRGB", "\xF0\x00\xF0\x00\xF8\x88"s),
         image("/BitsPerComponent 2 /ColorSpace [/Indexed /DeviceRGB 2 <FF0000 00FF00 0000FF>]", "\x10\x90"),
         image("/ImageMask true /Decode [1 0]", "\x80\x40"),
         image("/BitsPerComponent 8 /ColorSpace /DeviceGray /Decode [1 0] /Filter /ASCIIHexDecode", "00 40 80 FF>"),
         image("/BitsPerComponent 8 /ColorSpace /DeviceGray /Filter /RunLengthDecode", "\x03\x00\x40\x80\xC0\x80 ))"s),
         image("/ImageMask true", "\x80\x40"), form("20 0 0 20 0 0 cm /B Do")});
    expectOnEveryPrinter(pdf, ghostscript(pdf), 70);

    for (const std::string level : {"--level 1", "--level 2"})
        EXPECT_TRUE(ghostscript(jobFor(pdf, level + " --binary")) == ghostscript(jobFor(pdf, level))) << level;

    const Sheet gray = ghostscript(without(kLevel2 + " /colorimage /setcmykcolor") + jobFor(pdf, "--level 1")).at(0);
    const size_t firstRed = size_t(3 * (180 * gray.width + 20));
    EXPECT_EQ(gray.pixels.substr(firstRed, 3), "\x4C\x4C\x4C");
}

// A printer's JPEG decoder stops the job where the data falls short of the image. The screen draws the rows that the
// data fills, and leaves the rest out, so the job does the same, and passes a JPEG through only where it is the image.
TEST(PrintTest, AJpegGoesAsItIsOnlyWhereItsFrameIsTheImage) {
    const auto jpeg = [](const std::string& options, int width, int height, int channels) {
        std::string picture =
            (channels == 1 ? "P5 " : "P6 ") + std::to_string(width) + " " + std::to_string(height) + " 255\n";
        for (int sample = 0; sample < width * height * channels; ++sample) picture += char(sample * 37 % 256);
        return pipeThrough("cjpeg -quality 95 " + options, picture);
    };
    const struct {
        const char* what;
        int width, height;
        std::string data;
        bool passes;
    } cases[] = {
        {"the frame is the image", 2, 2, jpeg("", 2, 2, 3), true},
        {"a single pixel for a large image", 200, 100, jpeg("", 1, 1, 3), false},
        {"the first rows of a large image", 200, 100, jpeg("", 200, 40, 3), false},
        // A small image is kept in memory, and filled out.
        {"the first row of a small image", 4, 4, jpeg("", 2, 2, 3), false},
        {"grey data for colour", 2, 2, jpeg("-grayscale", 2, 2, 1), false},
    };
    for (const auto& [what, width, height, data, passes] : cases) {
        SCOPED_TRACE(what);
        const std::string pdf =
            document("q 80 0 0 80 20 20 cm /J Do Q 0 0 1 rg 110 20 80 80 re f", "/XObject << /J 5 0 R >>",
                     {PdfBuilder::stream("/Subtype /Image /Width " + std::to_string(width) + " /Height " +
                                             std::to_string(height) +
                                             " /BitsPerComponent 8 /ColorSpace /DeviceRGB "
                                             "/Filter /DCTDecode",
                                         data)});
        const std::vector<Sheet> screen = sheetsOf(runVern("render -o -", pdf).out);
        expectOnEveryPrinter(pdf, screen, 8);
        const std::string binary = jobFor(pdf, "--level 2 --binary");
        EXPECT_EQ(binary.find("/Filter /DCTDecode") != binary.npos, passes);
        expectAlike(ghostscript(binary), screen, 8);
    }
}

// Where an image that is read from its stream has too little data, the screen draws the whole rows that are there, in
// their place at the top, and leaves out the rest: the page beneath shows through, and so it does on paper. The images
// are large enough not to be kept in memory, where they would be filled out, and of one grey, so that only where they
// end can differ. A zero would paint black, or white where Decode inverts, or the mask's red.
TEST(PrintTest, AnImageThatFallsShortIsPrintedAsFarAsItsDataGoes) {
    const struct {
        const char* what;
        int width, height;
        std::string entries;
        int rowBytes;
        double rowsGiven;
    } images[] = {
        {"grey", 200, 200, "/BitsPerComponent 8 /ColorSpace /DeviceGray", 200, 0.5},
        {"colour", 120, 120, "/BitsPerComponent 8 /ColorSpace /DeviceRGB", 360, 0.5},
        {"a mask", 800, 400, "/ImageMask true", 100, 0.5},
        {"an inverting Decode", 200, 200, "/BitsPerComponent 8 /ColorSpace /DeviceGray /Decode [1 0]", 200, 0.5},
        {"grey, less than a row", 200, 200, "/BitsPerComponent 8 /ColorSpace /DeviceGray", 200, 0.6 / 200},
        {"a mask, less than a row", 800, 400, "/ImageMask true", 100, 0.6 / 400},
        // Controls: all there, or a row and a half of a small image, which the screen keeps and fills out.
        {"grey, all there", 200, 200, "/BitsPerComponent 8 /ColorSpace /DeviceGray", 200, 1},
        {"a mask, all there", 800, 400, "/ImageMask true", 100, 1},
        {"a small image", 20, 20, "/BitsPerComponent 8 /ColorSpace /DeviceGray", 20, 1.5 / 20},
    };
    for (const auto& [what, width, height, entries, rowBytes, rowsGiven] : images) {
        SCOPED_TRACE(what);
        const auto bytes = size_t(rowsGiven * height * rowBytes);
        const std::string pdf =
            document("0 0 1 rg 10 10 100 100 re f 1 0 0 rg q 80 0 0 80 20 20 cm /I Do Q", "/XObject << /I 5 0 R >>",
                     {PdfBuilder::stream("/Subtype /Image /Width " + std::to_string(width) + " /Height " +
                                             std::to_string(height) + " " + entries,
                                         std::string(bytes, '\x55'))});
        const auto toldShort = [&](const Outcome& outcome) {
            EXPECT_EQ(outcome.status, 0);
            return outcome.err.find("an image has too little data") != std::string::npos;
        };
        const Outcome drawn = runVern("render -o -", pdf);
        EXPECT_EQ(toldShort(drawn), rowsGiven < 1);
        expectOnEveryPrinter(pdf, sheetsOf(drawn.out), 8);
        EXPECT_EQ(toldShort(runVern("print", pdf)), rowsGiven < 1);
    }
}

// Every image goes to paper as the screen draws it, whatever its filter and whatever the level. Each page of the
// fixtures is one sample to a pixel, so that how a printer samples an image cannot hide what it was sent.
std::vector<Sheet> expectPrintedAsDrawn(const std::string& pdf, const std::string& pages) {
    const std::vector<Sheet> screen = sheetsOf(runVern("render --pages " + pages + " -o -", pdf).out);
    for (const char* options : {"--level 1", "--level 2", "--level 2 --binary"}) {
        SCOPED_TRACE(options);
        expectAlike(ghostscript(jobFor(pdf, "--pages " + pages + " " + options)), screen, 8);
    }
    return screen;
}

// The screen reads a JPEG's samples on from row to row, whatever width its dictionary gives, and so does every printer
// that is sent them. Ghostscript draws the document itself so too.
TEST(PrintTest, AJpegWiderThanItsImageIsPrintedAsTheScreenDrawsIt) {
    const std::string pdf = readDocument("jpeg-frame-wider.pdf");
    const std::vector<Sheet> itself = ghostscript(pdf);
    ASSERT_EQ(itself.size(), 2u);
    for (const size_t page : {0, 1}) {
        SCOPED_TRACE("page " + std::to_string(page + 1));
        expectAlike({itself[page]}, expectPrintedAsDrawn(pdf, std::to_string(page + 1)), 8);
    }
    // Only the JPEG whose frame is the image goes as it is.
    EXPECT_THAT(jobFor(pdf, "--pages 2 --level 2 --binary"), HasSubstr("/Filter /DCTDecode \r"));
    EXPECT_THAT(jobFor(pdf, "--pages 1 --level 2 --binary"), testing::Not(HasSubstr("/Filter /DCTDecode \r")));
}

// A JPEG that the screen refuses fails its page on paper too, with the same words, even where the printer could have
// been left to decode it.
TEST(PrintTest, AJpegThatTheScreenRefusesFailsThePrintedPage) {
    const std::string pdf = readDocument("jpeg-progressive.pdf");
    const Outcome drawn = runVern("render --pages 1 -o -", pdf);
    ASSERT_EQ(drawn.status, 1);
    EXPECT_THAT(drawn.err, HasSubstr("progressive"));
    for (const char* options : {"", "--level 1", "--binary", "--level 2 --binary"}) {
        const Outcome printed = runVern("print --pages 1 "s + options, pdf);
        EXPECT_EQ(printed.status, 1) << options;
        EXPECT_EQ(printed.err, drawn.err) << options;
    }
    // The same picture in a sequential JPEG is passed through.
    EXPECT_THAT(jobFor(pdf, "--pages 2 --binary"), HasSubstr("/Filter /DCTDecode \r"));
}

// A small image that the screen keeps in memory is filled out with black where its data falls short; a larger one is
// drawn as far as its whole rows go, over the blue beneath it. A printer left to undo the filters itself would leave
// white, or blue, where the first is black. Pages: as they are, ASCIIHex, ASCII85, RunLength and LZW, each with half
// its data; all of it in ASCIIHex; a large image in ASCII85 with half.
TEST(PrintTest, AnImageThatFallsShortIsPrintedAsTheScreenDrawsItInEveryFilter) {
    const std::string pdf = readDocument("images-falling-short.pdf");
    const std::vector<Sheet> screen = expectPrintedAsDrawn(pdf, "1-7");
    ASSERT_EQ(screen.size(), 7u);
    const Sheet& small = screen[1];
    EXPECT_EQ(small.pixels.substr(size_t(3 * (small.width * (small.height - 1))), 3), "\0\0\0"s);
    // What fills the image still goes as it is.
    EXPECT_THAT(jobFor(pdf, "--pages 6 --level 2"), HasSubstr("/Filter /ASCIIHexDecode \r"));
}

// Both subsets, and both Type 3 fonts, have the same name and different glyphs.
TEST(PrintTest, FontsKeepTheirOwnGlyphsEncodingsAndWidths) {
    const auto subset = [](int file, const std::string& width) {
        return "<< /Type /Font /Subtype /Type1 /BaseFont /ABCDEF+Twin " + widths(width, 65, 66) +
               descriptor("/Flags 4 /StemV 80 /ItalicAngle 0 /FontFile " + PdfBuilder::ref(file)) + " >>";
    };
    const auto program = [](const std::string& outline) {
        const std::string bytes =
            FontSource{.glyphs = {{".notdef", "0 500 hsbw endchar"},
                                  {"A", "0 500 hsbw 0 hmoveto " + outline + " closepath endchar"}}}
                .assemble();
        const size_t clear = bytes.find("eexec") + 6, trailer = bytes.find("0000000000");
        return PdfBuilder::stream(
            "/Length1 " + std::to_string(clear) + " /Length2 " + std::to_string(trailer - clear) + " /Length3 0",
            bytes.substr(0, trailer));
    };
    const auto type3 = [](int glyph) {
        return "<< /Type /Font /Subtype /Type3 /Name /T /FontBBox [0 0 10 10] /FontMatrix [0.1 0 0 0.1 0 0] " +
               widths("12", 97, 97) + "/Encoding << /Differences [97 /a] >> /CharProcs << /a " +
               PdfBuilder::ref(glyph) + " >> >>";
    };
    const std::string trueType = readTrueTypeFont("LiberationSerif-Bold");
    const std::string pdf = document(
        "BT 22 TL 8 96 Td /S1 20 Tf (AA) Tj /S2 20 Tf (AA) Tj /T1 20 Tf 0 0 1 rg (aa) Tj /T2 20 Tf (aa) Tj "
        "/Std 20 Tf 4 1 (a\\200 b) \" 0 Tc [(a) -500 (b)] TJ 150 Tz 4 Ts (a) Tj 100 Tz 0 Ts "
        "/TT 20 Tf (a\\200) ' 1 Tr 1 0 0 RG (b) Tj 3 Tr (b) Tj /TT 0 Tf (b) Tj /Std 40 Tf 7 Tr 0 -40 Td (bbb) Tj ET "
        "0 1 0 rg 0 0 200 50 re f",
        "/Font << /S1 5 0 R /S2 6 0 R /T1 9 0 R /T2 10 0 R /Std 13 0 R /TT 14 0 R >>",
        {subset(7, "500"), subset(8, "900"), program("400 hlineto 700 vlineto -400 hlineto"),
         program("800 hlineto 200 vlineto -800 hlineto"), type3(11), type3(12),
         PdfBuilder::stream("", "12 0 0 0 10 10 d1 0 0 10 4 re f"),
         PdfBuilder::stream("", "12 0 d0 1 0 0 rg 0 0 4 10 re f"),
         "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica-Bold /Encoding << /Differences [128 /Aring] >> >>",
         "<< /Type /Font /Subtype /TrueType /BaseFont /Embedded /Encoding /MacRomanEncoding " + widths("800", 97, 128) +
             descriptor("/Flags 32 /StemV 80 /ItalicAngle 0 /FontFile2 15 0 R") + " >>",
         PdfBuilder::stream("/Length1 " + std::to_string(trueType.size()), trueType)});
    expectOnEveryPrinter(pdf, sheetsOf(runVern("render -o -", pdf).out), 80);
}

// The lengths of a Type 1 program's parts, as writers give them. Some count the trailer in the encrypted part, and
// give it no length of its own: a printer that decrypted it would stop the job.
TEST(PrintTest, AType1ProgramIsPrintedWhereverItsTrailerIsCounted) {
    const auto font = [](EexecForm form, const std::string& trailer) {
        const std::string bytes = FontSource{
            .glyphs = {{".notdef", "0 500 hsbw endchar"},
                       {"A",
                        "0 600 hsbw 50 0 rmoveto 500 hlineto 700 vlineto -500 hlineto closepath "
                        "endchar"}}}.assemble(form);
        const size_t clear = bytes.find("eexec") + 6, zeros = bytes.find("0000000000", clear);
        const size_t end = trailer == "left out" ? zeros : bytes.size();
        const size_t encrypted = (trailer == "apart" ? zeros : end) - clear;
        const std::string lengths = "/Length1 " + std::to_string(clear) + " /Length2 " + std::to_string(encrypted) +
                                    " /Length3 " + std::to_string(end - clear - encrypted);
        return document("BT /F 60 Tf 20 30 Td (AAA) Tj ET",
                        "/Font << /F << /Type /Font /Subtype /Type1 /BaseFont /ABCDEF+Box " + widths("600", 65, 65) +
                            descriptor("/Flags 4 /StemV 80 /ItalicAngle 0 /FontFile 5 0 R") + " >> >>",
                        {PdfBuilder::stream(lengths, bytes.substr(0, end))});
    };
    for (const EexecForm form : {EexecForm::Binary, EexecForm::Hexadecimal}) {
        for (const std::string trailer : {"apart", "left out", "in the encrypted part"}) {
            SCOPED_TRACE(trailer + (form == EexecForm::Binary ? "" : ", in hexadecimal"));
            const std::string pdf = font(form, trailer);
            const Outcome drawn = runVern("render -o -", pdf);
            EXPECT_EQ(drawn.err, "");
            const std::vector<Sheet> screen = sheetsOf(drawn.out);
            expectAlike(screen, ghostscript(pdf), 8);
            expectOnEveryPrinter(pdf, screen, 8);
        }
    }
}

// Subsets marked symbolic, whose /Differences name glyphs that the program keeps in its symbol map, here from 0xF041
// and from 0xF001. Nothing is to be blamed on the system's fonts.
TEST(PrintTest, ASymbolicTrueTypeSubsetWithAnEncodingShowsItsGlyphs) {
    const std::string pdf = readDocument("symbolic-truetype.pdf");
    EXPECT_EQ(expectAlikeEverywhere(pdf).drawn.err, "");
    EXPECT_EQ(runVern("text", pdf).out, "Vern\nVern\n\f");
}

// Word names the fonts that it does not embed with escapes, /Times#20New#20Roman, and so may a content name its
// resources. The second page is the first with its names spelled so: it is the same page on the screen, on paper and
// in words.
TEST(PrintTest, ANameWithEscapesIsTheNameThatTheyMean) {
    const std::string pdf = readDocument("escaped-names.pdf");
    const Outcome drawn = runVern("render -o -", pdf);
    EXPECT_EQ(drawn.err, "");
    const std::vector<Sheet> screen = sheetsOf(drawn.out);
    ASSERT_EQ(screen.size(), 2u);
    EXPECT_TRUE(screen[1] == screen[0]);
    expectOnEveryPrinter(pdf, {screen[0], screen[0]});
    const std::vector<Sheet> paper = ghostscript(jobFor(pdf, ""));
    ASSERT_EQ(paper.size(), 2u);
    EXPECT_TRUE(paper[1] == paper[0]);
    EXPECT_EQ(runVern("text", pdf).out, "Hamburgefonts\nHamburgefonts\n\fHamburgefonts\nHamburgefonts\n\f");
}

// Scribus embeds a TrueType font whole, under /Differences that name each glyph by its character's number.
TEST(PrintTest, GlyphsNamedByTheirCharactersNumbersAreReadAsTheirCharacters) {
    const std::string pdf = readDocument("numbered-glyph-names.pdf");
    EXPECT_EQ(expectAlikeEverywhere(pdf).drawn.err, "");
    EXPECT_EQ(runVern("text", pdf).out, "Hello Wörld – AErø\n\f");
    const Outcome found = runVern("find in.pdf 'Wörld' #", pdf);
    EXPECT_EQ(found.err, "");
    EXPECT_EQ(std::count(found.out.begin(), found.out.end(), '\n'), 1) << found.out;
}

// Scribus names Polish and Russian letters by number too. No host code stands for them, so the program finds them in
// its Unicode map, on the screen and on paper. The words read a Polish letter as its usual name, "zdotaccent", would
// be read, as its plain letter; the usual names of the Russian ones lie outside the words' character set, and the
// words say that they cannot spell them.
TEST(PrintTest, NumberedNamesOfLettersBeyondTheHostsCodesAreDrawn) {
    const std::string pdf = readDocument("numbered-glyph-names-beyond-latin.pdf");
    EXPECT_EQ(expectAlikeEverywhere(pdf).drawn.err, "");
    const Outcome words = runVern("text", pdf);
    EXPECT_EQ(words.out, "Zazólc gesla jazn –\n:<;\n\f");
    EXPECT_NE(words.err.find("so its words are copied and found as the wrong letters (BeyondSans)"), words.err.npos)
        << words.err;
}

// A numbered name reads as the glyph that the listed name would give, on the screen, on paper and in words; one that
// is malformed names no glyph at all, as an unknown name does. A Type 1 program that lacks the numbered name is sent
// to the printer under the document's names, and must be found by the listed one there too, as must the usual name
// of a character that the host's character set lacks, the older fonts' name where the list for new fonts has none. A
// standard font that is not embedded, and has no widths, takes each glyph's width by the name that draws it.
TEST(PrintTest, ANumberedGlyphNameIsReadOnlyWhenWellFormed) {
    enum class Program { TrueType, Type1, Standard };
    const std::string trueType = readTrueTypeFont("LiberationSerif-Bold");
    const std::string type1 = FontSource{.glyphs = {{".notdef", "0 700 hsbw endchar"},
                                                    {"A",
                                                     "0 700 hsbw 50 0 rmoveto 300 700 rlineto 300 -700 rlineto "
                                                     "closepath endchar"},
                                                    {"B",
                                                     "0 700 hsbw 100 0 rmoveto 150 hlineto 700 vlineto "
                                                     "-150 hlineto closepath endchar"},
                                                    {"Euro",
                                                     "0 700 hsbw 50 300 rmoveto 600 hlineto 100 vlineto "
                                                     "-600 hlineto closepath endchar"},
                                                    {"alpha",
                                                     "0 700 hsbw 350 0 rmoveto 300 500 rlineto -600 hlineto "
                                                     "closepath endchar"},
                                                    {"afii10024",
                                                     "0 700 hsbw 50 0 rmoveto 600 700 rlineto -600 hlineto "
                                                     "closepath endchar"}}}
                                  .assemble();
    const auto named = [&](const std::string& glyph, Program program) {
        const std::string encoding = "/Encoding << /BaseEncoding /WinAnsiEncoding /Differences [66 /" + glyph + "] >> ";
        if (program == Program::Standard) {
            return document("BT 10 60 Td /H 40 Tf (ABABA) Tj ET", "/Font << /H 5 0 R >>",
                            {"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica " + encoding + ">>"});
        }
        if (program == Program::Type1) {
            const size_t clear = type1.find("eexec") + 6, trailer = type1.find("0000000000");
            return document(
                "BT 10 60 Td /T1 40 Tf (ABA) Tj ET", "/Font << /T1 5 0 R >>",
                {"<< /Type /Font /Subtype /Type1 /BaseFont /ABCDEF+Embedded " + encoding + widths("700", 65, 66) +
                     descriptor("/Flags 32 /StemV 80 /ItalicAngle 0 /FontFile 6 0 R") + " >>",
                 PdfBuilder::stream("/Length1 " + std::to_string(clear) + " /Length2 " +
                                        std::to_string(trailer - clear) + " /Length3 0",
                                    type1.substr(0, trailer))});
        }
        return document("BT 10 60 Td /TT 40 Tf (ABA) Tj ET", "/Font << /TT 5 0 R >>",
                        {"<< /Type /Font /Subtype /TrueType /BaseFont /Embedded " + encoding + widths("700", 65, 66) +
                             descriptor("/Flags 32 /StemV 80 /ItalicAngle 0 /FontFile2 6 0 R") + " >>",
                         PdfBuilder::stream("/Length1 " + std::to_string(trueType.size()), trueType)});
    };
    const struct {
        const char* glyph;
        const char* sameAs;  // a name that is read as it was before
        Program program = Program::TrueType;
    } kCases[] = {
        {"uni0042", "B"},
        {"u0042", "B"},
        {"u00C4", "Adieresis"},
        {"uni00C4", "Adieresis"},
        {"uni2013", "endash"},
        {"uni00A0", "space"},
        {"uniD800", "unknown"},
        {"uni004", "unknown"},
        {"u12", "unknown"},
        {"uniXYZW", "unknown"},
        {"uni00e4", "unknown"},
        {"uni00420043", "unknown"},
        {"u110000", "unknown"},
        {"uni0042", "B", Program::Type1},
        {"uni20AC", "Euro", Program::Type1},
        {"uni03B1", "alpha", Program::Type1},
        {"uni0416", "afii10024", Program::Type1},
        {"uni0042", "B", Program::Standard},
        {"u00C4", "Adieresis", Program::Standard},
        {"uni2014", "emdash", Program::Standard},
    };
    for (const auto& row : kCases) {
        SCOPED_TRACE(row.glyph + std::string(row.program == Program::Type1      ? " in Type 1"
                                             : row.program == Program::Standard ? " in Helvetica"
                                                                                : ""));
        const std::string pdf = named(row.glyph, row.program), control = named(row.sameAs, row.program);
        const Outcome drawn = runVern("render -o -", pdf), expected = runVern("render -o -", control);
        EXPECT_EQ(drawn.err, expected.err);
        const std::vector<Sheet> screen = sheetsOf(drawn.out);
        EXPECT_TRUE(screen == sheetsOf(expected.out));
        EXPECT_EQ(runVern("text", pdf).out, runVern("text", control).out);
        if (std::string_view(row.sameAs) != "unknown") expectOnEveryPrinter(pdf, screen);
    }
}

// A symbolic program whose maps lack a code finds its glyph by the name that the encoding gives the code, or else by
// the code's standard name, as when the map has it.
TEST(PrintTest, ASymbolicTrueTypeFindsACodeThatItsMapsLackByTheGlyphsName) {
    const std::string pdf = readDocument("symbolic-names.pdf");
    const Outcome drawn = runVern("render -o -", pdf),
                  mapped = runVern("render -o -", readDocument("symbolic-names-mapped.pdf"));
    EXPECT_EQ(drawn.err, mapped.err);
    const std::vector<Sheet> screen = sheetsOf(drawn.out);
    EXPECT_TRUE(screen == sheetsOf(mapped.out));
    expectOnEveryPrinter(pdf, screen);
}

// A symbolic TrueType subset whose maps lack the code 0x20 draws glyph 0 there, which in this one is an a-umlaut: the
// code alone, last in a string and between others, is drawn as Ghostscript and pdftoppm draw it. See
// make_space_to_glyph_zero.py.
TEST(PrintTest, ACodeThatFallsToAGlyphThatInksIsDrawnWhereverItStands) {
    const std::string pdf = readDocument("space-to-glyph-zero.pdf");
    const ScratchDirectory folder;
    const std::vector<Sheet> screen = sheetsOf(runVern("render -o -", pdf).out), printed = ghostscript(pdf),
                             another = sheetsOf(pipeThrough("pdftoppm -r 144 " + folder.write("input", pdf), ""));
    ASSERT_EQ(screen.size(), 3U);
    for (const auto& [page, where] : {std::pair(0, "alone"), {1, "last"}, {2, "between others"}}) {
        SCOPED_TRACE(where);
        expectAlike({screen[page]}, {printed.at(page)});
        expectAlike({screen[page]}, {another.at(page)});
    }
}

// cairo's subsets put a euro sign of their own at 128, a code that WinAnsiEncoding fills with a bullet: the screen
// draws the program's glyph there, and so must the printer.
TEST(PrintTest, AnEmbeddedProgramKeepsItsOwnGlyphsWhereWinAnsiEncodingHasFillers) {
    for (const char* name : {"euro-type1.pdf", "euro-truetype.pdf"}) {
        const std::string pdf = readDocument(name);
        expectAlikeEverywhere(pdf);
    }
}

// cairo puts letters beyond the host's codes in a composite font (make_composite_codes.sh), whose codes pass 128 as
// those of browsers' pages do, and a browser's own page has such codes among those of Latin letters
// (make_composite_browser.sh); an installed face of its name stands in. A font of a name that none has gets a
// substitute. Neither is read: each byte is taken for a letter of the host's character set, on paper as on the screen,
// and in words. The codes of composite.pdf lie below 128, and were printed alike before.
TEST(PrintTest, ACompositeFontsStandInIsPrintedAsTheScreenDrawsIt) {
    const std::string substituted =
        document("BT /W 24 Tf 10 60 Td <2648BC86415AE9> Tj ET",
                 "/Font << /W << /Subtype /Type0 /BaseFont /Wide /Encoding /Identity-H /DescendantFonts [] >> >>");
    for (const std::string& pdf : {readDocument("composite-codes.pdf"), readDocument("composite-browser.pdf"),
                                   substituted, readDocument("composite.pdf")})
        expectOnEveryPrinter(pdf, sheetsOf(runVern("render -o -", pdf).out));
    EXPECT_EQ(runVern("text", substituted).out, "&H¼†AZé\n\f");

    // Its warning says that its words are wrong, as the word of the bytes that have no letter would say again.
    std::string everyByte;
    constexpr std::string_view kDigits = "0123456789ABCDEF";
    for (int byte = 1; byte < 256; ++byte) everyByte.append({kDigits[byte >> 4], kDigits[byte & 15]});
    const Outcome unlettered = runVern(
        "text",
        document("BT /W 24 Tf 10 60 Td <" + everyByte + "> Tj ET",
                 "/Font << /W << /Subtype /Type0 /BaseFont /Wide /Encoding /Identity-H /DescendantFonts [] >> >>"));
    EXPECT_NE(unlettered.err.find("is a composite (Type 0) font"), std::string::npos) << unlettered.err;
    EXPECT_EQ(unlettered.err.find("no letters in the text's character set"), std::string::npos) << unlettered.err;
}

// A Type 3 font's encoding may be a text encoding by name, or a base that /Differences change or leave alone.
TEST(PrintTest, AType3FontFindsTheGlyphsOfItsBaseEncoding) {
    const auto type3 = [](const std::string& encoding) {
        return "<< /Type /Font /Subtype /Type3 /FontBBox [0 0 10 10] /FontMatrix [0.1 0 0 0.1 0 0] " +
               widths("12", 97, 200) + "/Encoding " + encoding + " /CharProcs << /a 8 0 R /b 9 0 R >> >>";
    };
    const std::string pdf = document("BT 40 TL 10 86 Td /A 30 Tf (ab) Tj /B 30 Tf (ab) ' /C 30 Tf (a\\310) ' ET",
                                     "/Font << /A 5 0 R /B 6 0 R /C 7 0 R >>",
                                     {type3("/WinAnsiEncoding"), type3("<< /BaseEncoding /MacRomanEncoding >>"),
                                      type3("<< /BaseEncoding /WinAnsiEncoding /Differences [200 /b] >>"),
                                      PdfBuilder::stream("", "12 0 0 0 10 10 d1 0 0 10 10 re f"),
                                      PdfBuilder::stream("", "12 0 0 0 10 10 d1 0 0 m 10 0 l 5 10 l f")});
    expectAlikeEverywhere(pdf);
    EXPECT_EQ(runVern("text", pdf).out, "ab\nab\nab\n\f");
}

TEST(PrintTest, SubstitutesAndInstancesLookAsOnTheScreen) {
    const auto missing = [](const std::string& name, const std::string& width, const std::string& entries) {
        return "<< /Subtype /Type1 /BaseFont /" + name + widths(width, 32, 122) + descriptor(entries) + " >>";
    };
    const std::string pdf = document(
        "BT 28 TL 6 92 Td /A 28 Tf (Hag) Tj /B 28 Tf (Hag) Tj /C 28 Tf (Hag) ' /D 28 Tf (Hag) Tj "
        "/E 28 Tf (Hag) ' /F 28 Tf (Hag) Tj /G 28 Tf (Hag) ' ET",
        "/Font << /A 5 0 R /B 6 0 R /C 7 0 R /D 8 0 R /E 9 0 R /F 10 0 R /G 11 0 R >>",
        {missing("Not#20Here", "350", "/Flags 32 /StemV 60 /ItalicAngle 0 /XHeight 400"),
         missing("Not#20Here", "1300", "/Flags 34 /StemV 150 /ItalicAngle -15"),
         missing("SmallCaps", "700", "/Flags 131104 /StemV 90 /ItalicAngle 0 /XHeight 450"),
         missing("AllCaps", "1200", "/Flags 65568 /StemV 90 /ItalicAngle 0"),
         "<< /Subtype /MMType1 /BaseFont /ZarvoSansMM_160_130_ " + widths("1000", 32, 122) + ">>",
         "<< /Subtype /MMType1 /BaseFont /ZarvoSansMM_50_70_ " + widths("600", 32, 122) + ">>",
         missing("Signs", "500", "/Flags 4 /StemV 90 /ItalicAngle 0")});
    expectOnEveryPrinter(pdf, sheetsOf(runVern("render -o -", pdf).out), 80);
}

std::string pages(const std::vector<std::pair<std::string, std::string>>& entriesAndContents) {
    PdfBuilder pdf;
    pdf.add("<< /Type /Catalog /Pages 2 0 R >>");
    const int tree = pdf.reserve();
    std::string kids;
    for (const auto& [entries, content] : entriesAndContents) {
        const std::string contents = content.empty() ? "" : " /Contents " + PdfBuilder::ref(pdf.addStream("", content));
        kids += PdfBuilder::ref(pdf.add("<< /Type /Page /Parent 2 0 R " + entries + contents + " >>")) + " ";
    }
    pdf.set(tree, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(entriesAndContents.size()) +
                      " /MediaBox [10 20 170 120] /Resources << /Font << /F << /Type /Font /Subtype /Type1 "
                      "/BaseFont /Times-Bold >> >> >> >>");
    return pdf.finish();
}

TEST(PrintTest, EachPageIsPrintedOnceUprightAndOnItsOwn) {
    const std::string marks = "20 30 60 20 re f BT /F 30 Tf 30 70 Td (Up) Tj ET";
    const std::string pdf = pages({{"/Rotate 90", marks + " 1 0 0 rg 2 0 0 2 0 0 cm BT 9 Tc 1 Tr ET"},
                                   {"/Rotate 180", marks},
                                   {"", ""},
                                   {"/Rotate 270 /CropBox [20 20 120 110]", marks}});
    const std::string job = jobFor(pdf, "");
    const std::vector<Sheet> printed = ghostscript(job);
    expectAlike(printed, ghostscript(pdf));
    EXPECT_TRUE(ghostscript(jobFor(pdf, "--pages 2")).at(0) == printed.at(1));

    EXPECT_EQ(job.find("%%BeginFont: Times-Bold"), job.rfind("%%BeginFont: Times-Bold"));
    EXPECT_THAT(job, testing::EndsWith("%%Pages: 4\n%%EOF\n"));
    // A level 1 printer's dictionaries do not grow.
    EXPECT_EQ(pipeThrough("gs -q -sDEVICE=nullpage -dNOPAUSE -", job + "VernPDF maxlength = count ="), "260\n0\n");
}

TEST(PrintTest, FailuresEndWithStatus1) {
    const std::string pdf = pages({{"", "20 30 60 20 re f"}, {"/Contents 99", ""}, {"", "20 30 9 9 re f"}});
    const Outcome outcome = runVern("print", pdf);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_THAT(outcome.err, HasSubstr("page 2"));
    EXPECT_EQ(ghostscript(outcome.out).size(), 2u);

    for (const char* target : {"-o /dev/full", ">/dev/full", "-o nowhere/job.ps"}) {
        const Outcome failed = runVern("print --pages 1 "s + target, pdf);
        EXPECT_EQ(failed.status, 1) << target;
        EXPECT_THAT(failed.err, HasSubstr("could not be written")) << target;
    }
}

}  // namespace
}  // namespace vern::test
