// How much of a large file `vern` reads when every page fails: 40 pages, each showing an image of half a megabyte in a
// filter that the library lacks, about 20 MB in all. The library reads what it draws, and vern tells each page's
// failure by what the library says of it, so the bytes read should be a small multiple of the file at most, however
// many pages fail. The figure is the bytes that the process read, divided by the file's size; it does not depend on
// the machine's load. VERN_COMMAND in the environment names another build of the command to measure.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "tests/common/pdf_builder.h"
#include "tests/common/scratch_directory.h"

namespace vern::test {
namespace {

constexpr int kPages = 40;
constexpr size_t kImageBytes = 512 * 1024;

// Each page its own image, in a filter of a kind that the library has not got.
std::string pagesOfUnreadImages() {
    PdfBuilder pdf;
    pdf.add("<< /Type /Catalog /Pages 2 0 R >>");
    const int tree = pdf.reserve();
    // No image's bytes need be read to know that its filter is not had: these are never looked at.
    const std::string samples(kImageBytes, '\x5A');
    std::string kids;
    for (int page = 0; page < kPages; ++page) {
        const int image = pdf.addStream(
            "/Subtype /Image /Width 512 /Height 1024 /BitsPerComponent 8 /ColorSpace /DeviceGray /Filter /JPXDecode",
            samples);
        const int content = pdf.addStream("", "90 0 0 90 5 5 cm /Im Do");
        kids += PdfBuilder::ref(pdf.add("<< /Type /Page /Parent " + PdfBuilder::ref(tree) +
                                        " /Resources << /XObject << /Im " + PdfBuilder::ref(image) +
                                        " >> >> /Contents " + PdfBuilder::ref(content) + " >>")) +
                " ";
    }
    pdf.set(tree,
            "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(kPages) + " /MediaBox [0 0 100 100] >>");
    return pdf.finish();
}

// The value of one line of /proc/PID/io, such as "rchar".
std::optional<double> ioCounter(pid_t process, const std::string& name) {
    std::ifstream io("/proc/" + std::to_string(process) + "/io");
    std::string key;
    double value = 0;
    while (io >> key >> value) {
        if (key == name + ":") return value;
    }
    return std::nullopt;
}

// The bytes that `vern ARGUMENTS... FILE` read, through any call that reads, counted once it has ended but before it
// is reaped, so that its counters are still there to see. Nothing if it could not be run or counted. The pages fail,
// so its status is not asked.
std::optional<double> bytesReadBy(std::initializer_list<const char*> arguments, const std::string& file) {
    const char* command = std::getenv("VERN_COMMAND") ? std::getenv("VERN_COMMAND") : VERN_COMMAND;
    std::vector<const char*> argv{command};
    argv.insert(argv.end(), arguments);
    argv.push_back(file.c_str());
    argv.push_back(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        if (!freopen("/dev/null", "w", stdout) || !freopen("/dev/null", "w", stderr)) _exit(127);
        execv(command, const_cast<char* const*>(argv.data()));
        _exit(127);
    }
    if (child < 0) return std::nullopt;
    siginfo_t info{};
    const bool ended = waitid(P_PID, id_t(child), &info, WEXITED | WNOWAIT) == 0;
    const std::optional<double> read = ended ? ioCounter(child, "rchar") : std::nullopt;
    int status = 0;
    waitpid(child, &status, 0);
    const bool ran = ended && info.si_code == CLD_EXITED && info.si_status != 127;
    return ran ? read : std::nullopt;
}

void bytesReadForPagesThatFail(benchmark::State& state) {
    const ScratchDirectory folder;
    const std::string contents = pagesOfUnreadImages();
    const std::string file = folder.write("images.pdf", contents);
    const double size = double(contents.size());
    double render = 0, print = 0;
    for (auto _ : state) {
        const auto rendered = bytesReadBy({"render", "--dpi", "9", "-o", "-"}, file);
        const auto printed = bytesReadBy({"print", "-o", "/dev/null"}, file);
        if (!rendered || !printed) {
            state.SkipWithError("vern could not be run, or what it read could not be counted");
            return;
        }
        render = *rendered / size;
        print = *printed / size;
    }
    state.counters["file_MB"] = size / 1e6;
    state.counters["render_reads_x_file"] = render;
    state.counters["print_reads_x_file"] = print;
}
// The count of bytes is the same on every run.
BENCHMARK(bytesReadForPagesThatFail)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace vern::test
