/*
 * Times the decoding of fax, JPEG and LZW data. Each benchmark encodes a sample picture first and
 * hands it to timeDecoding, whose loop covers the decoding alone.
 */
#include <benchmark/benchmark.h>

#include "tests/common/filters.h"

namespace vern::test {
namespace {

void timeDecoding(benchmark::State& state, const char* filter, const char* parameters, const std::string& input) {
    const FilterBench bench;
    size_t bytes = 0;
    for (auto _ : state) bytes += bench.skim(filter, parameters, input);
    state.SetBytesProcessed(int64_t(bytes));
}

void FaxPage(benchmark::State& state) {
    // A negative /K means Group 4 coding, as in the g4 strip, and /Columns must equal the sample's
    // width.
    timeDecoding(state, "CCF", "/K -1 /Columns 2550", tiffStrip("g4", samplePage(2550, 3300)));
}

void JpegOfThreeMegapixels(benchmark::State& state) {
    timeDecoding(state, "DCT", "", pipeThrough("cjpeg", samplePicture(2000, 1500, 3)));
}

void LzwPicture(benchmark::State& state) {
    timeDecoding(state, "LZW", "", tiffStrip("lzw", samplePicture(1000, 1000, 1)));
}

BENCHMARK(FaxPage)->Unit(benchmark::kMillisecond);
BENCHMARK(JpegOfThreeMegapixels)->Unit(benchmark::kMillisecond);
BENCHMARK(LzwPicture)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vern::test
