/*
 * Gives text tests a document to select from and turns selections into strings that are easy to
 * compare. `show` must run before `select`, which takes its page from the current document.
 * Selections own their record and destroy it when they go.
 */
#pragma once

#include "support/memory/owned.h"
#include "tests/text/words_fixture.h"

namespace vern::test {

using Selection = std::unique_ptr<PDTextSelectRec, Calls<PDTextSelectDestroy>>;

// `between` marks the ends of the pieces.
inline std::string textOf(const Selection& selection, const char* between = "") {
    struct Pieces {
        const char* between;
        std::string text;
    } pieces{between, ""};
    // The callback has a single data pointer, so text and separator travel together in one struct.
    // The separator follows each piece, the last included, and answering true keeps the
    // enumeration going.
    const auto append = [](void* data, PDFont, Fixed, const PDColorValue*, const char* text, int32_t length) -> KSBool {
        auto& all = *static_cast<Pieces*>(data);
        all.text.append(text, size_t(length)).append(all.between);
        return true;
    };
    PDTextSelectEnumText(selection.get(), append, &pieces);
    return pieces.text;
}

// "3-5 7.2-8.1": first and end, each with its characters unless they are 0.
inline std::string rangesOf(PDTextSelect record) {
    // Leaves out a character count of 0, so whole-word ranges read as plain word numbers.
    const auto place = [](int32_t word, int32_t chars) {
        return std::to_string(word) + (chars != 0 ? "." + std::to_string(chars) : "");
    };
    std::string text;
    for (int32_t index = 0; index < PDTextSelectGetRangeCount(record); ++index) {
        PDTextSelectRange range;
        PDTextSelectGetRange(record, index, &range);
        text += (index > 0 ? " " : "") + place(range.first, range.startChar) + "-" + place(range.end, range.endChars);
    }
    return text;
}

class SelectionFixture : public WordsFixture {
protected:
    // Makes a document, and turns to its first page.
    void show(const std::vector<std::string>& pages, const std::string& secondFont = "") {
        // The page belongs to the document just made, so both members are replaced together.
        doc = document(pages, secondFont);
        page = PDDocAcquirePage(doc, 0);
    }

    Selection select(const std::vector<PDTextSelectRange>& ranges, int32_t pageNumber = 0) const {
        return Selection(
            PDTextSelectCreateRanges(PDDocAcquirePage(doc, pageNumber), ranges.data(), int32_t(ranges.size())));
    }

    PDDoc doc = nullptr;
    PDPage page = nullptr;
};

}  // namespace vern::test
