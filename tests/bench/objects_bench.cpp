/*
 * Times two steps of reading PDF objects: splitting text into tokens, and finding nested
 * dictionary entries in a document opened from memory. Lex runs through one sample repeated to at
 * least a megabyte. LookUpInPages builds a file of page objects and goes round them in order, with
 * Library keeping the object layer started meanwhile.
 */
#include <benchmark/benchmark.h>

#include "objects/lexer.h"
#include "support/streams/stream.h"
#include "tests/common/objects_fixture.h"

namespace vern::objects {
namespace {

constexpr std::string_view kPage =
    "<< /Type /Page /Parent 1 0 R /MediaBox [0 0 595.276 841.89] /Contents 2 0 R\n"
    "/Resources << /Font << /F1 3 0 R /F2 4 0 R >> /ProcSet [/PDF /Text] >> /Title (Chapter one) >>\n";
constexpr std::string_view kContent =
    "BT /F1 9.9626 Tf 72 708.045 Td [(The)-333(quic)28(k)-334(bro)28(wn)-333(fo)28(x)]TJ ET\n"
    "q 0.5 w 1 0 0 1 133.768 -27.5 cm 10.25 20.5 m 110.75 20.5 130 48.125 130 90 c S Q\n";

struct Library {
    Library() {
        KSInitialize();
        test::startObjects();
    }
    // Takes down in the reverse order of the constructor: the objects first, then the support
    // layer started before them.
    ~Library() {
        OvoFinalize();
        KSShutdown();
    }
};

void Lex(benchmark::State& state, std::string_view sample) {
    std::string text;
    while (text.size() < 1 << 20) text += sample;
    const OwnedStream stm(KSMemStmRdOpen(text.data(), int32_t(text.size())));
    for (auto _ : state) {
        // The round before read up to the end token, so without this the next would have nothing
        // left to read.
        stm->seek(0);
        OvoToken token;
        do OvoLexGetToken(stm.get(), true, nullptr, nullptr, &token);
        while (token.kind != OvoTokenKind::End);
    }
    state.SetBytesProcessed(state.iterations() * std::ssize(text));
}
BENCHMARK_CAPTURE(Lex, Dictionaries, kPage)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Lex, PageContent, kContent)->Unit(benchmark::kMillisecond);

// With few pages they all stay in memory; with many, each is parsed again whenever its turn comes.
void LookUpInPages(benchmark::State& state) {
    const auto count = int32_t(state.range());
    test::PdfBuilder pdf;
    for (int32_t page = 0; page < count; ++page) pdf.add(kPage);
    const std::string file = pdf.finish();

    const Library library;
    OvoDoc doc = OvoNewDoc(false);
    OvoDocOpen(doc, KSMemStmRdOpen(file.data(), int32_t(file.size())), false, 0, 0);
    int32_t page = 0;
    for (auto _ : state) {
        // Goes through object numbers 1 to count and round again: with 100 pages, 99 gives 100,
        // and 100 gives 100 % 100 + 1 = 1.
        page = page % count + 1;
        benchmark::DoNotOptimize(OvoDictGet(OvoDictGet(reference(doc, page, 0), "Resources"_atom), "Font"_atom));
    }
}
BENCHMARK(LookUpInPages)->Arg(100)->Arg(10000);

}  // namespace
}  // namespace vern::objects
