// vern find
#include <cstdio>
#include <sstream>

#include "host/command.h"
#include "host/terminal.h"

namespace vern::host {
namespace {

// The library takes each blank of a pattern for the gap between two words.
std::string withSingleBlanks(const std::string& text) {
    // Extraction splits at white space and drops it at both ends, so " big \t cat " becomes "big
    // cat" and a text of blanks alone becomes empty.
    std::istringstream words(text);
    std::string result;
    for (std::string word; words >> word;) result.append(result.empty() ? "" : " ").append(word);
    return result;
}

void printHit(int pageNumber, PDTextSelect hit) {
    FixedRect box;
    PDTextSelectGetBoundingRect(hit, &box);
    // Dividing by a double keeps the fraction: a value of one and a half times kFixedOne prints as
    // 1.50.
    const auto points = [](Fixed value) { return value / double(kFixedOne); };
    std::printf("%d\t%.2f %.2f %.2f %.2f\n", pageNumber, points(box.left), points(box.bottom), points(box.right),
                points(box.top));
}

class FindCommand final : public Command {
public:
    void declare(Options& options) override {
        options.text("TEXT", pattern_, "A word or a phrase", Options::Need::Required);
        options.flag("--whole-words", wholeWords_, "Pass over words that only contain it");
        options.flag("--match-case", matchCase_, "Tell capitals from small letters");
    }

    // Replaces the pattern as typed with its converted form, which run passes to the library, so
    // this has to come first. Blanks are collapsed before the emptiness test, so an argument of
    // spaces alone, though present, is refused too.
    void validate() override {
        const auto pattern = toHostText(withSingleBlanks(pattern_));
        if (!pattern) throw UsageError{"only the characters of code page 1252 can be searched for"};
        if (pattern->empty()) throw UsageError{"there is no text to search for"};
        pattern_ = *pattern;
    }

    void run(Document& document) override {
        const uint32_t flags = (wholeWords_ ? kPDFindWholeWords : 0) | (matchCase_ ? kPDFindMatchCase : 0);
        document.tellOfWordLosses();
        document.forEachPage({}, [&](PDPage, int number) {
            const Held<PDFindRec, PDFindDestroy> find(PDFindCreate(document.handle()));
            // The callback's page numbers start at 1, those of the search at 0.
            PDFindSetPage(find.get(), number - 1);
            // The arguments are the same at each call, so the place reached is kept in the search
            // object, which must outlive the loop. Each hit is released at the end of its pass,
            // before the next is asked for, and a null one ends the loop.
            while (const Held<PDTextSelectRec, PDTextSelectDestroy> hit{
                PDFindText(find.get(), pattern_.c_str(), flags, nullptr, nullptr, nullptr, nullptr)}) {
                printHit(number, hit.get());
            }
        });
    }

private:
    std::string pattern_;
    bool wholeWords_ = false, matchCase_ = false;
};

}  // namespace

std::unique_ptr<Command> newFindCommand() { return std::make_unique<FindCommand>(); }

}  // namespace vern::host
