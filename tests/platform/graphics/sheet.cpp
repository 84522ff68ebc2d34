/*
 * Draws small programs into a window's port and compares the pixels with what Ghostscript draws
 * for the same text. runProgram feeds the words to the graphics calls, and kProlog defines the
 * ones PostScript lacks as procedures, so an operator added to one needs its twin in the other. A
 * Sheet owns the window and the port, and programs run on it one after another share its graphics
 * state. The pixels are read back as three bytes each, red first, from the top left.
 */
#include "tests/platform/graphics/sheet.h"

#include <cmath>
#include <functional>
#include <map>
#include <numbers>
#include <sstream>

#include "tests/common/scratch_directory.h"

namespace vern::test {
namespace {

using namespace graphics;

// Tied to the Ghostscript command below: 576 dots an inch is 8 times 72, and 800 is 8 times kSide.
// Changing this alone would misread the raster.
constexpr int kFineness = 8;
constexpr int kMostOutliers = 8;

// Painting is wrapped in gsave and grestore so that the path survives it. For `v`, `6 2 roll` puts
// the current point below the four operands, as the first control point. The last line turns y to
// run down from the top of the 100-point page, as on the sheet.
constexpr const char* kProlog = R"(
/m /moveto load def /l /lineto load def /c /curveto load def /h /closepath load def /n /newpath load def
/v {currentpoint 6 2 roll curveto} def
/f {gsave fill grestore} def /f* {gsave eofill grestore} def /S {gsave stroke grestore} def
/W /clip load def /W* /eoclip load def /q /gsave load def /Q /grestore load def
/w /setlinewidth load def /J /setlinecap load def /j /setlinejoin load def /M /setmiterlimit load def
/g /setgray load def /rg /setrgbcolor load def /d {3 1 roll 2 array astore exch setdash} def
/re {4 2 roll moveto 1 index 0 rlineto 0 exch rlineto neg 0 rlineto closepath} def
false setstrokeadjust 0 0 .setfilladjust2 0 100 translate 1 -1 scale
)";

void addRectangle(GFPort port, const Fixed* a) {
    GFMoveTo(port, {a[0], a[1]});
    GFLineTo(port, {a[0] + a[2], a[1]});
    GFLineTo(port, {a[0] + a[2], a[1] + a[3]});
    GFLineTo(port, {a[0], a[1] + a[3]});
    GFClosePath(port);
}

void concat(GFPort port, FixedMatrix matrix) { GFConcat(port, &matrix); }

// The angle is 16.16 fixed point: 90 arrives as 5898240 and gives cos 0 and sin 65536, since
// fixed() cuts off the tiny rounding remainder.
void rotate(GFPort port, Fixed degrees) {
    const double angle = degrees / 65536.0 * std::numbers::pi / 180;
    const Fixed cos = fixed(std::cos(angle)), sin = fixed(std::sin(angle));
    concat(port, {cos, sin, -sin, cos, 0, 0});
}

}  // namespace

// Operands gather in `a` until an operator reads them by index, without a count, so a program must
// supply the full number.
void runProgram(GFPort p, const std::string& program) {
    std::vector<Fixed> a;
    const std::map<std::string, std::function<void()>> operators{
        {"m",
         [&] {
             GFMoveTo(p, {a[0], a[1]});
         }},
        {"l",
         [&] {
             GFLineTo(p, {a[0], a[1]});
         }},
        {"c",
         [&] {
             GFCurveTo(p, {a[0], a[1]}, {a[2], a[3]}, {a[4], a[5]});
         }},
        {"v",
         [&] {
             GFCurveToV(p, {a[0], a[1]}, {a[2], a[3]});
         }},
        {"re", [&] { addRectangle(p, a.data()); }},
        {"h", [&] { GFClosePath(p); }},
        {"n", [&] { GFNewPath(p); }},
        {"f", [&] { GFFill(p); }},
        {"f*", [&] { GFEOFill(p); }},
        {"S", [&] { GFStroke(p); }},
        {"W", [&] { GFClip(p); }},
        {"W*", [&] { GFEOClip(p); }},
        {"q", [&] { GFGSave(p); }},
        {"Q", [&] { GFGRestore(p); }},
        {"w", [&] { GFSetLineWidth(p, a[0]); }},
        {"J", [&] { GFSetLineCap(p, a[0] >> 16); }},
        {"j", [&] { GFSetLineJoin(p, a[0] >> 16); }},
        {"M", [&] { GFSetMiterLimit(p, a[0]); }},
        {"d", [&] { GFSetDash(p, a[2], 2, a.data()); }},
        {"g", [&] { GFSetGray(p, a[0]); }},
        {"rg",
         [&] {
             GFSetColor(p, {.kind = kGFRGB, .components = {a[0], a[1], a[2]}});
         }},
        {"translate", [&] { GFTranslate(p, a[0], a[1]); }},
        {"scale",
         [&] {
             concat(p, {a[0], 0, 0, a[1], 0, 0});
         }},
        {"rotate", [&] { rotate(p, a[0]); }},
    };
    std::istringstream words(program);
    for (std::string word; words >> word;) {
        if (const auto found = operators.find(word); found != operators.end()) {
            found->second();
            // Without this, `5 w 1 0 0 rg` would take 5, 1, 0 as its colour.
            a.clear();
        } else {
            // A word that is no operator must start with a number, or std::stod throws.
            a.push_back(fixed(std::stod(word)));
        }
    }
}

Sheet::Sheet(int width, int height)
    : window_(VernWindowCreate(width, height)), port_(GFNewWindowPort(window_, nullptr)) {}

Sheet::~Sheet() {
    GFDisposePort(port_);
    VernWindowDestroy(window_);
}

Sheet& Sheet::run(const std::string& program) {
    runProgram(port_, program);
    return *this;
}

Bytes8 Sheet::pixels() const {
    const VernPixels pixels = VernDCGetPixels(VernWindowGetDC(window_));
    return {pixels.bits, pixels.bits + pixels.rowBytes * pixels.height};
}

gdi::Rgb Sheet::at(int x, int y) const {
    const VernPixels pixels = VernDCGetPixels(VernWindowGetDC(window_));
    const uint8_t* pixel = pixels.bits + y * pixels.rowBytes + x * 3;
    return {pixel[0], pixel[1], pixel[2]};
}

double Sheet::ink() const {
    const Bytes8 bytes = pixels();
    double sum = 0;
    for (size_t i = 0; i < bytes.size(); i += 3) sum += 255 - bytes[i];
    return sum / 255;
}

testing::AssertionResult matchesGhostscript(const Sheet& sheet, const std::string& program, int edgeError) {
    constexpr int kFineSide = Sheet::kSide * kFineness;
    const ScratchDirectory directory;
    const std::string command = "gs -q -dNOSAFER -sDEVICE=ppmraw -r576 -g800x800 -o " + directory / "out.ppm" + " " +
                                directory.write("in.ps", kProlog + program + " showpage");
    if (std::system(command.c_str()) != 0) return testing::AssertionFailure() << "Ghostscript failed";
    const std::string file = directory.read("out.ppm");
    // The PPM header has no fixed length, so the raster is found from the end: 800 * 800 * 3
    // bytes.
    const auto* fine = reinterpret_cast<const uint8_t*>(file.data() + file.size()) - kFineSide * kFineSide * 3;

    const Bytes8 drawn = sheet.pixels();
    double total = 0;
    int outliers = 0;
    for (size_t i = 0; i < drawn.size(); ++i) {
        const size_t x = i / 3 % Sheet::kSide, y = i / 3 / Sheet::kSide;
        // Sample 3157 is the green of x 52, y 10; its cell starts at fine row 80, column 416.
        const uint8_t* cell = fine + (y * kFineSide + x) * kFineness * 3 + i % 3;
        int sum = 0;
        for (int k = 0; k < kFineness * kFineness; ++k) sum += cell[(k / kFineness * kFineSide + k % kFineness) * 3];
        const int expected = sum / (kFineness * kFineness), error = std::abs(drawn[i] - expected);
        // Counts colour samples, not pixels: the ninth one over the limit fails.
        if (error > edgeError && ++outliers > kMostOutliers)
            return testing::AssertionFailure()
                   << "pixel " << x << ", " << y << " is " << +drawn[i] << ", not " << expected;
        // Outliers count here too. A mean below 1.5 over 30000 samples allows a sum below 45000,
        // about 58 pixels of black for white.
        total += error;
    }
    const double mean = total / static_cast<double>(drawn.size());
    return mean < 1.5 ? testing::AssertionSuccess() : testing::AssertionFailure() << "the mean error is " << mean;
}

}  // namespace vern::test
