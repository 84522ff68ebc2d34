// vern render
#include <unistd.h>

#include <cerrno>
#include <cmath>

#include "host/command.h"
#include "host/picture_file.h"

namespace vern::host {
namespace {

constexpr int kPointsPerInch = 72;
constexpr int kMaxDpi = 2400;
constexpr uint16_t kSmoothAllText = 32767;
constexpr std::string_view kPageNumber = "%d";

// A width of 595.28 points at 144 dpi is 1190.56, so 1191 pixels.
int pixelsFor(Fixed points, int dpi) { return int(std::lround(FixedToDouble(points) * dpi / kPointsPerInch)); }

// Scales the offsets h and v along with the other entries, since the page's origin must move by
// the same factor as its contents grow. At 144 dpi everything doubles.
FixedMatrix pageToPixels(PDPage page, int dpi) {
    FixedMatrix matrix;
    PDPageGetFlippedMatrix(page, &matrix);
    for (Fixed* entry : {&matrix.a, &matrix.b, &matrix.c, &matrix.d, &matrix.h, &matrix.v})
        *entry = DoubleToFixed(FixedToDouble(*entry) * dpi / kPointsPerInch);
    return matrix;
}

class RenderCommand final : public Command {
public:
    void declare(Options& options) override {
        options.text("-o,--output", pattern_, "NAME.png or NAME.ppm, with %d for the page number; - streams PPM",
                     Options::Need::Required);
        options.pages(pages_);
        options.number("--dpi", dpi_, 1, kMaxDpi, "the resolution", "Pixels to the inch");
    }

    // Leaves format_ empty only for "-", which write() later takes to mean PPM on the standard
    // output. The terminal check is therefore reached with a real effect only for the stream.
    void validate() override {
        format_ = pictureFormatOf(pattern_);
        if (!format_ && pattern_ != "-") throw UsageError{"the name of the output must end in .png or .ppm, or be -"};
        if (!format_ && isatty(STDOUT_FILENO)) throw UsageError{"pictures are not written to a terminal"};
    }

    void run(Document& document) override {
        const PageRange range = document.resolve(pages_);
        // Checked here and not in validate(), because the range is known only once the document
        // has resolved it. Without %d each page would replace the file of the one before; a single
        // page, or the stream, needs none.
        if (format_ && *range.last > range.first && pattern_.find(kPageNumber) == pattern_.npos)
            throw UsageError{"there are several pages, so the name of the output needs %d for the page number"};

        PDPrefSetAntialiasLevel(kSmoothAllText);
        document.forEachPage(range, [&](PDPage page, int number) {
            // A page too large for the surface is reported and skipped before anything is drawn.
            if (!prepareSurface(page)) return document.fail("the picture would be too large; lower --dpi", number);
            const FixedMatrix matrix = pageToPixels(page, dpi_);
            PDPageDrawContentsToWindow(page, nullptr, surface_.get(), false, &matrix, nullptr, nullptr, nullptr);
            // A page that met an error while being drawn gets no picture.
            if (PDPageGetError(page) == 0) write(number);
        });
    }

private:
    // One surface serves all pages.
    bool prepareSurface(PDPage page) {
        Fixed width = 0, height = 0;
        PDPageGetSize(page, &width, &height);
        const int columns = pixelsFor(width, dpi_), rows = pixelsFor(height, dpi_);
        if (surface_) return VernDCResize(surface_.get(), columns, rows);
        surface_.reset(VernDCCreate(columns, rows));
        return surface_ != nullptr;
    }

    // savePicture throws by itself, whereas writePPM only answers false, so the stream's failure
    // is turned into an exception here.
    void write(int number) const {
        const VernPixels pixels = VernDCGetPixels(surface_.get());
        if (format_) return savePicture(pathFor(number), *format_, pixels, dpi_);
        if (!writePPM(stdout, pixels)) throw outputNotWritten(errno);
    }

    std::string pathFor(int number) const {
        std::string path = pattern_;
        // Replaces every %d, in folder names too: "p%d/%d.png" for page 12 gives "p12/12.png". The
        // search can resume at the same place, since the digits put there hold no %d.
        for (size_t at = 0; (at = path.find(kPageNumber, at)) != path.npos;)
            path.replace(at, kPageNumber.size(), std::to_string(number));
        return path;
    }

    std::string pattern_;
    std::optional<PictureFormat> format_;  // none for the stream
    PageRange pages_;
    int dpi_ = 144;
    Held<VernDCRec, VernDCDestroy> surface_;
};

}  // namespace

std::unique_ptr<Command> newRenderCommand() { return std::make_unique<RenderCommand>(); }

}  // namespace vern::host
