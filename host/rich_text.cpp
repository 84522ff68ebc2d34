/*
 * Collects the styled text of pages into a single RTF document through the library's copy
 * procedures. The first add() begins the document, each run of text is collected in its own style,
 * and finish() completes it and makes it ASCII. A null rtf_.text marks a document not yet begun,
 * so finish() can begin an empty one when no page was added.
 */
#include "host/rich_text.h"

#include <cstdio>

#include "host/document.h"

namespace vern::host {
namespace {

// Most fonts tell their style only by their names.
uint32_t styleOf(PDFont font) {
    char buffer[128];
    const std::string_view name(buffer, size_t(PDFontGetName(font, buffer, sizeof buffer)));
    const auto says = [&](const char* word) { return name.find(word) != name.npos; };
    // The match is by case and by part: "Helvetica-BoldOblique" is both bold and italic, "bold" is
    // neither.
    return (says("Bold") ? kPDRTFBold : 0) | (says("Ital") || says("Oblique") ? kPDRTFItalic : 0);
}

// Serves two requests: with a null `style` it answers the font's name, otherwise it fills in the
// style alone.
int32_t describeFont(PDFont font, uint32_t* style, char* name, int32_t room) {
    if (!style) return PDFontGetBaseName(font, name, room);
    *style = styleOf(font);
    return 0;
}

// Control characters, which could steer a terminal, become spaces.
std::string inAscii(std::string_view rtf) {
    std::string result;
    result.reserve(rtf.size() + 1);
    for (const char c : rtf) {
        // Made unsigned, since a plain char above 0x7F may be negative and would pass for ASCII.
        const auto code = uint8_t(c);
        if (code < 0x80) {
            result += code < ' ' || code == 0x7F ? ' ' : c;
        } else {
            char escape[sizeof "\\'00"];
            // Byte 0xE9 becomes \'e9, to be read in the "ansi" set that begin() declares.
            std::snprintf(escape, sizeof escape, "\\'%02x", code);
            result += escape;
        }
    }
    return result;
}

}  // namespace

void RichText::add(PDPage page) {
    const PDTextSelectRange everything{0, INT32_MAX, 0, 0};
    const Held<PDTextSelectRec, PDTextSelectDestroy> selection(PDTextSelectCreateRanges(page, &everything, 1));
    if (!rtf_.text) begin(selection.get());

    const auto take = [](void* self, PDFont font, Fixed size, const PDColorValue* color, const char* text,
                         int32_t length) -> KSBool {
        // Kept beyond the call, so that the line break after the page can use the style of its
        // last text.
        static_cast<RichText*>(self)->style_ = {font, size, *color};
        static_cast<RichText*>(self)->collect({text, size_t(length)});
        return true;
    };
    const uint32_t before = rtf_.used;
    PDTextSelectEnumText(selection.get(), take, this);
    // A page that yielded no text gets no line break either.
    if (rtf_.used != before) collect("\r\n");
}

std::string RichText::finish() {
    if (!rtf_.text) begin(nullptr);
    PDTextSelectCopyRTFCopy(&rtf_);
    return inAscii({rtf_.text, rtf_.used}) + '\n';
}

void RichText::begin(PDTextSelect selection) {
    PDTextSelectCopyRTFBegin(&rtf_, selection);
    rtf_.characterSet = "ansi";
    rtf_.fontProc = describeFont;
}

void RichText::collect(std::string_view text) {
    if (!PDTextSelectCopyRTFCollect(&rtf_, style_.font, style_.size, &style_.color, text.data(), int32_t(text.size())))
        KSRaise(kGeneralErrorNoMemory);
}

}  // namespace vern::host
