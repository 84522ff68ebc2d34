/*
 * Walks pages, forms, glyphs and images through the enumeration calls and compares what the
 * callbacks hear with expected lines. The callbacks get a Transcript through their data pointer,
 * add a line to it and return whether to go on, so a test can stop a walk after a chosen number of
 * lines. The monitors are tables of callbacks, in which a null entry leaves that kind of element
 * unreported. Some callbacks start a nested enumeration on the handle they are given and write to
 * the same Transcript, so the order of its lines shows how the calls nest.
 */
#include <array>
#include <span>
#include <sstream>

#include "support/atoms/atoms.h"
#include "tests/content/drawn_page.h"

namespace vern::test {
namespace {

// What the monitors below have heard, a line for each call.
struct Transcript {
    // Returns false only when the line just added is number stopAt. With stopAt at 0 that cannot
    // happen, since there is at least one line by then. Later calls return true again, so a walk
    // that ignores the false goes on being recorded.
    KSBool say(const auto&... words) {
        std::ostringstream line;
        // Three significant digits hide the rounding of Fixed, so that 0.1 is printed as 0.1.
        line.precision(3);
        ((line << (line.tellp() > 0 ? " " : "") << words), ...);
        lines.push_back(line.str());
        return lines.size() != stopAt;
    }

    std::vector<std::string> lines;
    size_t stopAt = 0;
};
using Lines = std::vector<std::string>;

Transcript& heard(void* data) { return *static_cast<Transcript*>(data); }

std::string numbers(std::span<const Fixed> values) {
    std::ostringstream text;
    text.precision(3);
    for (const Fixed value : values) text << (text.tellp() > 0 ? " " : "") << fixedToDouble(value);
    return "[" + text.str() + "]";
}
// The temporary array lives until numbers has returned, which is as long as the span needs it.
std::string list(std::same_as<Fixed> auto... values) { return numbers(std::array{values...}); }
std::string show(const FixedPoint* p) { return list(p->h, p->v); }
// Prints in the order of a PDF box, left, bottom, right, top. The struct itself is initialised as
// left, top, right, bottom.
std::string show(const FixedRect& r) { return list(r.left, r.bottom, r.right, r.top); }
std::string show(const FixedMatrix& m) { return list(m.a, m.b, m.c, m.d, m.h, m.v); }

FixedRect boxOf(PDGraphic graphic) {
    FixedRect box;
    PDGraphicGetBBox(graphic, &box);
    return box;
}

std::string matrixOf(PDGraphic graphic) {
    FixedMatrix matrix;
    PDGraphicGetCurrentMatrix(graphic, &matrix);
    return show(matrix);
}

std::string nameOf(PDFont font) {
    char name[64] = "";
    PDFontGetName(font, name, sizeof name);
    return name;
}

// Borrows a Transcript to put spaces between the words, giving for example "5 x 2 x 4 DeviceRGB 16
// bytes smooth". The parts after the byte count appear only if their flag is set, and of the
// decode array only the first pair is shown.
std::string show(const PDImageAttrs& a) {
    Transcript text;
    text.say(a.width, "x", a.height, "x", a.bitsPerComponent, KSAtomGetString(a.colorSpaceName), a.dataLength, "bytes");
    return text.lines[0] + (a.imageMask ? " mask" : "") + (a.interpolate ? " smooth" : "") +
           (a.hasDecode ? " " + list(a.decode[0], a.decode[1]) : "") +
           (a.isIndexed ? " hival " + std::to_string(a.hival) : "");
}

using Point = const FixedPoint*;
constexpr PDPathEnumMonitor kSegments{
    .moveTo = [](Point p, void* data) { return heard(data).say("m", show(p)); },
    .lineTo = [](Point p, void* data) { return heard(data).say("l", show(p)); },
    .curveTo = [](Point p, Point q, Point r, void* data) { return heard(data).say("c", show(p), show(q), show(r)); },
    .curveToV = [](Point p, Point q, void* data) { return heard(data).say("v", show(p), show(q)); },
    .curveToY = [](Point p, Point q, void* data) { return heard(data).say("y", show(p), show(q)); },
    .rect = [](Point p, Point q, void* data) { return heard(data).say("re", show(p), show(q)); },
    .closePath = [](void* data) { return heard(data).say("h"); }};

// The string comes with a length, so it is copied by length and not read up to a null byte.
KSBool hearString(PDFont font, const char* bytes, int32_t length, Fixed adjustment, void* data) {
    return heard(data).say(nameOf(font), std::string(bytes, length), fixedToDouble(adjustment));
}

KSBool hearText(PDText text, void* data) {
    PDTextEnum(text, hearString, data);
    // Goes on to the next element whatever hearString answered, because the result of PDTextEnum
    // is not looked at.
    return true;
}

KSBool hearPath(PDPath path, void* data) {
    return heard(data).say("path", PDPathGetPaintOp(path), matrixOf(path), show(boxOf(path)));
}

// Also checks the buffer sizes while it has an image at hand. The samples need exactly dataLength
// bytes, and one byte less is refused.
KSBool hearInlineImage(PDInlineImage image, void* data) {
    PDImageAttrs attrs;
    PDInlineImageGetAttrs(image, &attrs, sizeof attrs);
    std::string samples(attrs.dataLength, 0), table(3, 0);
    const auto bytes = [](std::string& text) { return reinterpret_cast<uint8_t*>(text.data()); };
    PDInlineImageGetData(image, bytes(samples), attrs.dataLength);
    EXPECT_RAISES(GeneralError::BadArgument, PDInlineImageGetData(image, bytes(samples), attrs.dataLength - 1));
    // Two bytes fail for both kinds of image: one has no table at all, and the table of the other
    // has a single RGB entry of 3 bytes.
    EXPECT_RAISES(GeneralError::BadArgument, PDInlineImageColorSpaceGetIndexLookup(image, bytes(table), 2));
    if (attrs.isIndexed) PDInlineImageColorSpaceGetIndexLookup(image, bytes(table), 3);
    // For an indexed image the table is reported instead of the samples, which in these tests are
    // a single zero byte.
    return heard(data).say("image", show(attrs), show(boxOf(image)), attrs.isIndexed ? table : samples);
}

// An XObject without a /Name is heard with a null name and written as "-". The name is the one in
// the XObject's own dictionary, not its key in the resources: the form stored under /Form is
// reported as Own.
constexpr PDGraphicEnumMonitor kElements{
    .text = hearText,
    .path = hearPath,
    .inlineImage = hearInlineImage,
    .xobject = [](const char* name, const FixedRect* box,
                  void* data) { return heard(data).say("Do", name ? name : "-", show(*box)); },
    .save = [](void* data) { return heard(data).say("q"); },
    .restore = [](void* data) { return heard(data).say("Q"); },
    .glyphWidth = [](Fixed wx, Fixed wy, void* data) { return heard(data).say("d0", list(wx, wy)); },
    .glyphCacheDevice =
        [](const Fixed* values, void* data) {
            return heard(data).say("d1", numbers({values, 6}));
        }};

const std::string kCourier = "/Font << /F << /Type /Font /Subtype /Type1 /BaseFont /Courier >> >> ";

class Enumeration : public PageTest {
protected:
    // The monitor and the transcript are only needed during the call, so a temporary monitor will
    // do.
    static Lines elementsOf(PDPage page, const PDGraphicEnumMonitor& monitor = kElements, size_t stopAt = 0) {
        Transcript transcript{.stopAt = stopAt};
        PDPageEnumContents(page, &monitor, &transcript);
        return transcript.lines;
    }

    // Calls `visit` for a page's only XObject. Further objects are numbered from 6.
    void withXObject(const std::string& stream, std::function<void(PDXObject)> visit,
                     const std::string& other = "null") {
        // The callback captures nothing, as it has to convert to a plain function pointer, so it
        // reaches `visit` through the data pointer.
        const PDResourceEnumMonitor monitor{.xobject = [](PDXObject xobject, const char*, void* data) -> KSBool {
            (*static_cast<decltype(visit)*>(data))(xobject);
            return false;
        }};
        // The page's own font resources hold Courier as /F, which the forms below use when they
        // have no resources of their own.
        const PDPage page = pageOf(pageFile("", kCourier + "/XObject << /X 5 0 R >>", {stream, other}));
        // A false result shows that the callback ran and its stop was passed on. Without this, a
        // page whose XObject was not found would pass with no check made.
        EXPECT_FALSE(PDPageEnumResources(page, &monitor, &visit));
    }
};

TEST_F(Enumeration, ReportsEachElementWithItsMatrixAndBox) {
    // The form's box is 0 to 100 both ways. Its own matrix makes that 1 to 51 and 2 to 52, and the
    // cm makes it 12 to 112 and 24 to 124. An image fills the unit square, so 30 0 0 10 100 200 cm
    // gives [100 200 130 210]. A TJ number is reported in ems with its sign turned: -100 gives
    // 0.1, and 250 under 50 Tz gives -0.25 / 2 = -0.125.
    const PDPage page = pageOf(pageFile(
        "q 2 0 0 2 10 20 cm 5 5 10 20 re f* /Form Do Q "
        "BT /F 10 Tf (one) Tj [(a) -100 (b) (c)] TJ 50 Tz [250 (d)] TJ (two) ' ET "
        "q 30 0 0 10 100 200 cm /Image Do BI /W 2 /H 2 /BPC 8 /CS /G /D [1 0] ID wxyz EI "
        "BI /W 1 /H 1 /BPC 1 /CS [/I /RGB 0 (rgb)] /F /AHx ID 00> EI Q",
        kCourier + "/XObject << /Form 5 0 R /Image 6 0 R >>",
        {form("0 0 1 1 re f", "/Name /Own /Matrix [0.5 0 0 0.5 1 2]"),
         PdfBuilder::stream("/Subtype /Image /Width 1 /Height 1 /BitsPerComponent 8 /ColorSpace /DeviceGray", "x")}));
    // The box of a path allows for a hairline all round.
    const Lines expected{"q",
                         "path 8 [2 0 0 2 10 20] [19 29 41 71]",
                         "Do Own [12 24 112 124]",
                         "Q",
                         "Courier one 0",
                         "Courier a 0",
                         "Courier b 0.1",
                         "Courier c 0.1",
                         "Courier d -0.125",
                         "Courier two 0",
                         "q",
                         "Do - [100 200 130 210]",
                         "image 2 x 2 x 8 DeviceGray 4 bytes [1 0] [100 200 130 210] wxyz",
                         "image 1 x 1 x 1 DeviceRGB 1 bytes hival 0 [100 200 130 210] rgb",
                         "Q"};
    // A stopped run, the first whole one, and one from the list that it left.
    EXPECT_EQ(elementsOf(page, kElements, 3), Lines(expected.begin(), expected.begin() + 3));
    EXPECT_EQ(elementsOf(page), expected);
    // A monitor without callbacks hears nothing, and must not spoil the page for the run after it.
    EXPECT_EQ(elementsOf(page, {}), Lines{});
    EXPECT_EQ(elementsOf(page), expected);
}

TEST_F(Enumeration, ReportsSegmentsAndHowTheyArePainted) {
    // The segments come out with the operands as written, untouched by the scale of 3, and a
    // rectangle as its corner and its size. The paint value combines painting and clipping: n
    // gives 0, b gives 7, W S gives 18 and W* n gives 32.
    const PDPage page = openPage(
        "3 0 0 3 0 0 cm 1 2 m 3 4 l 1 2 3 4 5 6 c 7 8 9 10 v 4 3 2 1 y h b 1 2 3 4 re W* n "
        "0 0 1 1 re W S 0 0 1 1 re n");
    const PDGraphicEnumMonitor monitor{.path = [](PDPath path, void* data) {
        PDPathEnum(path, &kSegments, data);
        return heard(data).say("paint", PDPathGetPaintOp(path));
    }};
    EXPECT_EQ(elementsOf(page, monitor),
              (Lines{"m [1 2]", "l [3 4]", "c [1 2] [3 4] [5 6]", "v [7 8] [9 10]", "y [4 3] [2 1]", "h", "paint 7",
                     "re [1 2] [3 4]", "paint 32", "re [0 0] [1 1]", "paint 18", "re [0 0] [1 1]", "paint 0"}));
    // The stop comes from kSegments at the second line. The path callback still adds its own line,
    // the third, and returns true, yet no later path is reported: a stop inside PDPathEnum also
    // ends the walk over the page.
    EXPECT_EQ(elementsOf(page, monitor, 2), (Lines{"m [1 2]", "l [3 4]", "paint 7"}));
}

TEST_F(Enumeration, ReportsTheGraphicsAndTextState) {
    // Most values come back as they were set, but 3 TL is reported as a leading of -3 and 200 Tz
    // as a scale of 2.
    const PDPage page = openPage(
        "0.5 0.25 0 rg 0 0 0 0.5 K 3 w 1 j 2 J 4 M 5 i [6 7] 8 d "
        "BT /F 10 Tf 1 Tc 2 Tw 200 Tz 3 TL 4 Ts 1 Tr 1 0 0 2 30 40 Tm (Hi) Tj ET",
        kCourier);
    const PDGraphicEnumMonitor monitor{.text = [](PDText text, void* data) {
        PDGraphicState g;
        // The caller passes the size of its structure, and for the graphics state one byte too few
        // is refused.
        EXPECT_RAISES(GeneralError::BadArgument, PDGraphicGetState(text, &g, sizeof g - 1));
        PDGraphicGetState(text, &g, sizeof g);
        heard(data).say(KSAtomGetString(g.fillSpace), numbers({g.fillColor, 3}), KSAtomGetString(g.strokeSpace),
                        numbers(g.strokeColor), g.lineJoin, g.lineCap, list(g.lineWidth, g.miterLimit, g.flatness),
                        numbers({g.dashes, size_t(g.dashCount)}), list(g.dashPhase));

        // The text state may be cut off just before textMatrix, and then that field is left alone.
        // A smaller size is refused.
        constexpr uint32_t kLeast = offsetof(PDTextState, textMatrix);
        PDTextState t{};
        EXPECT_RAISES(GeneralError::BadArgument, PDTextGetState(text, &t, kLeast - 1));
        PDTextGetState(text, &t, kLeast);
        EXPECT_EQ(t.textMatrix, FixedMatrix{});
        // The size claimed is larger than t, so this relies on the call filling no more than the
        // fields of PDTextState.
        PDTextGetState(text, &t, 1000);

        // The baseline is at 48, and two glyphs with their spacing are 28 wide. The font's own box adds a margin.
        const FixedRect box = boxOf(text);
        // The first check says that the box contains the glyphs, the second that it stays within a
        // loose limit. A Courier glyph is 6 wide at 10 points, so with 1 Tc and 200 Tz it advances
        // (6 + 1) * 2 = 14. Two make 28, and without the 2 of spacing after the last one the text
        // ends at 30 + 26 = 56.
        EXPECT_EQ(united(box, FixedRect{intToFixed(30), intToFixed(60), intToFixed(56), intToFixed(48)}), box);
        EXPECT_EQ(intersected(box, {intToFixed(15), intToFixed(80), intToFixed(80), intToFixed(30)}), box) << show(box);

        // The kind of a handle is checked when it is used, so a text is refused as a path and a
        // font as an XObject, even though the cast compiles.
        EXPECT_RAISES(GeneralError::NotAvailable, PDPathGetPaintOp(text));
        EXPECT_RAISES(GeneralError::NotAvailable, PDXObjectGetSubtype(reinterpret_cast<PDXObject>(t.font)));
        return heard(data).say(nameOf(t.font), t.renderMode, show(t.textMatrix),
                               list(t.charSpacing, t.wordSpacing, t.horizontalScale, t.leading, t.rise, t.fontSize));
    }};
    EXPECT_EQ(elementsOf(page, monitor), (Lines{"DeviceRGB [0.5 0.25 0] DeviceCMYK [0 0 0 0.5] 1 2 [3 4 5] [6 7] [8]",
                                                "Courier 1 [1 0 0 2 30 40] [1 2 2 -3 4 10]"}));
}

constexpr PDResourceEnumMonitor kResources{
    .font = [](PDFont font, const char* name, void* data) { return heard(data).say("font", name, nameOf(font)); },
    .xobject = [](PDXObject xobject, const char* name,
                  void* data) { return heard(data).say(KSAtomGetString(PDXObjectGetSubtype(xobject)), name); },
    .procSet = [](const char* name, void* data) { return heard(data).say("procedures", name); },
    .colorSpace = [](const char* name, void* data) { return heard(data).say("space", name); }};

TEST_F(Enumeration, ReportsResourcesByCategory) {
    // The categories are reported in a fixed order, fonts first and colour spaces last, and not as
    // the dictionary lists them. The 7 among the procedure sets is not a name and is passed over.
    const PDPage page = pageOf(pageFile(
        "", "/ColorSpace << /C /DeviceRGB >> /ProcSet [/PDF 7 /Text] /XObject << /X 5 0 R >> " + kCourier, {form("")}));
    Transcript all, stopped{.stopAt = 2}, fonts;
    EXPECT_TRUE(PDPageEnumResources(page, &kResources, &all));
    EXPECT_EQ(all.lines, (Lines{"font F Courier", "Form X", "procedures PDF", "procedures Text", "space C"}));
    EXPECT_FALSE(PDPageEnumResources(page, &kResources, &stopped));
    EXPECT_EQ(stopped.lines.size(), 2U);

    // An entry that is not a dictionary is still reported under its key, with Helvetica as its
    // font. A page without fonts adds no line and also counts as a complete walk.
    EXPECT_TRUE(PDPageEnumFonts(openPage("", "/Font << /Odd 7 >>"), kResources.font, &fonts));
    EXPECT_TRUE(PDPageEnumFonts(openPage(""), kResources.font, &fonts));
    EXPECT_EQ(fonts.lines, Lines{"font Odd Helvetica"});
}

TEST_F(Enumeration, AFormIsReportedInItsOwnSpace) {
    const std::string content = "1 2 3 4 re f BT /F 9 Tf (in) Tj ET";
    withXObject(form(content, "/Matrix [2 0 0 2 5 6] /XUID [1 2]"), [](PDForm form) {
        Transcript transcript;
        FixedRect box;
        FixedMatrix matrix;
        PDFormGetBBox(form, &box);
        PDFormGetMatrix(form, &matrix);
        transcript.say(PDFormGetFormType(form), show(box), show(matrix), OvoArrayLength(PDFormGetXUIDOvoObj(form)));
        // The box shows that /Matrix is left out: the rectangle from (1, 2) to (4, 6) grows by 1
        // on each side to [0 1 5 7]. The form has no resources, so /F is the page's Courier.
        PDFormEnumPaintProc(form, &kElements, &transcript);
        // The result is false with nothing heard, because this form has no /Resources to go
        // through.
        EXPECT_FALSE(PDFormEnumResources(form, &kResources, &transcript));
        EXPECT_EQ(transcript.lines,
                  (Lines{"1 [0 0 100 100] [2 0 0 2 5 6] 2", "path 4 [1 0 0 1 0 0] [0 1 5 7]", "Courier in 0"}));
    });

    const std::string times = "<< /Subtype /Type1 /BaseFont /Times-Roman >>";
    withXObject(form(content, "/Resources << /Font << /F " + times + " >> /ColorSpace << /C /DeviceRGB >> >>"),
                [](PDForm form) {
                    Transcript transcript;
                    const PDGraphicEnumMonitor strings{.text = hearText};
                    PDFormEnumPaintProc(form, &strings, &transcript);
                    // The text inside the form uses the form's own /F, Times-Roman, but the
                    // resource walk looks the font name up on the page and so reports Courier. A
                    // name that the page lacks, such as /G below, raises FontNotInResources
                    // instead.
                    EXPECT_TRUE(PDFormEnumResources(form, &kResources, &transcript));
                    EXPECT_EQ(transcript.lines, (Lines{"Times-Roman in 0", "font F Courier", "space C"}));
                });
    withXObject(form("", "/Resources << /Font << /G " + times + " >> >>"), [](PDForm form) {
        EXPECT_RAISES(ContentError::FontNotInResources, PDFormEnumResources(form, &kResources, nullptr));
    });
}

TEST_F(Enumeration, ReportsTheGlyphsOfAType3Font) {
    // The first glyph starts with d1 and gives its box, the second with d0 and gives only its
    // width. The second also draws /X, which is found in the page's resources.
    const PDPage page = pageOf(pageFile(
        "", "/Font << /T 5 0 R >> /XObject << /X 8 0 R >>",
        {"<< /Subtype /Type3 /Name /T /FontMatrix [0.01 0 0 0.01 0 0] /FontBBox [0 0 100 100] /FirstChar 97 "
         "/LastChar 98 /Widths [60 70] /Encoding << /Differences [97 /a /b] >> /CharProcs << /a 6 0 R /b 7 0 R >> >>",
         PdfBuilder::stream("", "60 0 1 2 50 40 d1 1 2 49 38 re f"), PdfBuilder::stream("", "70 0 d0 /X Do"),
         form("")}));
    const PDResourceEnumMonitor monitor{.font = [](PDFont font, const char*, void* data) {
        const auto hearGlyph = [](const char* name, PDCharProc glyph, void* data) -> KSBool {
            // The object number tells which procedure was handed out: 6 for a and 7 for b.
            heard(data).say(name, OvoObjGetID(PDCharProcGetOvoObj(glyph)));
            PDCharProcEnum(glyph, &kElements, data);
            return true;
        };
        return PDFontEnumCharProcs(font, hearGlyph, data);
    }};
    Transcript transcript;
    // Glyph procedures can be listed from within PDPageEnumResources but not from within
    // PDPageEnumFonts. The error comes before any glyph is heard, so the transcript is still empty
    // for the next call.
    EXPECT_RAISES(GeneralError::NotAvailable, PDPageEnumFonts(page, monitor.font, &transcript));
    EXPECT_TRUE(PDPageEnumResources(page, &monitor, &transcript));
    EXPECT_EQ(transcript.lines, (Lines{"a 6", "d1 [60 0 1 2 50 40]", "path 4 [1 0 0 1 0 0] [0 1 51 41]", "b 7",
                                       "d0 [70 0]", "Do - [0 0 100 100]"}));
}

// Rows are padded to whole bytes: 5 pixels of 3 components at 4 bits are 60 bits, so 8 bytes a row
// and 16 for two rows. Samples of 3 bits give a length of 0. Where /BitsPerComponent is absent, 1
// is reported.
TEST_F(Enumeration, DescribesImagesFromTheirDictionaries) {
    const struct {
        std::string entries, described;
        KSErrorCode tableError;
    } cases[] = {
        {"/BitsPerComponent 4 /ColorSpace /DeviceRGB /Interpolate true", "5 x 2 x 4 DeviceRGB 16 bytes smooth",
         codeOf(GeneralError::BadArgument)},
        {"/ImageMask true /Decode [1 0]", "5 x 2 x 1 DeviceGray 2 bytes mask [1 0]", codeOf(GeneralError::BadArgument)},
        {"/BitsPerComponent 2 /ColorSpace [/Indexed [/CalRGB << >>] 1 (rgbRGB)]", "5 x 2 x 2 CalRGB 4 bytes hival 1",
         0},
        {"/BitsPerComponent 3 /ColorSpace [/Indexed /DeviceGray 5 6 0 R]", "5 x 2 x 3 DeviceGray 0 bytes hival 5", 0},
        {"/ColorSpace [/Indexed /DeviceRGB 1 (short)]", "5 x 2 x 1 DeviceRGB 2 bytes hival 1",
         codeOf(ContentError::BadColorTable)},
        {"/ColorSpace [/Indexed /DeviceRGB 0 (far too long)]", "5 x 2 x 1 DeviceRGB 2 bytes hival 0",
         codeOf(GeneralError::BadArgument)},
        {"/ColorSpace [/Indexed /DeviceCMYK 1073741824 ()]", "5 x 2 x 1 DeviceCMYK 2 bytes hival 1073741824",
         codeOf(GeneralError::BadArgument)},
    };
    // A table of hival + 1 entries has to fit the 6 bytes offered. Two RGB entries just do, and
    // "short" has only 5 bytes for them. With hival 1073741824 and 4 components the size is
    // 4294967300, which would wrap to 4 in 32 bits and seem to fit, so it must be refused before
    // that.
    for (const auto& one : cases) {
        const auto check = [&](PDImage image) {
            PDImageAttrs attrs;
            PDImageGetAttrs(image, &attrs, sizeof attrs);
            EXPECT_EQ(show(attrs), one.described);
            uint8_t table[6];
            // An expected error of 0 stands for a call that raises nothing, and only then has the
            // table been filled and may be read.
            EXPECT_RAISES(one.tableError, PDImageColorSpaceGetIndexLookup(image, table, sizeof table)) << one.entries;
            if (one.tableError == 0) {
                EXPECT_EQ(std::string(table, table + 6), "rgbRGB");
            }
        };
        withXObject(PdfBuilder::stream("/Subtype /Image /Width 5 /Height 2 " + one.entries, ""), check,
                    PdfBuilder::stream("", "rgbRGB and more"));
    }
}

TEST_F(Enumeration, HandsOutDecodedDataAndItsFilters) {
    std::string runs;
    // In run-length data a length byte of 0x81, or 129, repeats the next byte 257 - 129 = 128
    // times. Ten such runs decode to 1280 bytes, heard as pieces of 1024 and 256. The 80 added
    // below ends the data, and the > ends the hexadecimal.
    for (int count = 0; count < 10; ++count) runs += "8141";  // 128 times A
    const std::string entries = "/Filter [/ASCIIHexDecode /RunLengthDecode] /DecodeParms [null << >>]";
    // stopAt is 1, so the first piece is answered with false, and the second is expected all the
    // same: PDXObjectGetData delivers the data to its end.
    withXObject(PdfBuilder::stream(entries, runs + "80>"), [](PDXObject xobject) {
        Transcript transcript{.stopAt = 1};
        const auto hearPiece = [](const uint8_t* bytes, int32_t count, void* data) {
            return heard(data).say(count, bytes[count - 1]);
        };
        const auto hearFilter = [](const char* name, OvoObj parms, void* data) {
            // Tells a filter with a parameter dictionary from one whose entry is null, here 1 and
            // 0.
            return heard(data).say(name, OvoObjGetType(parms) == OvoDict);
        };
        PDXObjectGetData(xobject, hearPiece, &transcript);
        PDXObjectEnumFilters(xobject, hearFilter, &transcript);
        EXPECT_EQ(transcript.lines, (Lines{"1024 A", "256 A", "ASCIIHexDecode 0", "RunLengthDecode 1"}));
        // The length is that of the stream as stored: 40 digits for the runs and 3 characters for
        // the end.
        EXPECT_EQ(PDXObjectGetDataLength(xobject), 43);
    });
}

TEST_F(Enumeration, AnInlineImageWhoseSamplesWereNotKeptHasNoData) {
    // It claims 27 MB and brings 3 bytes, which is too little to be worth keeping.
    const PDPage page = openPage("BI /W 3000 /H 3000 /BPC 8 /CS /RGB ID abc EI");
    const PDGraphicEnumMonitor monitor{.inlineImage = [](PDInlineImage image, void* data) -> KSBool {
        uint8_t buffer[16];
        // The claimed size is the largest there is, so the error cannot be about a buffer that is
        // too small. It has to be raised before anything is written, as the real buffer has 16
        // bytes.
        EXPECT_RAISES(GeneralError::Exhausted, PDInlineImageGetData(image, buffer, UINT32_MAX));
        return heard(data).say("image");
    }};
    EXPECT_EQ(elementsOf(page, monitor), Lines{"image"});
}

TEST_F(Enumeration, AnErrorOfTheMonitorComesOutAndLeavesThePageUsable) {
    const PDPage page = openPage("q 0 0 1 1 re f Q");
    // KSRaise leaves the callback without returning a value, so the error passes straight through
    // the enumeration that called it.
    const PDGraphicEnumMonitor raising{.path = [](PDPath, void*) -> KSBool { KSRaise(0x400C0001); }};
    EXPECT_RAISES(0x400C0001, elementsOf(page, raising));
    // The save, the path and the restore are all heard again, so the interrupted walk has not left
    // a shortened list behind.
    EXPECT_EQ(elementsOf(page).size(), 3U);
}

}  // namespace
}  // namespace vern::test
