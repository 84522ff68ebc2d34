// A hit in the page cache, beside a plain copy of as many bytes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include <vern/vern.h>

#include "support/geometry/geometry.h"
#include "tests/common/document_fixture.h"

namespace vern::test {
namespace {

constexpr Fixed kScale = 2 * kFixedOne;
constexpr int kWidth = 1224, kHeight = 1584;

void pageCacheHit(benchmark::State& state) {
    RunningLibrary library;
    const PDPage page = library.openPage("100 100 300 300 re f");
    const PDDoc doc = PDPageGetDoc(page);
    const HWND window = VernWindowCreate(kWidth, kHeight);
    const GFPort port = GFNewWindowPort(window, nullptr);
    FixedMatrix matrix;
    PDPageGetFlippedMatrix(page, &matrix);
    // Doubles the page's own matrix, so that the port has the same scale as the cache calls below
    // are given.
    matrix = concat({kScale, 0, 0, kScale, 0, 0}, matrix);
    GFConcat(port, &matrix);

    PDPageCacheInit(-1, kScale, 0, true);
    PDPageCacheSetDevice(window);
    // The cache is set up before the loop, and the order matters: it is initialized, given its
    // device, told of the page and then set to work, so that the timed draws can find the page
    // there.
    PDPageCacheNoteRenderedPage(doc, 0, kScale, nullptr, -1, 0, 0);
    PDPageCacheDoSomething(nullptr, nullptr);
    // A miss would time something other than a hit, so it is reported as an error.
    for (auto _ : state)
        if (!PDPageCacheDrawPage(port, doc, 0, kScale)) state.SkipWithError("the page is not in the cache");

    GFDisposePort(port);
    VernWindowDestroy(window);
}
BENCHMARK(pageCacheHit);

void pageSizedCopy(benchmark::State& state) {
    // Three bytes a pixel: 1224 * 1584 * 3 = 5,816,448 bytes.
    std::vector<uint8_t> from(kWidth * kHeight * 3, 1), to(from.size());
    for (auto _ : state) benchmark::DoNotOptimize(std::memcpy(to.data(), from.data(), from.size()));
}
BENCHMARK(pageSizedCopy);

}  // namespace
}  // namespace vern::test
