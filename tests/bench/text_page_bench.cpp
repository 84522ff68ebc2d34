// A page of smooth 10-point text at 144 dpi as `vern render` makes it: the surface cleared, the page drawn, the pixels
// written out.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include <vern/vern.h>

#include "tests/common/document_fixture.h"

namespace vern::test {
namespace {

constexpr int kDpi = 144, kPointsPerInch = 72;
// Multiplies before dividing, so the whole-number division comes last: 612 * 144 / 72 = 1224.
constexpr int kWidth = 612 * kDpi / kPointsPerInch, kHeight = 792 * kDpi / kPointsPerInch;
constexpr uint16_t kSmoothAllText = 32767;

std::string bookPage() {
    // The numbers in a TJ array are thousandths of the font size, and negative ones move right: at
    // 10 points, -333 leaves a word space of 3.33 points.
    constexpr const char* kLines[] = {
        "[(C)-250(co)-28(de)-333(compiled)-333(in)28(to)-333(R)-333(at)-333(build)-333(time)-333(can)-333(b)-28(e)]TJ",
        "[(functions)-333(to)-333(call,)-333(whic)28(h)-333(b)28(y)-333(con)28(v)28(en)28(tion)-333(all)-333(start)]TJ",
        "[(whether)-333(the)-333(argumen)28(ts)-333(are)-333(to)-333(b)-28(e)-333(ev)56(aluated)-333(b)-28(efore)]TJ",
    };
    std::string content = "BT /F1 10 Tf 12 TL 72 740 Td\n";
    // T* moves down by the 12 points that TL set, so the last of the 55 baselines is at 740 - 54 *
    // 12 = 92, still on the page.
    for (int line = 0; line < 55; ++line) content += std::string(kLines[line % 3]) + " T*\n";
    return content + "ET";
}

void drawTextPage(benchmark::State& state) {
    RunningLibrary library;
    const PDPage page = library.openPage(bookPage(), "/Font << /F1 << /Subtype /Type1 /BaseFont /Times-Roman >> >>");
    PDPrefSetAntialiasLevel(kSmoothAllText);
    HDC dc = VernDCCreate(kWidth, kHeight);
    FixedMatrix matrix;
    PDPageGetFlippedMatrix(page, &matrix);
    // Scales all six entries, the offsets too. The factor is a whole-number division, here 2, so
    // kDpi must be a multiple of 72: 100 would give 1.
    for (Fixed* entry : {&matrix.a, &matrix.b, &matrix.c, &matrix.d, &matrix.h, &matrix.v})
        *entry *= kDpi / kPointsPerInch;
    std::FILE* out = std::fopen("/dev/null", "wb");

    for (auto _ : state) {
        VernDCResize(dc, kWidth, kHeight);
        PDPageDrawContentsToWindow(page, nullptr, dc, false, &matrix, nullptr, nullptr, nullptr);
        const VernPixels pixels = VernDCGetPixels(dc);
        std::fwrite(pixels.bits, 1, static_cast<size_t>(pixels.rowBytes) * pixels.height, out);
    }
    // Asked once after the loop, which keeps the check out of the timing.
    if (PDPageGetError(page) != 0) state.SkipWithError("the page could not be drawn");
    const VernPixels pixels = VernDCGetPixels(dc);
    size_t ink = 0;
    // Adds up how far each byte is from white, 255. A black pixel of three bytes adds 765, so
    // dividing by 3 * 255 gives the ink in whole black pixels, and a blank page shows up as 0.
    for (size_t i = 0; i < static_cast<size_t>(pixels.rowBytes) * pixels.height; ++i) ink += 255 - pixels.bits[i];
    state.counters["ink"] = static_cast<double>(ink) / (3 * 255);
    std::fclose(out);
    VernDCDestroy(dc);
}
BENCHMARK(drawTextPage)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vern::test
