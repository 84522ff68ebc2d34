// What passes of the `vern` command cost beside the work that they stand next to, each as a ratio of two runs of the
// command in one process, timed by their processor time. VERN_COMMAND in the environment names another build of the
// command to time.
// - The look into a page's content for the names that it uses: 120 pages that share one content of 20,000 strokes
//   and 200 lines of text, whose resources hold a form or do not. Only the form makes vern look into the content.
// - The words of pages whose resources hold no fonts, whose content is read in case it shows text in a stand-in:
//   the same pages without their text, read for words beside `vern info`, which reads no content, as the words did
//   not before.
// - The reading of a JPEG that `print --binary` makes to see that its data fill the image before it leaves it to the
//   printer: a page of one three-megapixel photograph, printed beside being drawn at 72 dpi.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/common/filters.h"
#include "tests/common/pdf_builder.h"
#include "tests/common/scratch_directory.h"

namespace vern::test {
namespace {

constexpr int kPages = 120;
constexpr int kStrokes = 20000;
constexpr int kStrokesALine = 100;

enum class Resources { Fonts, FontsAndForm, Nothing };

std::string sharedContentPages(Resources held) {
    std::string content;
    for (int stroke = 0; stroke < kStrokes; ++stroke) {
        const std::string x = std::to_string(stroke % 500), y = std::to_string(stroke % 700);
        content += x + " " + y + " m " + y + " " + x + " l S\n";
        if (held != Resources::Nothing && stroke % kStrokesALine == 0)
            content += "BT /F1 9 Tf " + x + " " + y + " Td (Stroke " + x + ") Tj ET\n";
    }
    PdfBuilder pdf;
    pdf.add("<< /Type /Catalog /Pages 2 0 R >>");
    const int tree = pdf.reserve();
    const std::string font = "/Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >>";
    const int resources = pdf.add(held == Resources::Nothing        ? "<< >>"
                                  : held == Resources::FontsAndForm ? "<< " + font + " /XObject << /Fm 4 0 R >> >>"
                                                                    : "<< " + font + " >>");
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

std::string photographPage() {
    constexpr int kWidth = 2000, kHeight = 1500;
    PdfBuilder pdf;
    pdf.add("<< /Type /Catalog /Pages 2 0 R >>");
    pdf.add("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    pdf.add(
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 500 375] /Resources << /XObject << /Im 5 0 R >> >> "
        "/Contents 4 0 R >>");
    pdf.addStream("", "q 500 0 0 375 0 0 cm /Im Do Q");
    pdf.addStream("/Subtype /Image /Width " + std::to_string(kWidth) + " /Height " + std::to_string(kHeight) +
                      " /ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter /DCTDecode",
                  pipeThrough("cjpeg", samplePicture(kWidth, kHeight, 3)));
    return pdf.finish();
}

// The processor time, user and system, of `vern ARGUMENTS`, its output thrown away, in seconds; negative if it failed.
double timedVern(std::vector<std::string> arguments) {
    const char* command = std::getenv("VERN_COMMAND") ? std::getenv("VERN_COMMAND") : VERN_COMMAND;
    std::vector<char*> argv{const_cast<char*>(command)};
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        if (!freopen("/dev/null", "w", stdout) || !freopen("/dev/null", "w", stderr)) _exit(127);
        execv(command, argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (child < 0 || wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    const auto seconds = [](const timeval& time) { return double(time.tv_sec) + double(time.tv_usec) * 1e-6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The best of each of two runs, taken in turns so that both see the machine alike, and their ratio.
void timeBeside(benchmark::State& state, const std::vector<std::string>& run, const std::vector<std::string>& beside,
                const char* runName, const char* besideName) {
    double bestRun = 1e9, bestBeside = 1e9;
    for (auto _ : state) {
        const double a = timedVern(beside), b = timedVern(run);
        if (a < 0 || b < 0) {
            state.SkipWithError("vern failed");
            return;
        }
        bestBeside = std::min(bestBeside, a);
        bestRun = std::min(bestRun, b);
    }
    state.counters[besideName] = bestBeside;
    state.counters[runName] = bestRun;
    state.counters["ratio"] = bestRun / bestBeside;
}

void textOfPagesWithAndWithoutForm(benchmark::State& state) {
    const ScratchDirectory folder;
    const std::string without = folder.write("without.pdf", sharedContentPages(Resources::Fonts));
    const std::string with = folder.write("with.pdf", sharedContentPages(Resources::FontsAndForm));
    timeBeside(state, {"text", with}, {"text", without}, "with_form_s", "without_form_s");
}
BENCHMARK(textOfPagesWithAndWithoutForm)->Unit(benchmark::kMillisecond)->Iterations(5);

void textOfPagesWithoutFontsBesideInfo(benchmark::State& state) {
    const ScratchDirectory folder;
    const std::string pages = folder.write("pages.pdf", sharedContentPages(Resources::Nothing));
    timeBeside(state, {"text", pages}, {"info", pages}, "text_s", "info_s");
}
BENCHMARK(textOfPagesWithoutFontsBesideInfo)->Unit(benchmark::kMillisecond)->Iterations(5);

void binaryPrintOfAPhotographBesideItsDrawing(benchmark::State& state) {
    const ScratchDirectory folder;
    const std::string page = folder.write("photograph.pdf", photographPage());
    timeBeside(state, {"print", page, "--binary", "-o", "-"}, {"render", page, "--dpi", "72", "-o", "-"}, "print_s",
               "render_s");
}
BENCHMARK(binaryPrintOfAPhotographBesideItsDrawing)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace vern::test
