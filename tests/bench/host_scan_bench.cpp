// What `vern text` pays to learn the names that a page uses, beside the cost of the page: 120 pages that share one
// content of 20,000 strokes and 200 lines of text, whose resources hold a form or do not. Only the form makes vern
// look into the content, so the ratio of the two is the cost of that look. Each is a run of the command, timed by its
// processor time. VERN_COMMAND in the environment names another build of the command to time.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "tests/common/pdf_builder.h"
#include "tests/common/scratch_directory.h"

namespace vern::test {
namespace {

constexpr int kPages = 120;
constexpr int kStrokes = 20000;
constexpr int kStrokesALine = 100;

std::string sharedContentPages(bool holdsForm) {
    std::string content;
    for (int stroke = 0; stroke < kStrokes; ++stroke) {
        const std::string x = std::to_string(stroke % 500), y = std::to_string(stroke % 700);
        content += x + " " + y + " m " + y + " " + x + " l S\n";
        if (stroke % kStrokesALine == 0) content += "BT /F1 9 Tf " + x + " " + y + " Td (Stroke " + x + ") Tj ET\n";
    }
    PdfBuilder pdf;
    pdf.add("<< /Type /Catalog /Pages 2 0 R >>");
    const int tree = pdf.reserve();
    const std::string font = "/Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >>";
    const int resources = pdf.add("<< " + font + (holdsForm ? " /XObject << /Fm 4 0 R >> >>" : " >>"));
    pdf.addStream("/Subtype /Form /BBox [0 0 9 9]", "0 0 9 9 re f");
    const int contents = pdf.addStream("", content);
    std::string kids;
    for (int page = 0; page < kPages; ++page) {
        kids +=
            PdfBuilder::ref(pdf.add("<< /Type /Page /Parent " + PdfBuilder::ref(tree) + " /Resources " +
                                    PdfBuilder::ref(resources) + " /Contents " + PdfBuilder::ref(contents) + " >>")) +
            " ";
    }
    pdf.set(tree,
            "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(kPages) + " /MediaBox [0 0 612 792] >>");
    return pdf.finish();
}

// The processor time, user and system, of `vern text FILE`, in seconds; negative if it failed.
double timedText(const std::string& file) {
    const char* command = std::getenv("VERN_COMMAND") ? std::getenv("VERN_COMMAND") : VERN_COMMAND;
    const pid_t child = fork();
    if (child == 0) {
        if (!freopen("/dev/null", "w", stdout) || !freopen("/dev/null", "w", stderr)) _exit(127);
        execl(command, command, "text", file.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (child < 0 || wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    const auto seconds = [](const timeval& time) { return double(time.tv_sec) + double(time.tv_usec) * 1e-6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

void textOfPagesWithAndWithoutForm(benchmark::State& state) {
    const ScratchDirectory folder;
    const std::string without = folder.write("without.pdf", sharedContentPages(false));
    const std::string with = folder.write("with.pdf", sharedContentPages(true));
    // The best of each, taken in turns, so that both see the machine alike.
    double bestWith = 1e9, bestWithout = 1e9;
    for (auto _ : state) {
        const double a = timedText(without), b = timedText(with);
        if (a < 0 || b < 0) {
            state.SkipWithError("vern text failed");
            return;
        }
        bestWithout = std::min(bestWithout, a);
        bestWith = std::min(bestWith, b);
    }
    state.counters["without_form_s"] = bestWithout;
    state.counters["with_form_s"] = bestWith;
    state.counters["ratio"] = bestWith / bestWithout;
}
BENCHMARK(textOfPagesWithAndWithoutForm)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace vern::test
