/*
 * Finds out which codes an embedded font program gives glyphs to. For Type 1 it reads the start of
 * the program once, splits it into words, and takes the names from what follows /Encoding. For
 * TrueType it loads the whole program as a GDI face and asks the face about each code.
 * `PDFontReadOwnGlyphCodes` picks the way by the font's subtype and answers with a set of 256
 * bits.
 */
#include "fonts/built_in_encoding.h"

#include <algorithm>

#include "fonts/program.h"
#include "fonts/reading.h"
#include "platform/gdi/fonts/face.h"
#include "resources/glyph_lists.h"
#include "support/bytes.h"
#include "support/streams/stream.h"

namespace vern::fonts {
namespace {

using namespace objects;

// The encoding comes early in the clear text; what lies beyond this is not read.
constexpr int32_t kMostClearText = 64 * 1024;
constexpr uint8_t kSegmentMarker = 0x80;  // a program kept in its segmented binary form
constexpr size_t kSegmentHeaderSize = 6;
constexpr int32_t kTrueTypePiece = 64 * 1024;

constexpr bool isDelimiter(char c) { return c == '/' || c == '[' || c == ']' || c == '{' || c == '}'; }

// The clear text split into PostScript words, a name keeping its slash.
class Words {
public:
    explicit Words(std::string_view text) : text_(text) {}

    // The next word, empty only at the end of the text, which `readPuts` uses as a stop. A bracket
    // or brace is a word by itself, while a slash falls through and gathers the name after it:
    // "dup 65/A put" gives dup, 65, /A and put.
    std::string_view next() {
        while (at_ < text_.size() && isSpace(text_[at_])) ++at_;
        const size_t start = at_;
        if (at_ < text_.size() && isDelimiter(text_[at_]) && text_[at_++] != '/') return text_.substr(start, 1);
        while (at_ < text_.size() && !isSpace(text_[at_]) && !isDelimiter(text_[at_])) ++at_;
        return text_.substr(start, at_ - start);
    }
    bool atEnd() const { return at_ >= text_.size(); }

    // Just past the word, at the first place it stands alone.
    bool skipPast(std::string_view word) {
        while (!atEnd())
            if (next() == word) return true;
        return false;
    }

private:
    std::string_view text_;
    size_t at_ = 0;
};

// Three digits at most keep the sum small. "065" is 65, while "256" and "8#101" are no codes.
std::optional<int> codeOf(std::string_view word) {
    if (word.empty() || word.size() > 3 || !std::ranges::all_of(word, [](char c) { return isDigit(c); }))
        return std::nullopt;
    int code = 0;
    for (const char c : word) code = code * 10 + (c - '0');
    return code < 256 ? std::optional(code) : std::nullopt;
}

// Each "dup CODE /NAME put" up to the definition; the names are kept and the pointers to them set at the end.
Owned<BuiltInEncoding> readPuts(Words& words) {
    auto encoding = make<BuiltInEncoding>();
    // Offsets, because appending a name can move the storage and leave pointers into it dangling.
    std::array<size_t, 256> offsets;
    offsets.fill(String::npos);
    std::string_view before[3];
    for (std::string_view word = words.next(); !word.empty() && word != "def"; word = words.next()) {
        // `before` holds the last three words, so at the "put" of "dup 65 /A put" they are dup, 65
        // and /A. A filling loop such as "{1 index exch /.notdef put} for" has no dup in that
        // place and is passed over.
        const auto code = codeOf(before[1]);
        if (word == "put" && before[0] == "dup" && code && before[2].size() > 1 && before[2][0] == '/') {
            // When a code is put twice the later name wins; the earlier one stays in the storage
            // unused.
            offsets[size_t(*code)] = encoding->storage.size();
            encoding->storage.append(before[2].substr(1)).push_back('\0');
        }
        before[0] = before[1], before[1] = before[2], before[2] = word;
    }
    for (size_t code = 0; code < offsets.size(); ++code) {
        if (offsets[code] == String::npos) continue;
        const char* name = encoding->storage.data() + offsets[code];
        // A code put as .notdef ends up like one that was never put.
        if (std::string_view(name) != ".notdef") encoding->glyphNames[code] = name;
    }
    return encoding;
}

std::string_view withoutSegmentHeader(std::string_view clearText) {
    if (clearText.size() > kSegmentHeaderSize && uint8_t(clearText[0]) == kSegmentMarker)
        clearText.remove_prefix(kSegmentHeaderSize);
    return clearText;
}

}  // namespace

Owned<BuiltInEncoding> builtInEncodingOf(std::string_view clearText) {
    Words words(clearText);
    if (!words.skipPast("/Encoding")) return nullptr;
    const std::string_view value = words.next();
    if (value == "StandardEncoding") {
        auto encoding = make<BuiltInEncoding>();
        std::ranges::copy(resources::kStandardGlyphs, encoding->glyphNames.begin());
        return encoding;
    }
    // An array is made and filled: "256 array ... dup 65 /A put ... readonly def".
    const bool isCount = !value.empty() && std::ranges::all_of(value, [](char c) { return isDigit(c); });
    // An array written out in brackets, or an encoding under another name, gives null.
    return isCount ? readPuts(words) : nullptr;
}

std::string_view ProgramClearText::text() {
    // A segment header stays in `text_` and is cut from each answer. The view points into `text_`,
    // so it must not outlive this object.
    if (text_) return withoutSegmentHeader(*text_);
    String read;
    if (font_.subtype == "Type1"_atom || font_.subtype == "MMType1"_atom) {
        const OvoObj descriptor = font_.descriptor();
        const OvoObj program = isDict(descriptor) ? OvoDictGet(descriptor, "FontFile"_atom) : kNull;
        if (isStream(program)) {
            const OvoObj stated = OvoDictGet(program, "Length1"_atom);
            const int32_t length =
                isNumber(stated) ? std::clamp(OvoIntegerValue(stated), 0, kMostClearText) : kMostClearText;
            read.resize(size_t(length));
            const OwnedStream stream(OvoStreamOpenStm(program, OvoOpenFiltered));
            read.resize(size_t(std::max(KSStmRead(read.data(), 1, length, stream.get()), 0)));
        }
    }
    // Set even when the font has no Type 1 program, so the empty answer is kept too. If reading
    // raises, it stays unset and the next call tries again.
    text_ = std::move(read);
    return withoutSegmentHeader(*text_);
}

Owned<BuiltInEncoding> PDFontReadBuiltInEncoding(ProgramClearText& program) {
    return builtInEncodingOf(program.text());
}

std::optional<std::bitset<256>> PDFontReadTrueTypeCodes(const PDFontRec& font) {
    if (font.subtype != "TrueType"_atom) return std::nullopt;
    const OvoObj descriptor = font.descriptor();
    const OvoObj program = isDict(descriptor) ? OvoDictGet(descriptor, "FontFile2"_atom) : kNull;
    if (!isStream(program)) return std::nullopt;

    Vector<uint8_t> bytes;
    const OwnedStream stream(OvoStreamOpenStm(program, OvoOpenFiltered));
    // A short read ends the program: 150,000 bytes come as 65,536, 65,536 and 18,928. A program
    // that ends on a full piece takes one more read, which adds nothing.
    for (int32_t read = kTrueTypePiece; read == kTrueTypePiece;) {
        const size_t end = bytes.size();
        bytes.resize(end + kTrueTypePiece);
        read = std::max(KSStmRead(&bytes[end], 1, kTrueTypePiece, stream.get()), 0);
        bytes.resize(end + size_t(read));
    }
    // Read as the drawing reads it.
    const bool isSymbolic = getInteger(descriptor, "Flags"_atom, 0) & kPDFontSymbolic;
    const auto face =
        gdi::Face::load(bytes, "", {.meaning = isSymbolic ? gdi::CodeMeaning::Symbols : gdi::CodeMeaning::Characters});
    // Nothing, rather than an empty set, tells the caller that the program could not be loaded.
    if (!face) return std::nullopt;
    std::bitset<256> codes;
    for (size_t code = 0; code < codes.size(); ++code) codes[code] = face->hasGlyph(uint8_t(code));
    return codes;
}

std::optional<std::bitset<256>> PDFontReadOwnGlyphCodes(const PDFontRec& font) {
    if (font.encodingIndex != kPDWinAnsiEncoding) return std::nullopt;
    if (font.subtype == "TrueType"_atom) return PDFontReadTrueTypeCodes(font);
    if (font.subtype != "Type1"_atom && font.subtype != "MMType1"_atom) return std::nullopt;
    ProgramClearText program(font);
    const Owned<BuiltInEncoding> encoding = PDFontReadBuiltInEncoding(program);
    if (!encoding) return std::nullopt;
    std::bitset<256> codes;
    // For Type 1 a name is enough; the program's outlines are not looked at.
    for (size_t code = 0; code < codes.size(); ++code) codes[code] = encoding->glyphNames[code] != nullptr;
    return codes;
}

}  // namespace vern::fonts
