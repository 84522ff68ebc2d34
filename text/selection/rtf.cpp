/*
 * Turns runs of text into an RTF document inside a record that the host holds.
 * PDTextSelectCopyRTFBegin resets the record, so the host's character set and font callback have
 * to be put in after it. PDTextSelectCopyRTFCollect then appends the body run by run, and enters
 * fonts and colors in two lists whose positions serve as the numbers in the text. The header needs
 * the finished lists, so PDTextSelectCopyRTFCopy writes it last and puts header and body in a new
 * buffer. Call that once, as it replaces the body with the whole document, and then
 * PDTextSelectCopyRTFEnd.
 */
#include <algorithm>
#include <cstdio>
#include <cstring>

#include <vern/fonts/font.h>
#include <vern/support/strings.h>
#include <vern/text/rtf.h>
#include <vern/text/selection.h>

#include "document/document.h"
#include "document/upcalls.h"
#include "support/geometry/fixed.h"
#include "support/memory/containers.h"
#include "text/selection/record_list.h"

using namespace vern;
using namespace vern::text;

namespace {

constexpr size_t kBlockSize = 512;
// Braces and blank take 3 bytes, \b and \i 4, \f with four digits 6, \fs and \cf with five digits
// 8 each, and \par with its blank 5: 3 + 4 + 6 + 16 + 5 = 34.
constexpr size_t kGroupBytes = 34;  // at most: braces, control words and a paragraph's end
constexpr uint32_t kNoFont = 0xFFFF;

struct FontItem {
    uint32_t index;  // in the document's font table
    uint32_t style;
};

struct ColorItem {
    bool operator==(const ColorItem&) const = default;

    uint16_t red, green, blue;
};

struct Format {
    bool operator==(const Format&) const = default;

    uint16_t font, color;  // positions in the two lists
    int32_t size;
    uint8_t style;
};

Format firstFormat(const PDCopyRTFInfo& rtf) { return {rtf.firstFont, rtf.firstColor, rtf.firstSize, rtf.firstStyle}; }

Format currentFormat(const PDCopyRTFInfo& rtf) {
    return {rtf.currentFont, rtf.currentColor, rtf.currentSize, rtf.currentStyle};
}

void setCurrentFormat(PDCopyRTFInfo& rtf, const Format& format) {
    rtf.currentFont = format.font;
    rtf.currentColor = format.color;
    rtf.currentSize = format.size;
    rtf.currentStyle = format.style;
}

// A paragraph is always plain: bold or italic text opens a group, even at its start.
void beginParagraph(PDCopyRTFInfo& rtf, const Format& format) {
    rtf.firstFont = format.font;
    rtf.firstColor = format.color;
    rtf.firstSize = format.size;
    rtf.firstStyle = 0;
    rtf.openGroups = 0;
    setCurrentFormat(rtf, firstFormat(rtf));
}

// The next multiple of the block size, which leaves room for a terminating zero.
size_t wholeBlocksAbove(size_t bytes) { return (bytes / kBlockSize + 1) * kBlockSize; }

// ---- Writing, to a String or to a Tail

// The end of the collected text, once there is room behind it.
struct Tail {
    // Does not check for room: makeRoom must have succeeded for the run first.
    void push_back(char c) { rtf.text[rtf.used++] = c; }
    void append(std::string_view text) {
        for (const char c : text) push_back(c);
    }

    PDCopyRTFInfo& rtf;
};

// Writes no delimiter, so a blank, a semicolon or another control word has to follow, or text that
// starts with a digit would be read as part of the number.
void writeControl(auto& out, std::string_view word, int32_t value) {
    char digits[sizeof "-2147483648"];
    Int32ToCString(value, digits);
    out.append(word);
    out.append(digits);
}

void writeEscaped(auto& out, char c) {
    // These three have a meaning in RTF. The extra backslash is why makeRoom counts two bytes for
    // a character.
    if (c == '\\' || c == '{' || c == '}') out.push_back('\\');
    out.push_back(c);
}

// ---- Collecting

ColorItem toRgb(const PDColorValue& color) {
    // Rounds a Fixed, where 1.0 is 65536, to a byte: 0.5 gives (32768 + 128) >> 8 = 128, and 1.0
    // gives 256, which is clamped to 255. Values out of range end at 0 or 255.
    const auto level = [](int64_t value) { return uint16_t(std::clamp<int64_t>((value + 128) >> 8, 0, 255)); };
    const Fixed* value = color.value;
    switch (color.space) {
    case kPDDeviceGray: return {level(value[0]), level(value[0]), level(value[0])};
    case kPDDeviceRGB: return {level(value[0]), level(value[1]), level(value[2])};
    case kPDDeviceCMYK: {
        // Black is taken off first, then each ink from its opposite color. Cyan 0.25 with black
        // 0.5 leaves red at 0.25, or 64, and green and blue at 128.
        const int64_t light = int64_t(kFixedOne) - value[3];
        return {level(light - value[0]), level(light - value[1]), level(light - value[2])};
    }
    // Any other color space comes out black.
    default: return {};
    }
}

uint16_t findOrAddColor(PDCopyRTFInfo& rtf, ColorItem color) {
    const std::span known = recordsOf<ColorItem>(rtf.colors);
    const auto found = std::ranges::find(known, color);
    return found != known.end() ? uint16_t(found - known.begin()) : RecLstAdd(rtf.colors, &color);
}

uint16_t findOrAddFont(PDCopyRTFInfo& rtf, PDFont font) {
    FontItem item{font ? PDFontGetIndex(font) : kNoFont, 0};
    const std::span known = recordsOf<FontItem>(rtf.fonts);
    const auto found = std::ranges::find(known, item.index, &FontItem::index);
    if (found != known.end()) return uint16_t(found - known.begin());

    // The host is asked for the style when a font is first met, and the answer is kept in the
    // list. A callback that is set later does not change fonts already entered.
    if (rtf.fontProc) callHost(rtf.fontProc, font, &item.style, nullptr, 0);
    return RecLstAdd(rtf.fonts, &item);
}

Format formatOf(PDCopyRTFInfo& rtf, PDFont font, Fixed size, const PDColorValue& color) {
    const uint16_t position = findOrAddFont(rtf, font);
    // The list is read afresh, since adding a font may have moved its records.
    const auto style = uint8_t(recordsOf<FontItem>(rtf.fonts)[position].style & (kPDRTFBold | kPDRTFItalic));
    // RTF gives sizes in half points, so 10.5 becomes 21.
    return {position, findOrAddColor(rtf, toRgb(color)), fixedRound(fixedMul(size, intToFixed(2))), style};
}

bool makeRoom(PDCopyRTFInfo& rtf, size_t length) {
    const size_t wanted = rtf.used + 2 * length + kGroupBytes;
    if (wanted <= rtf.size) return true;
    // With 100 bytes used and a run of 300, 100 + 600 + 34 = 734 bytes are wanted and the buffer
    // grows to 1024.
    const size_t size = wholeBlocksAbove(wanted);
    void* text = size <= INT32_MAX ? KSrealloc(rtf.text, size) : nullptr;
    // The old buffer is still in the record, so the text collected so far survives a failure.
    if (!text) return false;
    rtf.text = static_cast<char*>(text);
    rtf.size = uint32_t(size);
    return true;
}

void openGroup(Tail& out, const Format& format, const Format& paragraph) {
    out.push_back('{');
    if (format.style & kPDRTFBold) out.append("\\b");
    if (format.style & kPDRTFItalic) out.append("\\i");
    if (format.font != paragraph.font) writeControl(out, "\\f", format.font);
    if (format.size != paragraph.size) writeControl(out, "\\fs", format.size);
    if (format.color != paragraph.color) writeControl(out, "\\cf", format.color);
    // Ends the last control word; a reader does not show this blank.
    out.push_back(' ');
}

// The collected text is well formed after every run, so a group that goes on has its brace taken off first.
void writeRun(PDCopyRTFInfo& rtf, const Format& format, std::string_view text) {
    // The first run sets the format that the header will declare, and later runs are written as
    // departures from it. If that run is bold, the format declared is plain and the run gets a
    // group.
    if (rtf.used == 0) beginParagraph(rtf, format);
    Tail out{rtf};
    if (format == currentFormat(rtf)) {
        // Removes the closing brace if there is one, as `openGroups` is 0 or 1. "{\b one}"
        // followed by "two" in the same format becomes "{\b onetwo}".
        rtf.used -= uint32_t(rtf.openGroups);
    } else {
        rtf.openGroups = format != firstFormat(rtf);
        if (rtf.openGroups) openGroup(out, format, firstFormat(rtf));
        setCurrentFormat(rtf, format);
    }

    // A line end becomes a paragraph's end just when it closes the run; elsewhere in the text it
    // is copied as it is.
    const bool endsParagraph = text.ends_with("\r\n");
    if (endsParagraph) text.remove_suffix(2);
    for (const char c : text) writeEscaped(out, c);
    if (endsParagraph) out.append("\\par ");
    if (rtf.openGroups) out.push_back('}');
}

// ---- Finishing

const char* familyOf(PDFont font) {
    if (!font) return "nil";
    int32_t flags = 0;
    // An error here leaves the flags at 0, so the font is listed as "tech" and the document is
    // still written.
    caught([&] { flags = PDFontGetFlags(font); });
    if (!(flags & kPDFontNonsymbolic)) return "tech";
    if (flags & kPDFontFixedPitch) return "modern";
    if (flags & kPDFontScript) return "script";
    return flags & kPDFontSerif ? "roman" : "swiss";
}

// The name is the document's to choose, and must not end its entry or start anything of its own.
void writeFontName(String& out, const PDCopyRTFInfo& rtf, PDFont font) {
    constexpr int32_t kRoom = 256;
    char name[kRoom] = "";
    // The host's answer is not relied on to fit: the length is held between 0 and the size of the
    // buffer.
    const int32_t length = std::clamp(callHost(rtf.fontProc, font, nullptr, name, kRoom), 0, kRoom);
    for (const char c : std::string_view(name, size_t(length))) {
        // A semicolon would end the table entry, so it is written in hexadecimal, as \'3b. Control
        // characters are treated alike.
        if (c == ';' || uint8_t(c) < ' ') {
            char code[sizeof "\\'00"];
            std::snprintf(code, sizeof code, "\\'%02x", uint8_t(c));
            out.append(code);
        } else {
            writeEscaped(out, c);
        }
    }
}

void writeFontTable(String& out, const PDCopyRTFInfo& rtf) {
    out.append("{\\fonttbl");
    // Entries go out in list order, because the runs already refer to fonts by position.
    for (uint16_t position = 0; position < rtf.fonts->count; ++position) {
        const uint32_t index = recordsOf<FontItem>(rtf.fonts)[position].index;
        const PDFont font = index != kNoFont ? fonts::loadedFont(&document::checked(rtf.doc), index) : nullptr;
        writeControl(out, "\\f", position);
        out.append("\\f").append(familyOf(font)).push_back(' ');
        writeFontName(out, rtf, font);
        out.push_back(';');
    }
    // For readers that cannot take a table of one font.
    if (rtf.fonts->count == 1) out.append("\\f1 Bug Workaround;");
    out.push_back('}');
}

void writeColorTable(String& out, const PDCopyRTFInfo& rtf) {
    out.append("{\\colortbl");
    for (const ColorItem color : recordsOf<ColorItem>(rtf.colors)) {
        writeControl(out, "\\red", color.red);
        writeControl(out, "\\green", color.green);
        writeControl(out, "\\blue", color.blue);
        out.push_back(';');
    }
    out.push_back('}');
}

String headerOf(const PDCopyRTFInfo& rtf) {
    // Black is entered at the start, so a count of 1 means that all text is black. No run has then
    // written \cf, and the table can be left out.
    const bool hasColors = rtf.colors->count > 1;
    String out = "{\\rtf1\\";
    out.append(rtf.characterSet).push_back(' ');
    writeFontTable(out, rtf);
    if (hasColors) writeColorTable(out, rtf);
    // Sets the format for text outside groups, from which openGroup wrote the differences.
    writeControl(out, "\\pard\\f", rtf.firstFont);
    writeControl(out, "\\fs", rtf.firstSize);
    if (hasColors) writeControl(out, "\\cf", rtf.firstColor);
    out.push_back(' ');
    return out;
}

// What the buffer sets aside for the header. Only names full of escapes need more.
size_t headerAllowance(const PDCopyRTFInfo& rtf) {
    // A color takes at most 7 + 9 + 8 + 1 = 25 bytes, as in \red255\green255\blue255; and a font 7
    // for \f with five digits, 8 for the family, 256 for the name and 2 for blank and semicolon,
    // 273 in all.
    constexpr size_t kFixedBytes = 62, kBytesPerFont = 273, kBytesPerColor = 25;
    // At least two fonts are counted, since a table of one gets an extra entry.
    return kFixedBytes + std::strlen(rtf.characterSet) + kBytesPerFont * std::max<size_t>(rtf.fonts->count, 2) +
           kBytesPerColor * rtf.colors->count;
}

PDCopyRTFInfo& begun(void* record) {
    auto* rtf = static_cast<PDCopyRTFInfo*>(record);
    requireArgument(rtf && rtf->text);
    return *rtf;
}

}  // namespace

void PDTextSelectCopyRTFBegin(PDCopyRTFInfo* rtf, PDTextSelect selection) {
    entry([&] {
        requireArgument(rtf);
        *rtf = {};
        // The buffer and both lists have owners until nothing more can raise. A failure frees them
        // and leaves the record's pointers null.
        Block<char[]> text = makeUninitialized<char>(kBlockSize);
        RecordList<FontItem> fonts;
        RecordList<ColorItem> colors;
        // Makes black color 0, which headerOf counts on.
        colors.add({0, 0, 0});

        rtf->text = text.release();
        rtf->size = kBlockSize;
        rtf->fonts = fonts.release();
        rtf->colors = colors.release();
        rtf->doc = PDTextSelectGetDoc(selection);
    });
}

KSBool PDTextSelectCopyRTFCollect(void* record, PDFont font, Fixed size, const PDColorValue* color, const char* text,
                                  int32_t length) {
    return entry([&] {
        PDCopyRTFInfo& rtf = begun(record);
        if (!text || length < 1) return true;
        requireArgument(color);
        // Room for the whole run is made before anything is written, so false means that the body
        // is unchanged.
        if (!makeRoom(rtf, size_t(length))) return false;
        writeRun(rtf, formatOf(rtf, font, size, *color), {text, size_t(length)});
        return true;
    });
}

uint32_t PDTextSelectCopyRTFCopy(PDCopyRTFInfo* record) {
    return entry([&] {
        PDCopyRTFInfo& rtf = begun(record);
        requireArgument(rtf.characterSet && rtf.fontProc);
        const String header = headerOf(rtf);
        // The 1 is for the closing brace, and wholeBlocksAbove leaves room for the zero. An
        // allowance of 700 with a header of 300 and 500 bytes of text needs 1200, which gives
        // 1536.
        const size_t size = wholeBlocksAbove(std::max(headerAllowance(rtf), header.size() + 1) + rtf.used);
        // Allocated while the record still holds the collected text, so a failure here loses
        // nothing.
        char* const document = makeUninitialized<char>(size).release();

        // The record now owns the new buffer, and the old one is freed on return.
        const Block<char[]> collected(std::exchange(rtf.text, document));
        char* end = std::copy_n(collected.get(), rtf.used, std::ranges::copy(header, document).out);
        *end++ = '}';
        *end = '\0';
        rtf.used = uint32_t(end - document);
        // Returns the size of the buffer, not the length of the document; `used` has the length,
        // without the final zero.
        return rtf.size = uint32_t(size);
    });
}

void PDTextSelectCopyRTFEnd(PDCopyRTFInfo* rtf) {
    entry([&] {
        requireArgument(rtf);
        // With `text` null, further calls to collect or copy are refused until the record is begun
        // again.
        KSfree(std::exchange(rtf->text, nullptr));
        RecLstDispose(std::exchange(rtf->fonts, nullptr));
        RecLstDispose(std::exchange(rtf->colors, nullptr));
    });
}
