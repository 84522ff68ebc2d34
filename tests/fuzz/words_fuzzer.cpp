// Finds the words of the input as a page's content, and checks what callers rely on.
#include <cstdlib>

#include "support/bytes.h"
#include "tests/common/document_fixture.h"
#include "text/finder.h"

namespace {

// Plants the fuzzer's bytes in the content stream of a one-page PDF, opens it and gathers the
// words of page 0, then holds the listed and the sorted words against each other. A broken
// condition aborts the process, which libFuzzer reports as a crash.
void check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vern;
    test::PdfBuilder pdf = test::PdfBuilder::onePage(
        "BT /A 9 Tf 9 TL 99 699 Td " + std::string(asText({data, size})),
        "/Font << /A << /Subtype /Type1 /BaseFont /Courier /Encoding << /Differences [70 /ffi /space] >> >>"
        " /B << /Subtype /Type1 /BaseFont /Symbol >> >>");

    test::RunningLibrary library(test::FontServers::None);
    caught([&] {
        const text::HeldWords words(library.open(pdf.finish()), 0);
        const std::span<PDWord> sorted = words->sorted();
        check(sorted.size() == words->size());
        for (const PDWord word : words->words()) {
            // The two indices must undo each other: the word at place i of one list has to be the
            // very same object that its index finds in the other.
            check(&(*words)[word->listIndex] == word && sorted[word->sortedIndex] == word);
            check(!word->chars.empty() && word->chars.size() <= text::kMaxWordLength && word->quadCount() > 0);
            for (PDStyle style = word->laterStyles; style; style = style->next) {
                check(size_t(style->firstChar) < word->chars.size());
            }
            PDWordFinderFindPoint(&words.finder(), word->box.left, word->box.top, nullptr);
        }
    });
    return 0;
}
