#pragma once

#include <gmock/gmock.h>

#include <span>
#include <string>
#include <vector>

#include <vern/text.h>

#include "support/geometry/fixed.h"
#include "tests/common/document_fixture.h"

namespace vern::test {

// Documents without font servers, since finding words needs none. Their pages have two fonts, in which every glyph is
// 0.6 em wide and the font's box reaches from -0.2 to 0.8 em. A content stream begins in /F1 at 10 points, at (100,
// 700).
class WordsFixture : public DocumentFixture {
protected:
    WordsFixture() : DocumentFixture(FontServers::None) {}

    // `entries` replace those of /F2, which is otherwise /F1 under another name.
    PDDoc document(const std::vector<std::string>& pages, const std::string& entries = "",
                   const std::string& creator = "") {
        PdfBuilder pdf;
        pdf.add("<< /Type /Catalog /Pages 2 0 R >>");
        const int tree = pdf.reserve();
        std::string kids;
        for (const std::string& text : pages) {
            const int content = pdf.addStream("", "BT /F1 10 Tf 100 700 Td " + text + " ET");
            kids +=
                PdfBuilder::ref(pdf.add("<< /Type /Page /Parent 2 0 R /Contents " + PdfBuilder::ref(content) + " >>")) +
                ' ';
        }
        pdf.set(tree, "<< /Type /Pages /MediaBox [0 0 612 792] /Count " + std::to_string(pages.size()) + " /Kids [" +
                          kids + "] /Resources << /Font << /F1 " + font("/BaseFont /One") + " /F2 " +
                          font(entries.empty() ? "/BaseFont /Two" : entries) + " >> >> >>");
        return open(pdf.finish("/Root 1 0 R /Info " + PdfBuilder::ref(pdf.add("<< /Creator (" + creator + ") >>"))));
    }

    // They are not held, and so last until the finder's next page.
    static std::vector<PDWord> wordsOf(PDWordFinder finder, int32_t page = 0) {
        std::vector<PDWord> words;
        const auto collect = [](PDWordFinder, PDWord word, int32_t, void* list) -> KSBool {
            static_cast<std::vector<PDWord>*>(list)->push_back(word);
            return true;
        };
        PDWordFinderEnumWords(finder, page, collect, &words);
        return words;
    }
    static std::vector<PDWord> wordsOf(PDDoc doc, int32_t page = 0) {
        return wordsOf(PDDocGetWordFinder(doc, 0), page);
    }
    std::vector<PDWord> wordsOf(const std::string& text) { return wordsOf(document({text})); }

    // "one|two|three"
    static std::string spelled(std::span<const PDWord> words) {
        std::string text;
        for (const PDWord word : words) {
            char codes[256];
            PDWordGetString(word, codes, sizeof codes);
            text.append(text.empty() ? "" : "|").append(codes);
        }
        return text;
    }

    // A font of the kind that `document` gives its pages.
    static std::string font(const std::string& entries) {
        std::string widths;
        for (int code = 0; code < 256; ++code) widths += "600 ";
        const char* flags = entries.find("/Symbolic") == entries.npos ? "32" : "4";
        return "<< /Type /Font /Subtype /Type1 /FirstChar 0 /LastChar 255 /Widths [" + widths + "] " + entries +
               " /FontDescriptor << /FontBBox [0 -200 600 800] /Flags " + flags + " >> >>";
    }
};

}  // namespace vern::test
