// Parsing and measuring a page, without drawing it.
#include <benchmark/benchmark.h>

#include "content/page_content.h"
#include "document/page.h"
#include "tests/common/document_fixture.h"

namespace vern::test {
namespace {

// The content is start once, then line repeated until the text holds at least 200,000 bytes, so
// operators that must come once belong in start.
void parsePage(benchmark::State& state, std::string_view start, std::string_view line) {
    std::string text(start);
    while (text.size() < 200'000) text += line;

    RunningLibrary library;
    const PDPage page = library.openPage(text);
    for (auto _ : state) {
        content::PDPageParseContents(page);
        // Lies inside the timed loop, so the cost of letting the content go is counted with the
        // parsing.
        page->releaseContent();
    }
    state.SetBytesProcessed(state.iterations() * std::ssize(text));
}

BENCHMARK_CAPTURE(parsePage, paths, "",
                  "0.2 0.45 1 RG 102.375 480.5 m 110.25 492.125 l 120.5 500 131.75 488.25 140 470.625 c S\n");
BENCHMARK_CAPTURE(parsePage, text, "BT /F1 10 Tf\n",
                  "0 -11.955 Td [(The)-333(quic)28(k)-334(bro)28(wn)-333(fo)28(x)-333(jumps)-333(o)27(v)28(er)]TJ\n");

}  // namespace
}  // namespace vern::test
