/*
 * Describes a document's font to the servers and installs its embedded program with one of them.
 * run() has PDFontExtractEmbeddedFont call back into begin(), which opens a font on a fitting
 * server, and write(), which passes the program on in segments; the Installation itself travels as
 * the client pointer. The resulting font still needs complete() to get its name.
 */
#include "fonts/server/installation.h"

#include "fonts/program.h"
#include "fonts/server/font_server.h"

namespace vern::fonts {

using Server = FSFontServerProcs;

// Leaves the widths and missingWidth at zero and the encoding's arrays null; describe() fills them
// in.
FSSubstFontDesc describeMetrics(PDFontRec& font) {
    const PDFontMetrics m = font.metrics();
    return {.flags = m.flags,
            .bbox = m.bbox,
            .defaultCode = ' ',
            .stemV = m.stemV,
            .stemH = m.stemH,
            .capHeight = m.capHeight,
            .xHeight = m.xHeight,
            .ascent = m.ascent,
            .descent = m.descent,
            .leading = m.leading,
            .maxWidth = m.maxWidth,
            .avgWidth = m.avgWidth,
            .italicAngle = m.italicAngle,
            .isLatinText = font.charSet == CharSet::Latin};
}

FSSubstFontDesc describe(PDFontRec& font) {
    FSSubstFontDesc description = describeMetrics(font);
    description.missingWidth = font.widths().missingWidth;
    if (const PDEncodingRec* encoding = font.encoding()) {
        description.glyphNames = encoding->glyphNames;
        description.hostCodes = encoding->toHost;
    }
    // The description's widths go by host code. In the native encoding they are taken as they
    // stand; in another they must be rearranged.
    CodeWidths widths = roundedWidths(font);
    if (font.encodingIndex == platSpec().nativeEncoding) {
        description.widths = widths;
        description.defaultCode = platSpec().substituteCode;
    } else {
        PDFontXlateWidths(&font, widths.data(), description.widths.data());
    }
    return description;
}

uint32_t technologyOf(const PDFontRec& font) {
    switch (font.subtype) {
    case "Type1"_atom:
    case "MMType1"_atom: return Server::kType1;
    case "TrueType"_atom: return Server::kTrueType;
    default: return 0;
    }
}

Owned<ServerFont> Installation::run() {
    static constexpr PDFontExtractProcs kProcs{sizeof(PDFontExtractProcs), begin, nullptr, write};
    if (platSpec().beginInstall) callHost(platSpec().beginInstall);
    // Catching here lets endInstall run after a failure too. A half-written font then stays in
    // written_ and is released with this object.
    failure_ = caught([&] { PDFontExtractEmbeddedFont(&font_, &kProcs, this); });
    if (platSpec().endInstall) callHost(platSpec().endInstall);
    return failure_ ? nullptr : std::move(written_);
}

// May be called twice, when the copy in the disk cache proves bad and the document's is read after all.
KSBool Installation::begin(void* client) {
    return entry([&self = *static_cast<Installation*>(client)] {
        // A server must have both flags: for Type 1 that is 0x8000 | 0x0100 = 0x8100. On a second
        // call the assignment releases the first font.
        self.written_ = ServerFont::begin(fontServer().servers(), Server::kAcceptsPrograms | technologyOf(self.font_),
                                          self.description_);
        return self.written_ != nullptr;
    });
}

KSBool Installation::write(int32_t kind, const void* data, int32_t length, void* client) {
    return entry([&] { return static_cast<Installation*>(client)->written_->write(SegmentKind(kind), data, length); });
}

}  // namespace vern::fonts
