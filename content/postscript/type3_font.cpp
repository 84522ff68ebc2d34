/*
 * Defines a Type 3 font with procedures for the glyphs in use. The glyphs are loaded before
 * anything is written, so a failed load leaves no half of a font in the output. One table of names
 * by code then feeds both the encoding and the procedures, which keeps the two in step.
 */
#include "content/postscript/type3_font.h"

#include "content/machine.h"
#include "content/postscript/data.h"
#include "content/postscript/list_writer.h"
#include "fonts/encodings.h"

namespace vern::content {
namespace {

constexpr size_t kLineLength = 64;

// By code; null for those that are not written.
using GlyphNames = std::array<const char*, 256>;

GlyphNames usedNames(PDFontRec& font, const std::bitset<256>& used) {
    GlyphNames names{};
    for (size_t code = 0; code < names.size(); ++code)
        if (used[code]) names[code] = fonts::PDFontGlyphNameAt(font, uint8_t(code));
    return names;
}

// Shortens each run of nulls to its length and nND. With names at 65 and 66 alone, it writes 65
// nND, the two names, and 189 nND, which accounts for all 256 codes.
void PSEmitType3Encoding(KSStm stm, const GlyphNames& names) {
    int32_t unnamed = 0;
    const auto writeUnnamed = [&] {
        PSWriteCR(stm);
        PSWriteIntSp(stm, std::exchange(unnamed, 0));
        PSWriteBytes(stm, "nND");
    };

    PSWriteBytes(stm, "/Encoding [");
    size_t column = 0;
    for (const char* glyph : names) {
        if (!glyph) {
            ++unnamed;
            continue;
        }
        const std::string_view name = glyph;
        const bool endsRun = unnamed > 0;
        if (endsRun) writeUnnamed();
        // A name after a run starts a new line. So does one that would pass the limit: column 60
        // and a name of 5 make 65.
        if (endsRun || column + name.size() > kLineLength) {
            PSWriteCR(stm);
            column = 0;
        }
        PSWriteName(stm, name);
        column += name.size() + 1;
    }
    if (unnamed > 0) writeUnnamed();
    PSWriteBytes(stm, "] def\r");
}

void writeGlyph(const PSOutput& out, std::string_view name, const DisplayList& list) {
    PSWriteName(out.stm, name);
    // On level 1 the list writer may cut the body, which needs an inner procedure to close and
    // reopen. From level 2 on it is never cut and can run directly.
    PSWriteBytes(out.stm, out.isLevel1() ? " { save {\r" : " { save\r");
    PSEmitProcedureList(out, list, PageError::GlyphTooLong);
    PSWriteBytes(out.stm, out.isLevel1() ? "} exec restore } bind def\r" : "restore } bind def\r");
}

}  // namespace

void PSEmitType3Font(const PSOutput& out, Machine& machine, PDFontRec& font, const std::bitset<256>& used,
                     FunctionRef<void(const DisplayList&)> visit) {
    Vector<uint8_t> codes;
    for (size_t code = 0; code < used.size(); ++code)
        if (used[code]) codes.push_back(uint8_t(code));
    Type3Glyphs glyphs(font);
    require(glyphs.load(machine, codes), ContentError::NestedParseFailed);

    PSWriteBytes(out.stm, "9 dict begin\rT3Defs\r/FontType 3 def\r/FontName ");
    PSWriteName(out.stm, font.nameText());
    PSWriteBytes(out.stm, " def\r");
    PSEmitEntries(out, font.dictionary, {"FontMatrix"_atom, "FontBBox"_atom});
    const GlyphNames names = usedNames(font, used);
    PSEmitType3Encoding(out.stm, names);

    PSWriteBytes(out.stm, "/GlyphProcs ");
    // One more than the glyphs, for .notdef: a level 1 dictionary cannot grow past the size given
    // here.
    PSWriteIntSp(out.stm, int32_t(glyphs.count()) + 1);
    PSWriteBytes(out.stm, "dict begin\r/.notdef {250 0 d0} bind def\r");
    for (const uint8_t code : codes) {
        // Without a name a glyph could not be reached through the encoding.
        const DisplayList* list = names[code] ? glyphs.find(code) : nullptr;
        if (!list) continue;
        writeGlyph(out, names[code], *list);
        visit(*list);
    }
    // FontName is looked up while the font's dictionary is still open; after the last end it could
    // no longer be found there.
    PSWriteBytes(out.stm, "currentdict end def\rFontName currentdict end\rdefinefont pop\r");
}

}  // namespace vern::content
