#include "fonts/server/program_widths.h"

#include "fonts/program.h"
#include "fonts/reading.h"
#include "fonts/server/binding.h"
#include "fonts/server/font_server.h"
#include "fonts/server/installation.h"

namespace vern::fonts {
namespace {

using Server = FSFontServerProcs;

// Only the Type 1 engine measures what it draws.
bool isMeasurable(const PDFontRec& font) { return technologyOf(font) == Server::kType1; }

// The program that draws a font: its own, or else the font of its name from the database. What is opened for the
// occasion closes again when this ends.
class Program {
public:
    explicit Program(PDFontRec& font) {
        if (isMeasurable(font) && PDFontIsEmbedded(&font)) opened_ = installed(font);
        if (opened_) {
            font_ = opened_.get();
            return;
        }
        const std::string_view name = withoutSubsetPrefix(font.nameText());
        FontServer& server = fontServer();
        if (const ServerFont* known = server.database.byName(name)) {
            if (known->origin != Origin::Substitute && known->origin != Origin::Default) font_ = known;
            return;
        }
        opened_ = ServerFont::find(server.servers(), name, nullptr);
        font_ = opened_.get();
    }

    // Null when the servers cannot take the encoding.
    const ServerFont* encodedAs(const PDEncodingRec* encoding) {
        if (!font_ || !encoding) return font_;
        if (font_->serverHas(Server::kNoEncodingArrays | Server::kDerivesPlainCopies)) return nullptr;
        static constexpr CodeWidths kUnknownWidths{};
        const FSEncoding names{encoding->glyphNames, kUnknownWidths};
        encoded_ = font_->derive(&names);
        return encoded_.get();
    }

private:
    // Null when the font's own program cannot be installed.
    static Owned<ServerFont> installed(PDFontRec& font) {
        Installation installation(font, describeMetrics(font));
        Owned<ServerFont> program = installation.run();
        // The document's data may yet arrive, and the widths stay unknown until then.
        if (isTransient(Error{installation.failure()})) raise(installation.failure());
        return program && program->complete(font.nameText()) ? std::move(program) : nullptr;
    }

    const ServerFont* font_ = nullptr;
    Owned<ServerFont> opened_, encoded_;
};

}  // namespace

bool programWidths(PDFontRec& font, FontWidths& widths) {
    if (font.isType3()) return false;
    Program program(font);
    const ServerFont* encoded = program.encodedAs(font.encoding());
    if (!encoded) return false;

    constexpr FixedMatrix kInEms{kFixedOne, 0, 0, kFixedOne, 0, 0};
    for (size_t code = 0; code < widths.byCode.size(); ++code) {
        const uint8_t codes[] = {uint8_t(code)};
        Fixed rise = 0;
        const FSShowRequest request{
            .font = encoded->id, .advanceX = &widths.byCode[code], .advanceY = &rise, .matrix = &kInEms};
        if (!encoded->getWidths(codes, request)) return false;
    }
    widths.firstCode = 0;
    widths.lastCode = uint8_t(widths.byCode.size() - 1);
    widths.missingWidth = 0;
    return true;
}

}  // namespace vern::fonts
