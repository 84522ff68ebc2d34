/*
 * Implements the C calls that read a font's identity, names and style, and those that set its
 * alias, client data and XShow wish. Each call reaches the font's record through `required` or
 * `checked`. Fonts have no use count of their own: acquiring one holds its document, and
 * PDFontRelease lets that go.
 */
#include "fonts/font.h"

#include "document/document.h"
#include "fonts/font_table.h"
#include "fonts/reading.h"

namespace vern::fonts {

// Reads nothing through the handle until an open document's table is found to contain it.
PDFontRec& checked(PDFont font) {
    for (const PDDoc doc : document::openDocuments()) {
        if (doc->fonts && fontTable(doc).contains(font)) return *font;
    }
    raise(GeneralError::BadArgument);
}

void warnOnce(const PDFontRec& font, DocError warning) {
    font.doc->errors.addOnce(document::ErrorClass::Font, codeOf(warning), font.nameText().data());
}

int32_t copyName(std::string_view name, char* buffer, int32_t size) {
    copyToBuffer(name, buffer, size);
    return int32_t(name.size());
}

}  // namespace vern::fonts

using namespace vern;
using namespace vern::fonts;

bool PDFontRec::isSubset() const {
    const std::string_view text = nameText();
    // In "ABCDEF+Name" the first character that is no capital is at 6, the plus sign. A name all
    // in capitals gives npos, so the index after it is never out of range.
    return !isType3() && text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ") == kSubsetTagLength &&
           text[kSubsetTagLength] == '+';
}

// Reads the style from what follows the first comma, matched exactly: "Name,Bold" is bold,
// "Name,bold" plain. A font known only by name is plain whatever its suffix.
uint8_t PDFontRec::style() const {
    const size_t comma = nameText().find(',');
    if (comma == std::string_view::npos || objects::isNull(dictionary)) return kPDFontStylePlain;
    const std::string_view suffix = nameText().substr(comma + 1);
    if (suffix == "Italic") return kPDFontStyleItalic;
    if (suffix == "Bold") return kPDFontStyleBold;
    return suffix == "BoldItalic" ? kPDFontStyleBoldItalic : kPDFontStylePlain;
}

PDFont PDDocAcquireFontByIndex(PDDoc doc, uint16_t index) {
    return entry([&] {
        const FontTable& fonts = fontTable(&document::checked(doc));
        requireArgument(index < fonts.size());
        // Comes after the index check, so that a refused call leaves no hold on the document.
        doc->acquire();
        return &fonts[index];
    });
}

void PDFontRelease(PDFont font) {
    if (font) entry([&] { font->doc->release(); });
}

uint16_t PDFontGetIndex(PDFont font) {
    return entry([&] { return required(font).index; });
}
PDDoc PDFontGetDoc(PDFont font) {
    return entry([&] { return required(font).doc; });
}
OvoObj PDFontGetOvoObj(PDFont font) {
    return entry([&] { return required(font).dictionary; });
}

int32_t PDFontGetName(PDFont font, char* buffer, int32_t size) {
    return entry([&] { return copyName(checked(font).nameText(), buffer, size); });
}

int32_t PDFontGetBaseName(PDFont font, char* buffer, int32_t size) {
    return entry([&] {
        const std::string_view name = checked(font).nameText();
        // Without a comma, find gives npos and substr keeps the whole name.
        return copyName(name.substr(0, name.find(',')), buffer, size);
    });
}

KSAtom PDFontGetNameAtom(PDFont font) {
    return entry([&] { return required(font).name; });
}

void PDFontSetAlias(PDFont font, const char* alias) {
    // A null alias clears the old one.
    entry([&] { required(font).alias = alias ? alias : ""; });
}

int32_t PDFontGetAlias(PDFont font, char* buffer, int32_t size) {
    return entry([&] { return copyName(required(font).alias, buffer, size); });
}

KSAtom PDFontGetSubtype(PDFont font) {
    return entry([&] { return required(font).subtype; });
}
uint16_t PDFontGetCharSet(PDFont font) {
    return entry([&] { return uint16_t(required(font).charSet); });
}

uint8_t PDFontGetStyle(PDFont font) {
    return entry([&] { return required(font).style(); });
}

void PDFontSetClientData(PDFont font, void* clientData) {
    entry([&] { required(font).clientData = clientData; });
}
void* PDFontGetClientData(PDFont font) {
    return entry([&] { return required(font).clientData; });
}

void PDFontSetWantsXShow(PDFont font, KSBool wantsXShow) {
    // The flag is stored the other way round, so a new font, whose flags are 0, wants XShow.
    entry([&] { required(font).set(FontFlag::NoXShow, !wantsXShow); });
}
KSBool PDFontGetWantsXShow(PDFont font) {
    return entry([&] { return !required(font).has(FontFlag::NoXShow); });
}
