// Translation between PDFDocEncoding and the host's character set, by tables that the compiler derives from the names
// of their glyphs.
#include <vern/document/model.h>

#include "resources/glyph_index.h"
#include "support/error.h"

namespace {

using namespace vern::resources;
using CodeTable = std::array<uint16_t, 256>;

// Carriage return and printable ASCII stand for themselves, unless a glyph's name says otherwise.
constexpr CodeTable asciiOnly() {
    CodeTable table{};
    for (size_t code = 0; code < table.size(); ++code) {
        table[code] = code == '\r' || (code >= ' ' && code <= '~') ? uint16_t(code) : kNoCode;
    }
    return table;
}

constexpr CodeTable kToHost = [] {
    const GlyphIndex host(kHostGlyphs);
    CodeTable table = asciiOnly();
    for (size_t code = 0; code < table.size(); ++code) {
        if (kPDFDocGlyphs[code]) table[code] = host.codeOf(kPDFDocGlyphs[code]);
    }
    return table;
}();

constexpr CodeTable kToPDFDoc = [] {
    CodeTable table = asciiOnly();
    for (size_t code = 0; code < table.size(); ++code) {
        if (kToHost[code] != kNoCode) table[kToHost[code]] = uint16_t(code);
    }
    return table;
}();

void translate(const CodeTable& table, const uint8_t* source, uint8_t* target, uint32_t count) {
    std::transform(source, source + count, target,
                   [&](uint8_t code) { return uint8_t(table[code] == kNoCode ? ' ' : table[code]); });
}

}  // namespace

void PDXlateToHost(const uint8_t* source, uint8_t* target, uint32_t count) {
    vern::entry([&] {
        vern::requireArgument(source && target);
        translate(kToHost, source, target, count);
    });
}

void PDXlateToPDFDocEnc(const uint8_t* source, uint8_t* target, uint32_t count) {
    vern::entry([&] {
        vern::requireArgument(source && target);
        translate(kToPDFDoc, source, target, count);
    });
}
