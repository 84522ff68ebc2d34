// Documents that hold nothing but fonts.
#pragma once

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include <vern/fonts.h>

#include "fonts/font_table.h"
#include "objects/access.h"
#include "support/geometry/geometry.h"
#include "tests/common/document_fixture.h"
#include "tests/common/pdf_builder.h"

namespace vern::test {

// Text put in `entries` lands inside the dictionary, so type1("A", "/Encoding /X") gives <<
// /Subtype /Type1 /BaseFont /A /Encoding /X >>.
inline std::string type1(const std::string& name, const std::string& entries = "") {
    return "<< /Subtype /Type1 /BaseFont /" + name + " " + entries + " >>";
}

// A sound descriptor of a text font; `entries` come first, and so take precedence.
inline std::string descriptor(const std::string& entries = "") {
    std::string text = "/FontDescriptor << " + entries;
    for (const std::string entry : {"/Flags 32", "/FontBBox [-100 -200 1000 900]", "/StemV 80", "/CapHeight 700",
                                    "/Ascent 750", "/Descent -250", "/ItalicAngle 0"}) {
        // A default is added only if its key, the text before the first space, occurs nowhere in
        // `entries`. With "/Flags 4", the "/Flags 32" is left out and the other six are added.
        if (entries.find(entry.substr(0, entry.find(' '))) == std::string::npos) text += " " + entry;
    }
    return text + " >> ";
}

// `count` sets only /LastChar, so it may disagree with the widths listed: (32, 4, "250 500 750")
// claims codes 32 to 35 but gives three widths.
inline std::string widthsFrom(int firstCode, int count, const std::string& widths) {
    return "/FirstChar " + std::to_string(firstCode) + " /LastChar " + std::to_string(firstCode + count - 1) +
           " /Widths [" + widths + "] ";
}

class FontFixture : public DocumentFixture {
protected:
    explicit FontFixture(FontServers servers = FontServers::None) : DocumentFixture(servers) {}

    // Opens a new document with these font dictionaries, which may refer to `others` as objects 5 and up.
    PDDoc openWith(const std::vector<std::string>& dictionaries, const std::vector<std::string>& others = {}) {
        PdfBuilder pdf = PdfBuilder::onePage("");
        // These go in before the fonts because numbers follow the order of adding. Without any,
        // the first font dictionary itself is object 5.
        for (const std::string& object : others) pdf.add(object);
        std::string list;
        for (const std::string& dictionary : dictionaries) list += PdfBuilder::ref(pdf.add(dictionary)) + " ";
        // The fonts hang from the information dictionary, not from the page, and fontAt() finds
        // them there again by position.
        const int info = pdf.add("<< /Font [" + list + "] >>");
        return open(pdf.finish("/Root 1 0 R /Info " + PdfBuilder::ref(info)));
    }

    // Goes through the document's font table, so two positions may give one and the same record.
    static PDFont fontAt(PDDoc doc, int32_t position) {
        const OvoObj list = OvoDictGet(OvoDocGetInfoDict(doc->objects()), "Font"_atom);
        return entry([&] { return &fonts::fontTable(doc).findOrAdd(OvoArrayGet(list, position)); });
    }

    // The only font of a new document.
    PDFont load(const std::string& dictionary, const std::vector<std::string>& others = {}) {
        return fontAt(openWith({dictionary}, others), 0);
    }

    // The codes belong to the whole document, not just to this font, and stand in the order they
    // were recorded.
    static std::vector<KSErrorCode> warnings(PDFont font) {
        std::vector<KSErrorCode> codes;
        for (const auto& entry : font->doc->errors.entries()) codes.push_back(entry.code);
        return codes;
    }
    // Matches a list with exactly this one warning; a repeat of it fails too.
    static auto only(ErrorEnum auto warning) { return testing::ElementsAre(codeOf(warning)); }
};

}  // namespace vern::test
