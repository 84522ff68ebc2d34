/*
 * Times the loading of one whole Type 1 font, whose file is read before the loop so that reading
 * it does not count.
 */
#include <benchmark/benchmark.h>

#include "tests/common/type1_fonts.h"

namespace vern {
namespace {

void LoadFontOf855Glyphs(benchmark::State& state) {
    const std::string program = test::readUrwFont("NimbusRoman-Regular");
    for (auto _ : state) benchmark::DoNotOptimize(test::loadFont(program).glyphCount());
    state.SetBytesProcessed(state.iterations() * std::ssize(program));
}
BENCHMARK(LoadFontOf855Glyphs)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vern
