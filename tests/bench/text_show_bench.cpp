#include <benchmark/benchmark.h>

#include <vector>

#include "fontengine/handler/renderer.h"
#include "tests/common/type1_fonts.h"

namespace vern::fontengine {
namespace {

// A page of 10-point text at 144 dots an inch, drawn smooth: four times as wide and twice as high.
void Show3000CachedGlyphs(benchmark::State& state) {
    constexpr std::string_view kLine = "Sphinx of black quartz, judge my vow; pack my box with five dozen full jugs";
    constexpr int kLines = 3000 / kLine.size(), kRowBytes = 400, kRows = 56;
    T1Instance instance(makeShared<T1FontRec>("Roman", test::loadFont(test::readUrwFont("NimbusRoman-Regular"))),
                        "Roman");
    T1Renderer renderer({.glyphBudget = 1 << 20});
    std::vector<uint8_t> bits(kRowBytes * kRows);
    fonts::FSBitmapTarget target{{0, 0, kRowBytes * 8, kRows}, kRowBytes, bits.data()};
    const FixedMatrix matrix{intToFixed(80), 0, 0, intToFixed(-40), 0, intToFixed(40)};
    const fonts::FSShowRequest request{.matrix = &matrix, .target = &target};

    // In words, as a typesetter's strings come.
    for (auto _ : state)
        for (int line = 0; line < kLines; ++line)
            for (size_t start = 0; start < kLine.size(); start += 5)
                benchmark::DoNotOptimize(
                    renderer.renderGlyphs(instance, asBytes(kLine.substr(start, 5)), nullptr, request));
}
BENCHMARK(Show3000CachedGlyphs)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vern::fontengine
