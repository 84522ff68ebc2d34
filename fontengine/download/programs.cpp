/*
 * Fills fixed PostScript forms with names and numbers and returns the text for the caller to send.
 * Renaming and re-encoding share a pair of forms: the first copies the source font's dictionary
 * and leaves it open, so that entries can be replaced before the second defines it as a font.
 * Blending has a form of its own. All three look the source up with findfont, so it must be known
 * to the device by then.
 */
#include "fontengine/download/programs.h"

#include <algorithm>

#include "fontengine/arithmetic.h"
#include "support/streams/postscript_writer.h"

namespace vern::fontengine {
namespace {

constexpr size_t kLineLength = 64;

// FID is left out of the copy because definefont adds its own.
constexpr std::string_view kBeginCopy = R"(/@ findfont dup length dict begin
{1 index /FID ne {def} {pop pop} ifelse} forall
/FontName /@ def
)";
constexpr std::string_view kEndCopy = "currentdict dup /FontName get exch definefont pop\nend\n";

constexpr std::string_view kBlend = R"(%%BeginFont: @
%%!PS-AdobeFont-1.0 @ 001.000
/@ /@ findfont [@] makeblendedfont
dup /FontName /@ put
definefont pop
%%EndFont
)";

}  // namespace

String printerNameOf(std::string_view name) {
    String token(name);
    std::replace_if(
        token.begin(), token.end(), [](char c) { return !isPSNameCharacter(c) || c == '\\'; }, '_');
    return token;
}

// The values must not outnumber the places. Only the form is searched, so an @ inside a value
// stays as it is.
String filledIn(std::string_view form, std::initializer_list<std::string_view> values) {
    String text;
    for (const std::string_view value : values) {
        const size_t place = form.find('@');
        text.append(form.substr(0, place)).append(value);
        form.remove_prefix(place + 1);
    }
    return text.append(form);
}

String renamingProgram(std::string_view name, std::string_view source) {
    return filledIn(kBeginCopy, {source, name}).append(kEndCopy);
}

String reencodingProgram(std::string_view name, std::string_view source, const LoadedFont& font,
                         const CodeMap& codeMap) {
    String text = filledIn(kBeginCopy, {source, name}).append("/Encoding [\n");
    size_t lineStart = text.size();
    for (const GlyphIndex glyph : codeMap) {
        text.append("/").append(font.names().nameOf(glyph)).append(" ");
        // The break comes after the name that passes the limit, so a line can run over it but no
        // name is split.
        if (text.size() - lineStart > kLineLength) lineStart = text.append("\n").size();
    }
    return text.append("] def\n").append(kEndCopy);
}

String blendingProgram(std::string_view name, std::string_view base, const T1Instance& instance) {
    String weights;
    for (const Fixed weight : std::span(instance.weights()).first(instance.font().desc().masters.size()))
        weights.append(weights.empty() ? "" : " ").append(FixedToCStringTrimmed(weight));
    return filledIn(kBlend, {name, name, name, base, weights, name});
}

}  // namespace vern::fontengine
