#include <benchmark/benchmark.h>

#include "tests/common/document_fixture.h"

namespace vern::test {
namespace {

// What every run of a host pays, font servers included.
void StartAndStopTheLibrary(benchmark::State& state) {
    for (auto _ : state) const RunningLibrary library;
}
BENCHMARK(StartAndStopTheLibrary)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vern::test
