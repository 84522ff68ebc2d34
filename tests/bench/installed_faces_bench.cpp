// The first look-up of a name that the engine lacks lists this machine's TrueType faces.
#include <benchmark/benchmark.h>

#include "platform/gdi/fonts/installed_faces.h"

namespace vern::gdi {
namespace {

void ListInstalledFaces(benchmark::State& state) {
    for (auto _ : state) {
        forgetInstalledFaces();
        benchmark::DoNotOptimize(installedFaces().size());
    }
    state.counters["faces"] = static_cast<double>(installedFaces().size());
    forgetInstalledFaces();
}
BENCHMARK(ListInstalledFaces)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vern::gdi
