// vern print
#include <cmath>

#include "host/command.h"
#include "host/printer_fonts.h"

namespace vern::host {
namespace {

struct Paper {
    int16_t width, height;

    std::string text() const { return std::to_string(width) + ' ' + std::to_string(height); }
};

// Rounds to whole units, so 595.28 by 841.89 becomes 595 by 842.
Paper paperFor(PDPage page) {
    Fixed width = 0, height = 0;
    PDPageGetSize(page, &width, &height);
    return {int16_t(std::lround(FixedToDouble(width))), int16_t(std::lround(FixedToDouble(height)))};
}

// The stream procedure behind describe(): `text` is the string that collects the page, and
// answering the full size reports that every byte was taken.
int32_t appendTo(const char* bytes, int32_t size, void* text) {
    static_cast<std::string*>(text)->append(bytes, size_t(size));
    return size;
}

class PrintCommand final : public Command {
public:
    void declare(Options& options) override {
        options.text("-o,--output", path_, "Where the job goes; the standard output by default");
        options.pages(pages_);
        options.number("--level", level_, 1, 2, "the language level", "The printer's PostScript language level");
        options.flag("--binary", binary_, "The way to the printer takes any byte, so images need not be sent as text");
    }

    // The job goes out strictly in order: preamble, pages with the fonts they need, trailer. The
    // inner scope ends font downloading before the trailer is written. Closing explicitly lets an
    // error in the last flush be thrown from here.
    void run(Document& document) override {
        const PageRange range = document.resolve(pages_);
        Spool spool(path_);
        spool.write(preamble());
        {
            PrinterFonts fonts(document, spool);
            document.forEachPage(range, [&](PDPage page, int number) { print(page, number, fonts, spool); });
        }
        spool.write("%%Trailer\n%%Pages: " + std::to_string(sheets_) + "\n%%EOF\n");
        spool.close();
    }

private:
    // A font goes with the first page that needs it, so the pages must stay in their order.
    std::string preamble() const {
        // The page count is deferred to the trailer, because a page that fails is left out and the
        // number sent is known only at the end.
        return "%!PS-Adobe-3.0\n%%Creator: vern\n%%LanguageLevel: " + std::to_string(level_) +
               "\n%%DocumentData: " + (binary_ ? "Binary" : "Clean8Bit") +
               "\n%%Pages: (atend)\n%%PageOrder: Special\n%%EndComments\n"
               "%%BeginProlog\n%%BeginResource: procset VernPDF 1 0\n" +
               VernGetPostScriptProlog() + "%%EndResource\n%%EndProlog\n%%BeginSetup\n" +
               (level_ == 1 ? "VernPDF /level2 false put\n" : "") + "%%EndSetup\n";
    }

    // Half a page would derail the printer, so nothing of one is sent until all of it has been made.
    void print(PDPage page, int number, PrinterFonts& fonts, Spool& spool) {
        const Paper paper = paperFor(page);
        describe(page, paper);
        if (PDPageGetError(page) != 0) return;

        // The first number is the page's own in the document, the second its place in the job. If
        // page 4 of 3 to 5 fails, the others are headed "3 1" and "5 2".
        spool.write("%%Page: " + std::to_string(number) + ' ' + std::to_string(++sheets_) +
                    "\n%%PageBoundingBox: 0 0 " + paper.text() + "\n%%BeginPageSetup\n");
        // This may itself write fonts to the spool, so it has to come after the page's header and
        // before the bindings it returns, which take effect inside the VernPDF dictionary opened
        // next.
        const std::string bindings = fonts.prepare(page, number);
        spool.write("VernPDF begin\n" + paper.text() + " SetPaper\nBeginPage\n" + bindings + "%%EndPageSetup\n");
        spool.write(description_);
        spool.write("\nEndPage end showpage\n%%PageTrailer\n");
    }

    void describe(PDPage page, Paper paper) {
        description_.clear();
        // Closed on return, before print() looks at the page's error or sends the description.
        const Held<KSStmRec, KSStmClose> stream(KSProcStmWrOpen(appendTo, &description_));
        PDPageEmitPSOrient(page, paper.height, paper.width, stream.get(), false);
        PDPageEmitPS(page, stream.get(), int16_t(level_), binary_);
    }

    std::string path_;
    PageRange pages_;
    int level_ = 2;
    bool binary_ = false;
    // Pages sent so far, not pages tried; it numbers the sheets and gives the trailer its total.
    int sheets_ = 0;
    std::string description_;
};

}  // namespace

std::unique_ptr<Command> newPrintCommand() { return std::make_unique<PrintCommand>(); }

}  // namespace vern::host
