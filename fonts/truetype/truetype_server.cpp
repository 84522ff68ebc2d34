#include "fonts/truetype/truetype_server.h"

#include <optional>

#include <vern/fonts/font.h>

#include "fonts/download_record.h"
#include "fonts/truetype/drawing.h"
#include "platform/gdi/fonts/installed_faces.h"
#include "platform/gdi/printer.h"
#include "resources/glyph_lists.h"
#include "support/bytes.h"

namespace vern::fonts {

TTServerState* gTrueTypeServer = nullptr;

namespace {

TTServerState& server() {
    requireArgument(gTrueTypeServer != nullptr);
    return *gTrueTypeServer;
}

TTFaceRec& asFont(FontHandle handle) { return *static_cast<TTFaceRec*>(handle); }

FontHandle newHandle(TTFaceRec&& font) { return make<TTFaceRec>(std::move(font)).release(); }

// ---- The server's life ----

bool TTServerInit() {
    return gTrueTypeServer || caught([] { gTrueTypeServer = make<TTServerState>().release(); }) == 0;
}

void TTServerShutdown() {
    const Owned<TTServerState> state(std::exchange(gTrueTypeServer, nullptr));
    gdi::forgetInstalledFaces();
}

// The cache stays, since it knows of text servers that live on.
bool TTServerReinit() {
    if (gTrueTypeServer) gTrueTypeServer->faces = {};
    gdi::forgetInstalledFaces();
    return true;
}

// ---- A font's life ----

// This server never substitutes.
FindResult TTServerFind(const char* name, const FSSubstFontDesc*, FontHandle* handle) {
    *handle = guarded([&]() -> FontHandle {
        const VernLogFont* installed = server().faces.find(name);
        auto face = installed ? gdi::Face::find(*installed) : std::nullopt;
        return face ? newHandle({name, std::move(face), *installed}) : nullptr;
    });
    return *handle ? FindResult::Found : FindResult::NotFound;
}

// The names that the document gives the codes, and the standard ones where it gives none. A program finds a code
// that its maps lack by that name, as it knows its glyphs.
std::array<const char*, 256> glyphNamesOf(const FSSubstFontDesc* description) {
    std::array<const char*, 256> names = resources::kStandardGlyphs;
    if (!description || !description->glyphNames) return names;
    for (size_t code = 0; code < names.size(); ++code) {
        if (description->glyphNames[code]) names[code] = description->glyphNames[code];
    }
    return names;
}

// Where a program whose codes are characters is given names of characters that host codes cannot carry, it reads
// the document's codes as the characters that they mean.
std::optional<CodeCharacters> namedCharactersOf(const FSSubstFontDesc* description) {
    if (!description || (description->flags & kPDFontSymbolic) ||
        !namesCharactersBeyondHost(description->glyphNames, description->hostCodes))
        return std::nullopt;
    return charactersOf(description->glyphNames, description->hostCodes);
}

// An embedded program never touches the disk.
bool TTServerBegin(const FSSubstFontDesc* description, FontHandle* handle) {
    const bool isSymbolic = description && (description->flags & kPDFontSymbolic);
    const auto meaning = isSymbolic ? gdi::CodeMeaning::Symbols : gdi::CodeMeaning::Characters;
    *handle = guarded([&] {
        return newHandle({.isEmbedded = true,
                          .meaning = meaning,
                          .glyphNames = glyphNamesOf(description),
                          .characters = namedCharactersOf(description)});
    });
    return *handle != nullptr;
}

// The length that is announced comes from the document, so no room is made on its word.
bool TTServerWrite(SegmentKind, const void* data, int32_t length, FontHandle handle) {
    if (!data) return true;
    Vector<uint8_t>& program = asFont(handle).program;
    const auto* bytes = static_cast<const uint8_t*>(data);
    return length >= 0 && caught([&] { program.insert(program.end(), bytes, bytes + length); }) == 0;
}

bool TTServerComplete(const char* name, FontHandle* handle) {
    return guarded([&] {
        TTFaceRec& font = asFont(*handle);
        if (server().faces.find(name)) return false;
        font.name = font.isEmbedded ? withoutSpaces(name) : String(name);
        if (!font.face) {
            const gdi::CodeNaming naming{.meaning = font.meaning,
                                         .glyphNames = font.glyphNames.data(),
                                         .characters = font.characters ? font.characters->data() : nullptr};
            font.face = gdi::Face::load(std::exchange(font.program, {}), font.name, naming);
        }
        return font.face.has_value();
    });
}

bool TTServerDerive(FontId, const FSEncoding* encoding, FontHandle handle, FontHandle* copy) {
    const TTFaceRec& font = asFont(handle);
    *copy = encoding || !font.face ? nullptr : guarded([&] {
        return newHandle({font.name, font.face, font.installed});
    });
    return *copy != nullptr;
}

void TTServerRelease(const char*, FontHandle handle) {
    const Owned<TTFaceRec> font(&asFont(handle));
    if (font->isEmbedded && font->face && gTrueTypeServer) gTrueTypeServer->fonts.forget(*font->face);
}

// ---- Using a font ----

ShowResult TTServerShowString(Bytes codes, const FixedPoint* advances, const FSShowRequest& request,
                              FontHandle handle) {
    if (codes.empty()) return ShowResult::Shown;
    return guarded([&] { return TTServerDrawText(server(), asFont(handle), codes, advances, request); });
}

bool TTServerGetOutline(uint8_t code, const FSPathProcs* path, void* client, const FSShowRequest& request,
                        FontHandle handle) {
    return path &&
           caught([&] { TTServerTraceOutline(*asFont(handle).face, code, *request.matrix, *path, client); }) == 0;
}

// A program that reads the document's codes through its symbol map would miss its glyphs at host codes.
bool TTServerMayTranslate(FontId, void*, bool, FontHandle handle) {
    const TTFaceRec& font = asFont(handle);
    return !font.face || !font.face->readsOwnCodes();
}

// A face that the printer has of its own is not taken by its driver, and serves under the printer's name. One that
// could not be written all through is not reported as the printer's, since the printer has none of it.
DownloadResult TTServerDownload(FontId, void* context, FontHandle handle) {
    auto& record = *static_cast<WFDownloadRecord*>(context);
    const gdi::Printer* printer = gdi::printerOf(record.printer);
    if (!printer) return DownloadResult::NotSent;
    const auto result = guarded([&]() -> std::optional<DownloadResult> {
        const TTFaceRec& font = asFont(handle);
        if (font.installed && !printer->canDownload(*font.installed)) {
            copyToBuffer(printer->faceName(*font.installed), record.name, sizeof record.name);
            return DownloadResult::NotSent;
        }
        copyToBuffer(font.face->postScriptName(), record.name, sizeof record.name);
        return printer->download(*font.face, resources::kHostGlyphs) ? DownloadResult::Done
                                                                     : DownloadResult::WriteFailed;
    });
    return result.value_or(DownloadResult::WriteFailed);
}

int32_t TTServerGetName(FontId, char* buffer, int32_t size, FontHandle handle) {
    const String& name = asFont(handle).name;
    copyToBuffer(name, buffer, size);
    return int32_t(name.size());
}

constexpr FSFontServerProcs kServerProcs{
    .flags = FSFontServerProcs::kAcceptsPrograms | FSFontServerProcs::kNoEncodingArrays | FSFontServerProcs::kTrueType,
    .find = TTServerFind,
    .complete = TTServerComplete,
    .release = TTServerRelease,
    .showString = TTServerShowString,
    .getOutline = TTServerGetOutline,
    .init = TTServerInit,
    .shutdown = TTServerShutdown,
    .reinit = TTServerReinit,
    .begin = TTServerBegin,
    .write = TTServerWrite,
    .derive = TTServerDerive,
    .mayTranslate = TTServerMayTranslate,
    .download = TTServerDownload,
    .getName = TTServerGetName,
};

}  // namespace

bool WFRegisterTrueTypeServer() { return FSRegisterFontServer(kServerProcs) >= 0; }

// A text server holds only the context by which its record is found, so it may outlive the cache.
void WFTextDCAcquire(void** record, void* dc, uint32_t) {
    *record = dc;
    if (gTrueTypeServer) caught([&] { gTrueTypeServer->fonts.acquire(dc); });
}

void WFTextDCReset(void** record) {
    if (gTrueTypeServer) gTrueTypeServer->fonts.reset(*record);
}

void WFTextDCRelease(void* record) {
    if (gTrueTypeServer) gTrueTypeServer->fonts.release(record);
}

}  // namespace vern::fonts
