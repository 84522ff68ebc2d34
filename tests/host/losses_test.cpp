// What vern says of a page that the engine draws or copies wrong for a cause of its own: the true cause, on the page
// that has it, and nothing on a page that lacks it.
#include <gmock/gmock.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/common/filters.h"
#include "tests/common/pdf_builder.h"
#include "tests/common/qpdf.h"
#include "tests/host/run_vern.h"
#include "tests/host/sheets.h"

namespace vern::test {
namespace {

using testing::HasSubstr;
using testing::Not;

// Two pages that share their resources: the first lacks the loss and the second has it, so that what is told once
// for the document, or once for a font, is seen to be told of the second page alone. The objects count from 8.
std::string controlThenLoss(const std::string& control, const std::string& loss, const std::string& resources,
                            const std::vector<std::string>& objects = {}, const std::string& catalogEntries = "") {
    PdfBuilder pdf;
    pdf.add("<< /Type /Catalog /Pages 2 0 R " + catalogEntries + " >>");
    pdf.add("<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 /MediaBox [0 0 100 100] >>");
    pdf.add("<< /Type /Page /Parent 2 0 R /Resources 5 0 R /Contents 6 0 R >>");
    pdf.add("<< /Type /Page /Parent 2 0 R /Resources 5 0 R /Contents 7 0 R >>");
    pdf.add("<< " + resources + " >>");
    pdf.addStream("", control);
    pdf.addStream("", loss);
    for (const std::string& object : objects) pdf.add(object);
    return pdf.finish();
}

std::string shown(const std::string& font, const std::string& codes) {
    return "BT /" + font + " 9 Tf 9 50 Td (" + codes + ") Tj ET";
}

// Layers 8, 9 and 10: the default configuration turns off the second, and all that it does not turn on.
const std::string kLayers =
    "/Properties << /On 8 0 R /Off 9 0 R /Other 10 0 R /Both 11 0 R /Either 12 0 R >> "
    "/XObject << /Shown 13 0 R /Hidden 14 0 R >> "
    "/Font << /F << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >>";
const std::vector<std::string> kLayerObjects = {
    "<< /Type /OCG /Name (On) >>",
    "<< /Type /OCG /Name (Off) >>",
    "<< /Type /OCG /Name (Other) >>",
    "<< /Type /OCMD /OCGs [8 0 R 9 0 R] /P /AllOn >>",
    "<< /Type /OCMD /OCGs [8 0 R 9 0 R] >>",
    PdfBuilder::stream("/Subtype /Form /BBox [0 0 9 9] /OC 8 0 R", "0 0 9 9 re f"),
    PdfBuilder::stream("/Subtype /Image /Width 1 /Height 1 /BitsPerComponent 8 /ColorSpace /DeviceGray /OC 9 0 R",
                       "\x80"),
};
std::string layered(const std::string& control, const std::string& loss, const std::string& configuration) {
    return controlThenLoss(control, loss, kLayers, kLayerObjects,
                           "/OCProperties << /OCGs [8 0 R 9 0 R 10 0 R] /D << " + configuration + " >> >>");
}
const std::string kOffList = "/OFF [9 0 R]";
const std::string kOnlyOn = "/BaseState /OFF /ON [8 0 R]";
std::string marked(const std::string& tag, const std::string& properties) {
    return tag + " " + properties + " BDC BT /F 9 Tf 9 50 Td (Layer) Tj ET EMC";
}

// Forms that mark their text as of the layer L, which their own resources hold: the first in the layer On, the
// second in the layer Off.
std::string layeredForms() {
    const auto form = [](const char* layer) {
        return PdfBuilder::stream(
            std::string("/Subtype /Form /BBox [0 0 99 99] /Resources << /Properties << /L ") + layer + " >> >>",
            marked("/OC", "/L"));
    };
    std::vector<std::string> objects = kLayerObjects;
    objects.push_back(form("8 0 R"));
    objects.push_back(form("9 0 R"));
    std::string resources = kLayers;
    resources.insert(resources.find("/Shown"), "/OwnOn 15 0 R /OwnOff 16 0 R ");
    return controlThenLoss("/OwnOn Do", "/OwnOff Do", resources, objects,
                           "/OCProperties << /OCGs [8 0 R 9 0 R 10 0 R] /D << " + kOffList + " >> >>");
}

const std::string kSymbolDescriptor =
    "<< /Type /FontDescriptor /FontName /Symbol /Flags 4 /FontBBox [0 -220 1113 1005] /ItalicAngle 0 /Ascent 1005 "
    "/Descent -220 /CapHeight 700 /StemV 80 >>";
std::string symbolFont(const std::string& subtype, const std::string& name, const std::string& entries = "") {
    return "/Font << /S << /Type /Font /Subtype /" + subtype + " /BaseFont /" + name + " " + entries +
           " /FirstChar 97 /LastChar 98 /Widths [631 549] /FontDescriptor 8 0 R >> "
           "/H << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >>";
}

std::string winAnsiFonts(const std::string& differences) {
    return "/Font << /W << /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >> "
           "/D << /Type /Font /Subtype /Type1 /BaseFont /Times-Roman /Encoding << /BaseEncoding /WinAnsiEncoding "
           "/Differences [" +
           differences + "] >> >> /S << /Type /Font /Subtype /Type1 /BaseFont /Courier >> >>";
}

const std::string kColorSpaces =
    "/ColorSpace << /Spot [/Separation /Ink /DeviceCMYK 8 0 R] /Grey [/Separation /Ink /DeviceGray 8 0 R] "
    "/Palette [/Indexed /DeviceRGB 1 <FF000000FF00>] /GreyPalette [/Indexed /DeviceGray 1 <FF00>] >>";
const std::vector<std::string> kTint = {"<< /FunctionType 2 /Domain [0 1] /C0 [0 0 0 0] /C1 [0 1 0 0] /N 1 >>"};

const std::string kRoseTint = "<< /FunctionType 2 /Domain [0 1] /C0 [0 0 0 0] /C1 [0 1 0 0] /N 1 >>";
std::string withImage(const std::string& entries, const std::string& samples) {
    return controlThenLoss(
        "/Good Do", "/Bad Do", "/XObject << /Good 8 0 R /Bad 9 0 R >>",
        {PdfBuilder::stream("/Subtype /Image /Width 1 /Height 1 /BitsPerComponent 8 /ColorSpace /DeviceGray", "\x80"),
         PdfBuilder::stream(std::string("/Subtype /Image /Width 1 /Height 1 ") +
                                (entries.find("/ColorSpace") == entries.npos ? "/ColorSpace /DeviceGray " : "") +
                                entries,
                            samples)});
}

const std::string kTintAsDarkness =
    "warning: a Separation colour, whose tints are not converted, is painted as a grey as dark as its tint (a full "
    "tint "
    "black), whatever its ink";
const std::string kHidden = "warning: content of a hidden layer is drawn";
const std::string kFont = "/Font << /F << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >>";
const std::string kImage =
    PdfBuilder::stream("/Subtype /Image /Width 1 /Height 1 /BitsPerComponent 8 /ColorSpace /DeviceGray", "\x80");
std::string unspelled(const std::string& font) {
    return "warning: a font's glyphs have no letters in the text's character set, so its words are copied and found "
           "as the wrong letters (" +
           font + ")";
}
std::string filled(const std::string& font) {
    return "warning: a font shows a code that WinAnsiEncoding fills with a bullet, so it is drawn and copied as a "
           "bullet, though newer writers mean another glyph there, as the euro sign at 128 (" +
           font + ")";
}

// A font whose codes are its own, for want of an encoding, in a program of the compact form; page 1 uses Helvetica.
std::string compactFont(const std::string& encoding) {
    return controlThenLoss(
        shown("H", "a"), shown("C", "\\001\\002"),
        "/Font << /H << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> /C << /Type /Font /Subtype /Type1 "
        "/BaseFont /Own /FirstChar 1 /LastChar 2 /Widths [500 500] /FontDescriptor 8 0 R " +
            encoding + " >> >>",
        {"<< /Type /FontDescriptor /FontName /Own /Flags " + std::string(encoding.empty() ? "4" : "32") +
             " /FontBBox [0 0 900 900] /ItalicAngle 0 /Ascent 800 "
             "/Descent -200 /CapHeight 700 /StemV 80 /FontFile3 9 0 R >>",
         PdfBuilder::stream("/Subtype /Type1C", "not read")});
}

std::string copiedAsBullet(const std::string& font) {
    return "warning: a font's own program draws a glyph at a code that WinAnsiEncoding fills with a bullet, as the "
           "euro "
           "sign at 128, but its words are copied with a bullet there (" +
           font + ")";
}

struct Case {
    const char* what;
    const char* command;
    std::string file;
    std::string told;  // of the second page
};

const char* const kDraw = "render --dpi 9 -o -";

const Case kCases[] = {
    {"a group turned off", "text", layered(marked("/OC", "/On"), marked("/OC", "/Off"), kOffList), kHidden},
    {"a group left off by the base state", kDraw, layered(marked("/OC", "/On"), marked("/OC", "/Other"), kOnlyOn),
     kHidden},
    {"other marked content", kDraw, layered(marked("/Span", "/Off"), marked("/P", "<< /MCID 0 >>"), kOffList), ""},
    {"a membership that needs all on", kDraw, layered(marked("/OC", "/Either"), marked("/OC", "/Both"), kOffList),
     kHidden},
    {"a membership whose groups are all off", "text",
     layered(marked("/OC", "/Other"), marked("/OC", "/Either"), "/BaseState /OFF /ON [10 0 R]"), kHidden},
    {"an image of a hidden layer", kDraw, layered("/Shown Do", "/Hidden Do", kOffList), kHidden},
    {"layers without a configuration", kDraw, controlThenLoss("", marked("/OC", "/Off"), kLayers, kLayerObjects), ""},
    {"a hidden layer in a form's own resources", "text", layeredForms(), kHidden},

    {"Symbol, described", "text",
     controlThenLoss(shown("H", "ab"), shown("S", "ab"), symbolFont("Type1", "Symbol"), {kSymbolDescriptor}),
     unspelled("Symbol")},
    {"Symbol in TrueType, bold", "text",
     controlThenLoss(shown("S", " "), shown("S", "ab"), symbolFont("TrueType", "SymbolMT,Bold"), {kSymbolDescriptor}),
     unspelled("SymbolMT,Bold")},
    {"Symbol in WinAnsiEncoding", "text",
     controlThenLoss(shown("H", "ab"), shown("S", "ab"), symbolFont("Type1", "Symbol", "/Encoding /WinAnsiEncoding"),
                     {kSymbolDescriptor}),
     unspelled("Symbol")},

    {"a euro written at 128", "text", readDocument("euro.pdf"), filled("Helvetica")},
    // Written by cairo: each program has a euro sign of its own at 128, which is drawn and printed.
    {"a euro of a TrueType program, drawn", kDraw, readDocument("euro-truetype.pdf"), ""},
    {"a euro of a TrueType program, printed", "print", readDocument("euro-truetype.pdf"), ""},
    {"a euro of a TrueType program, copied", "text", readDocument("euro-truetype.pdf"),
     copiedAsBullet("PCKDJI+DejaVuSans")},
    {"a euro of a Type 1 program, drawn", kDraw, readDocument("euro-type1.pdf"), ""},
    {"a euro of a Type 1 program, printed", "print", readDocument("euro-type1.pdf"), ""},
    {"a euro of a Type 1 program, found", "find in.pdf net #", readDocument("euro-type1.pdf"),
     copiedAsBullet("CWYLWG+NimbusSans-Regular")},
    {"a euro of Helvetica, printed", "print", readDocument("euro.pdf"), filled("Helvetica")},
    {"a filler in an array", kDraw,
     controlThenLoss("BT /D 9 Tf (\\200\\201) Tj /S 9 Tf (\\200) Tj ET", "BT /W 9 Tf [(a) 9 (\\235)] TJ ET",
                     winAnsiFonts("128 /Euro /bullet")),
     filled("Helvetica")},

    {"a font that only the second page chooses, printed", "print",
     controlThenLoss(shown("H", "Fine"), shown("B", "Lost"),
                     "/Font << /H << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> /B 8 0 R >>",
                     {"<< /Type /Font /Subtype /Type1 /BaseFont /Broken /FirstChar 32 /LastChar 32 /Widths [250] "
                      "/FontDescriptor 9 0 R >>",
                      "<< /Type /FontDescriptor /FontName /Broken /Flags 32 /FontBBox [0 0 900 900] /ItalicAngle 0 "
                      "/Ascent 800 /Descent -200 /CapHeight 700 /StemV 80 /FontFile 10 0 R >>",
                      PdfBuilder::stream("/Length1 10 /Length2 0 /Length3 0", "not a font")}),
     "warning: the embedded program of font Broken could not be read: a stand-in draws it"},

    {"a compact program with codes of its own", "text", compactFont(""),
     "warning: the font Own (C) is embedded in a compact form (FontFile3), which is not read, so a substitute draws "
     "its text; and it has codes of its own, whose letters no map gives: its words may be copied and found as the "
     "wrong letters, or not at all"},
    {"a compact program with codes of its own, found", "find in.pdf a #", compactFont(""),
     "warning: the font Own (C) is embedded in a compact form (FontFile3), which is not read, so a substitute draws "
     "its text; and it has codes of its own, whose letters no map gives"},
    {"a compact program with codes of its own, drawn", kDraw, compactFont(""),
     "warning: the font Own (C) is embedded in a compact form (FontFile3), which is not read, so a substitute draws "
     "its text\n"},
    {"a compact program in WinAnsiEncoding", "text", compactFont("/Encoding /WinAnsiEncoding"),
     "warning: the font Own (C) is embedded in a compact form (FontFile3), which is not read, so a substitute draws "
     "its text\n"},

    {"a Separation colour", kDraw, readDocument("spot.pdf"), kTintAsDarkness},
    {"a Separation colour over grey", kDraw, readDocument("grey-spot.pdf"), kTintAsDarkness},
    {"a tint of a grey alternate", kDraw,
     controlThenLoss("/DeviceGray cs 0.3 sc 0 0 9 9 re f", "/Grey cs 0.7 scn 0 0 9 9 re f", kColorSpaces, kTint),
     kTintAsDarkness},
    {"an index of a grey base", kDraw,
     controlThenLoss("/DeviceGray cs 1 sc 0 0 9 9 re f", "/GreyPalette cs 1 sc 0 0 9 9 re f", kColorSpaces, kTint),
     "warning: an Indexed colour given by its index alone, which is not looked up, is painted black"},
    {"an index", kDraw,
     controlThenLoss("/DeviceRGB cs 1 0 0 sc 0 0 9 9 re f", "/Palette cs 1 sc 0 0 9 9 re f", kColorSpaces, kTint),
     "warning: an Indexed colour given by its index alone, which is not looked up, is painted black"},
    {"components too many for the alternate", kDraw,
     controlThenLoss("", "/Spot cs 1 0 scn 0 0 9 9 re f", kColorSpaces, kTint),
     "warning: a colour has the wrong number of components"},

    // A graphics state's entries are lost only on what the content goes on to paint. See make_figures.sh: matplotlib
    // gives every figure a state whose stroking opacity is 0, under which its bars are filled.
    {"a stroking opacity, under fills", kDraw, readDocument("figures-opacity.pdf"),
     "warning: the graphics state A2 asks for transparency (an opacity below 1)"},
    {"a fill opacity, under strokes", kDraw,
     controlThenLoss("/G gs 0 0 m 9 9 l S", "/G gs BT /F 9 Tf (a) Tj ET", "/ExtGState << /G << /ca 0.5 >> >> " + kFont),
     "warning: the graphics state G asks for transparency (an opacity below 1)"},
    {"a line style, under fills and images", kDraw,
     controlThenLoss("/G gs 0 0 9 9 re f /Im Do", "/G gs 0 0 9 9 re b",
                     "/ExtGState << /G << /LW 3 /D [[1 2] 0] >> >> /XObject << /Im 8 0 R >>", {kImage}),
     "warning: the graphics state G sets a line width and a dash, which are not applied"},
    {"a stroking opacity, under forms that fill and that stroke", kDraw,
     controlThenLoss("/G gs /Fills Do", "/G gs /Strokes Do",
                     "/ExtGState << /G << /CA 0.5 >> >> /XObject << /Fills 8 0 R /Strokes 9 0 R >>",
                     {PdfBuilder::stream("/Subtype /Form /BBox [0 0 9 9]", "0 0 9 9 re f"),
                      PdfBuilder::stream("/Subtype /Form /BBox [0 0 9 9]", "0 0 9 9 re S")}),
     "warning: the graphics state G asks for transparency (an opacity below 1)"},
    {"a stroking opacity, under text filled and stroked", kDraw,
     controlThenLoss("/G gs BT /F 9 Tf (a) Tj ET", "/G gs BT /F 9 Tf 1 Tr (a) Tj ET",
                     "/ExtGState << /G << /CA 0.5 >> >> " + kFont),
     "warning: the graphics state G asks for transparency (an opacity below 1)"},

    // What a state's entries lose is judged by what is painted while they are in force: until a later gs or operator
    // sets them again, or Q restores what q saved; a form paints in the state of the content that draws it, and
    // leaves that state as it found it. The state named is the one in force where the loss happens.
    {"a stroking opacity set again before the strokes", kDraw,
     controlThenLoss("/A1 gs 0 0 9 9 re f /A2 gs 0 0 m 9 9 l S", "/A2 gs 0 0 m 9 9 l S /A1 gs 0 0 m 9 9 l S",
                     "/ExtGState << /A1 << /CA 0 /ca 1 >> /A2 << /CA 1 /ca 1 >> >>"),
     "warning: the graphics state A1 asks for transparency (an opacity below 1)"},
    {"a stroking opacity set between q and Q, before strokes after them", kDraw,
     controlThenLoss("q /G gs 0 0 9 9 re f Q 0 0 m 9 9 l S", "/G gs q 0 0 9 9 re f Q 0 0 m 9 9 l S",
                     "/ExtGState << /G << /CA 0.5 >> >>"),
     "warning: the graphics state G asks for transparency (an opacity below 1)"},
    {"a line width that w sets again before the strokes", kDraw,
     controlThenLoss("/G gs 2 w 0 0 m 9 9 l S", "2 w /G gs 0 0 m 9 9 l S", "/ExtGState << /G << /LW 3 >> >>"),
     "warning: the graphics state G sets a line width, which is not applied"},
    {"a fill opacity under text after Q restores the text mode", kDraw,
     controlThenLoss("/G gs q BT /F 9 Tf 3 Tr (a) Tj ET Q",
                     "/G gs q BT /F 9 Tf 3 Tr (a) Tj ET Q BT /F 9 Tf (HALF) Tj ET",
                     "/ExtGState << /G << /ca 0.3 >> >> " + kFont),
     "warning: the graphics state G asks for transparency (an opacity below 1)"},
    {"a stroking opacity under a form's text, drawn in its caller's text mode", kDraw,
     controlThenLoss("/G gs /Fm Do", "/G gs 1 Tr /Fm Do",
                     "/ExtGState << /G << /CA 0.3 >> >> /XObject << /Fm 8 0 R >> " + kFont,
                     {PdfBuilder::stream("/Subtype /Form /BBox [0 0 99 99]", "BT /F 9 Tf (a) Tj ET")}),
     "warning: the graphics state G asks for transparency (an opacity below 1)"},
    {"a stroking opacity set in a form, and a form drawn under it", kDraw,
     controlThenLoss("/Sets Do 0 0 m 9 9 l S /Strokes Do", "/Strokes Do /G gs /Strokes Do",
                     "/ExtGState << /G << /CA 0.5 >> >> /XObject << /Sets 8 0 R /Strokes 9 0 R >>",
                     {PdfBuilder::stream("/Subtype /Form /BBox [0 0 9 9]", "/G gs 0 0 9 9 re f"),
                      PdfBuilder::stream("/Subtype /Form /BBox [0 0 9 9]", "0 0 9 9 re S")}),
     "warning: the graphics state G asks for transparency (an opacity below 1)"},
    {"the state in force where the opacity is lost", kDraw,
     controlThenLoss("/A1 gs 0 0 9 9 re f", "/A1 gs 0 0 9 9 re f /A3 gs 0 0 9 9 re B",
                     "/ExtGState << /A1 << /CA 0 /ca 1 >> /A3 << /CA 0.8 /ca 0.8 >> >>"),
     "warning: the graphics state A3 asks for transparency (an opacity below 1)"},

    // A form's own resources lose something only under the names that its content uses. See make_jam.sh: pdfjam puts
    // each slide in a form that holds the fonts of all, and the first page's uses none of them.
    {"a form's own font, used on one page alone", kDraw, readDocument("jammed.pdf"),
     "warning: the form Im6 has resources of its own, which are not read: it uses what the page's resources hold "
     "under the name F1"},

    {"an image in a spot colour", kDraw, readDocument("spot-image.pdf"),
     "warning: the image IIm1 is in the spot colour Rose (a Separation), whose tints are not converted: it is drawn "
     "in greys"},
    {"an image in an indexed spot colour", kDraw,
     withImage("/BitsPerComponent 8 /ColorSpace [/Indexed [/Separation /Rose /DeviceCMYK " + kRoseTint + "] 1 <00FF>]",
               "\x01"),
     "warning: the image Bad is in the spot colour Rose"},
    {"an image in black ink", kDraw,
     withImage("/BitsPerComponent 8 /ColorSpace [/Separation /Black /DeviceCMYK " + kRoseTint + "]", "\x80"), ""},
    {"a JPEG 2000 image", kDraw, withImage("/BitsPerComponent 8 /Filter /JPXDecode", "\xFF\x4F"),
     "an image uses a filter that the library does not have (JPXDecode)"},
    {"an image of 16 bits", kDraw, withImage("/BitsPerComponent 16", "\x80\x00"),
     "an image has 16 bits a component, which the library does not read"},
};

TEST(Losses, AreToldOnThePageThatHasThemWithTheirCause) {
    for (const Case& test : kCases) {
        const Outcome run = runVern(test.command, test.file);
        EXPECT_THAT(run.err, Not(HasSubstr("page 1:"))) << test.what;
        if (test.told.empty()) {
            EXPECT_EQ(run.err, "") << test.what;
        } else {
            EXPECT_THAT(run.err, HasSubstr("page 2: " + test.told)) << test.what << "\n" << run.err;
        }
        const bool fails = test.told.find("warning:") == std::string::npos && !test.told.empty();
        EXPECT_EQ(run.status, fails ? 1 : 0) << test.what;
    }
}

// A picture as the mean colour of each square cell of it, so that two renderers' different smoothing of an edge counts
// for little and a colour painted differently over an area for much.
constexpr int kCell = 8;
struct Cells {
    int across = 0, down = 0;
    std::vector<int> rgb;  // the sums of each cell's samples
};
Cells cellsOf(const std::string& ppm) {
    const std::vector<Sheet> sheets = sheetsOf(ppm);
    if (sheets.size() != 1) return {};
    const Sheet& sheet = sheets.front();
    Cells cells{sheet.width / kCell, sheet.height / kCell, {}};
    cells.rgb.resize(size_t(cells.across) * cells.down * 3);
    for (int y = 0; y < cells.down * kCell; ++y) {
        for (int x = 0; x < cells.across * kCell; ++x) {
            for (int channel = 0; channel < 3; ++channel) {
                cells.rgb[(size_t(y / kCell) * cells.across + x / kCell) * 3 + channel] +=
                    uint8_t(sheet.pixels[(size_t(y) * sheet.width + x) * 3 + channel]);
            }
        }
    }
    return cells;
}

// The cells at which a channel's mean in the one picture is this far from the other's; -1 if they do not match.
constexpr int kFarApart = 32 * kCell * kCell;
int cellsApart(const Cells& a, const Cells& b) {
    if (a.across != b.across || a.down != b.down || a.rgb.empty()) return -1;
    int apart = 0;
    for (size_t cell = 0; cell < a.rgb.size(); cell += 3) {
        bool isApart = false;
        for (size_t channel = cell; channel < cell + 3; ++channel)
            isApart |= std::abs(a.rgb[channel] - b.rgb[channel]) > kFarApart;
        apart += isApart;
    }
    return apart;
}

// Each matplotlib figure, alone in its file as matplotlib saves it, is warned of exactly where what vern paints
// differs from what pdftoppm paints: where its strokes, fills or the frame of its legend are seen through. See
// make_plots.sh. At 300 dpi the smoothing of edges leaves up to 9 cells of a figure apart, and the least of the
// transparency, the bars under the legend's frame, 81.
TEST(Losses, AMatplotlibFigureIsWarnedOfWhereItIsSeenThrough) {
    constexpr int kCellsOfTransparency = 30;
    const struct {
        const char* figure;
        const char* state;  // none for a figure drawn opaque
    } rows[] = {
        {"lines", ""},
        {"bars", ""},
        {"a scatter plot", ""},
        {"lines seen through", "A3"},
        {"bars seen through", "A4"},
        {"a scatter plot seen through", "A4"},
        {"a legend seen through", "A5"},
        {"an opaque legend", ""},
    };
    const std::string plots = readDocument("plots.pdf");
    for (size_t page = 0; page < std::size(rows); ++page) {
        const auto& row = rows[page];
        const std::string figure = rewrittenByQpdf(plots, "--pages . " + std::to_string(page + 1) + " --");
        const Outcome run = runVern("render --dpi 300 -o -", figure);
        EXPECT_EQ(run.status, 0) << row.figure;
        EXPECT_EQ(run.err, *row.state ? "vern: in.pdf: page 1: warning: the graphics state " + std::string(row.state) +
                                            " asks for transparency (an opacity below 1), which is not drawn: the "
                                            "page is painted opaque\n"
                                      : "")
            << row.figure;
        const int apart = cellsApart(cellsOf(run.out), cellsOf(pipeThrough("pdftoppm -r 300 -", figure)));
        EXPECT_GE(apart, 0) << row.figure;
        EXPECT_EQ(apart > kCellsOfTransparency, *row.state != 0) << row.figure << ": " << apart << " cells apart";
    }
}

// A JPEG image that its filter cannot decode, as a progressive one, leaves a grey box in its place: each page that
// shows one fails, with the cause, when it is drawn or printed alike, and whatever was told on an earlier page.
TEST(Losses, AJpegThatCannotBeDecodedFailsEachPageThatShowsIt) {
    const auto progressive = [](const char* rgb) {
        std::string picture = "P6 8 8 255\n";
        for (int pixel = 0; pixel < 64; ++pixel) picture += std::string(rgb, 3);
        return PdfBuilder::stream(
            "/Subtype /Image /Width 8 /Height 8 /BitsPerComponent 8 /ColorSpace /DeviceRGB "
            "/Filter /DCTDecode",
            pipeThrough("cjpeg -progressive", picture));
    };
    const std::string file =
        controlThenLoss("9 0 0 9 0 0 cm /Red Do", "9 0 0 9 0 0 cm /Blue Do", "/XObject << /Red 8 0 R /Blue 9 0 R >>",
                        {progressive("\xFF\0\0"), progressive("\0\0\xFF")});
    for (const char* command : {kDraw, "print"}) {
        const Outcome run = runVern(command, file);
        EXPECT_EQ(run.status, 1) << command;
        for (const char* page : {"page 1: ", "page 2: "})
            EXPECT_THAT(run.err, HasSubstr(page + std::string("a JPEG image is progressive, which the library does "
                                                              "not decode")))
                << command << run.err;
    }
}

// Each page that fails on an image names what that image lacks, and nothing after it: the filter that is not read,
// whatever other filters the document uses, or the kind of JPEG image, for an image of the document's or one that
// stands in the content. The last page's image is read, and its page says nothing. The large images are read as they
// are drawn, the small ones before.
TEST(Losses, EachPageNamesWhatItsOwnImageLacks) {
    struct Row {
        const char* what;
        std::string image;
        std::string told;  // nothing for a page that is drawn whole
        std::string content = "90 0 0 90 5 5 cm /Im Do";
    };
    const auto image = [](int side, const std::string& entries, const std::string& data) {
        return PdfBuilder::stream("/Subtype /Image /Width " + std::to_string(side) + " /Height " +
                                      std::to_string(side) + " /BitsPerComponent 8 /ColorSpace /DeviceRGB " + entries,
                                  data);
    };
    const auto jpegData = [](int side, const std::string& options) {
        const std::string scans = "printf '0;\\n1;\\n2;\\n' >scans && ";
        return pipeThrough(scans + "cjpeg " + options, samplePicture(side, side, 3));
    };
    const auto jpeg = [&](int side, const std::string& options) {
        return image(side, "/Filter /DCTDecode", jpegData(side, options));
    };
    const auto inlined = [](const std::string& filter, const std::string& data) {
        return "q 90 0 0 90 5 5 cm BI /W 16 /H 16 /BPC 8 /CS /RGB /F " + filter + " ID " + data + " EI Q";
    };
    const std::string lacks = "an image uses a filter that the library does not have ";
    const std::string notDecoded = ", which the library does not decode";
    const Row rows[] = {
        {"JPEG 2000", image(8, "/Filter /JPXDecode", "\xFF\x4F\xFF\x51"), lacks + "(JPXDecode)"},
        {"JBIG2, large", image(160, "/Filter /JBIG2Decode", "\x00\x00"), lacks + "(JBIG2Decode)"},
        {"a filter of no kind", image(8, "/Filter /BogusDecode", "\x80"), lacks + "(BogusDecode)"},
        {"behind a filter that is read", image(160, "/Filter [/ASCIIHexDecode /JPXDecode]", "FF4F>"),
         lacks + "(JPXDecode)"},
        {"progressive, large", jpeg(160, "-progressive"), "a JPEG image is progressive" + notDecoded},
        {"progressive, small", jpeg(16, "-progressive"), "a JPEG image is progressive" + notDecoded},
        {"components in separate scans", jpeg(16, "-sample 1x1,1x1,1x1 -scans scans"),
         "a JPEG image is sequential, with its components in separate scans" + notDecoded},
        {"arithmetic-coded", jpeg(16, "-arithmetic"), "a JPEG image is arithmetic-coded" + notDecoded},
        {"cut short", jpeg(16, "").substr(0, 400), "a JPEG image is damaged"},
        {"inline, JPEG 2000", "null", lacks + "(JPXDecode)", inlined("/JPXDecode", "\xFF\x4F\xFF\x51")},
        {"inline, behind a filter that is read", "null", lacks + "(JBIG2Decode)",
         inlined("[/AHx /JBIG2Decode]", "00>")},
        {"inline, progressive", "null", "a JPEG image is progressive" + notDecoded,
         inlined("/DCT", jpegData(16, "-progressive"))},
        {"sequential", jpeg(16, ""), ""},
    };
    PdfBuilder pdf;
    const int pages = int(std::size(rows));
    pdf.add("<< /Type /Catalog /Pages 2 0 R >>");
    std::string kids;
    for (int page = 0; page < pages; ++page) kids += PdfBuilder::ref(3 + 3 * page) + " ";
    pdf.add("<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages) + " /MediaBox [0 0 100 100] >>");
    std::string expected;
    for (int page = 0; page < pages; ++page) {
        const int first = 3 + 3 * page;
        pdf.add("<< /Type /Page /Parent 2 0 R /Resources << /XObject << /Im " + PdfBuilder::ref(first + 2) +
                " >> >> /Contents " + PdfBuilder::ref(first + 1) + " >>");
        pdf.addStream("", rows[page].content);
        pdf.add(rows[page].image);
        if (!rows[page].told.empty())
            expected += "vern: in.pdf: page " + std::to_string(page + 1) + ": " + rows[page].told + "\n";
    }
    const std::string file = pdf.finish();
    for (const char* command : {kDraw, "print"}) {
        const Outcome run = runVern(command, file);
        EXPECT_EQ(run.status, 1) << command;
        EXPECT_EQ(run.err, expected) << command;
    }
}

}  // namespace
}  // namespace vern::test
