#include "text/reader/page_reader.h"

#include <optional>

#include "content/page_content.h"
#include "document/page.h"
#include "fonts/font_table.h"
#include "objects/access.h"
#include "text/finder.h"
#include "text/reader/run_maker.h"
#include "text/reader/word_breaker.h"

namespace vern::text {
namespace {

bool sharesLine(const Run& last, const Run& run) {
    if (lackCommonAxis(last, run)) return FixedQuadOverlap(&last.quad, &run.quad);
    if (last.isSlanted() || run.isSlanted()) {
        const FixedQuad &a = last.quad, &b = run.quad;
        return a.bl.v == b.bl.v || (a.tl.v > b.bl.v && b.tl.v > a.bl.v);
    }
    return run.baseline == last.baseline || (run.baseline < last.top && run.top - run.height() / 4 > last.baseline);
}

// A single character, set a line or two above its neighbour.
bool isRaised(const Run& last, const Run& run) {
    return !last.isSlanted() && !run.isSlanted() && (last.size() == 1 || run.size() == 1) && last.top < run.baseline &&
           run.baseline < last.baseline + 3 * run.height();
}

bool wasSetByRoff(PDDoc doc) {
    char creator[257];
    return std::string_view(creator, PDDocGetInfo(doc, "Creator", creator, sizeof creator)).find("roff") !=
           std::string_view::npos;
}

// The box of such a font grows as its glyphs are loaded, so the first words would be measured by another than the last.
// A dictionary that is no usable font is passed over: the content shows its strings in a stand-in, as drawing does.
bool hasFontWithoutBox(PDPageRec& page) {
    return !document::PDPageEnumResourceCategory(&page, "Font"_atom, [&](KSAtom, OvoObj entry) {
        try {
            const PDFontRec& font =
                fonts::fontTable(&page.doc).findOrAdd(objects::isDict(entry) ? entry : objects::kNull);
            return !font.has(fonts::FontFlag::EmptyType3BBox);
        } catch (const Error& error) {
            if (!error.is(DocError::BadFont)) throw;
            return true;
        }
    });
}

// Gathers the strings of a page into lines.
class PageReader {
public:
    PageReader(PDWordFinderRec& finder, const PDPageRec& page, WordList& list)
        : finder_(finder), builder_(finder, list, toFixedRect(page.cropBox)), byRoff_(wasSetByRoff(&page.doc)) {}

    void PDWordFinderTextRunProc(const content::Machine& machine, const content::PDTextRunInfo& shown) {
        if (shown.string.empty()) return;
        if (shown.characterOffset == 0 || !maker_) maker_.emplace(finder_, machine.state());
        PDWordFinderAddRun(maker_->PDWordFinderRunGeometry(shown), shown.string);
    }

    void finish() { breaker_.PDWordFinderAssembleWords(nullptr, inRoffMode()); }

    // Some typesetters show a page font by font, not word by word. Its pieces can be joined only once they are sorted.
    bool inRoffMode() const { return byRoff_ || raisedRuns_ >= 2; }

private:
    void PDWordFinderAddRun(const Run& run, Bytes codes) {
        const bool isLoneBlank = codes.size() == 1 && (*run.codeMap)[codes[0]].isBlank;
        if (isLoneBlank && codes[0] == '\r') return dropBlank();

        if (!line_.runs.empty() && !sharesLine(line_.runs.back(), run)) {
            raisedRuns_ += isRaised(line_.runs.back(), run);
            if (isLoneBlank && !lackCommonAxis(line_.runs.back(), run)) return dropBlank();
            breaker_.PDWordFinderAssembleWords(&run, inRoffMode());
        }
        maker_->append(run, codes, line_);
        line_.runs.back().blanksDropped = blanksDropped_;
    }

    // It counts toward the offsets of what follows it, but not of the words before it that have yet to be built.
    void dropBlank() { ++blanksDropped_; }

    PDWordFinderRec& finder_;
    std::optional<RunMaker> maker_;
    Line line_;
    WordBuilder builder_;
    WordBreaker breaker_{line_, builder_};
    const bool byRoff_;
    size_t raisedRuns_ = 0;
    uint16_t blanksDropped_ = 0;
};

}  // namespace

Owned<WordList> readWords(PDWordFinderRec& finder, int32_t pageNumber) {
    const document::HeldPage page = document::holdPage(&finder.document(), pageNumber);
    if (hasFontWithoutBox(*page)) content::PDPageParseContents(page.get());

    auto list = make<WordList>();
    const auto reader = make<PageReader>(finder, *page, *list);
    content::PDPageEnumStrings(page.get(), [&](content::Machine& machine, const content::PDTextRunInfo& shown) {
        reader->PDWordFinderTextRunProc(machine, shown);
        return true;
    });
    require(!page->has(document::PageFlag::StopsWordFinder), GeneralError::WordFinderStopped);
    reader->finish();

    if (reader->inRoffMode()) {
        list->PDWordFinderMergeWordPieces();
        list->PDWordFinderMergeWordPieces();
    }
    return list;
}

}  // namespace vern::text
