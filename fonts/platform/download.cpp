/*
 * Gets fonts to a PostScript printer and remembers, for one job, what the printer has and under
 * which names. WFBeginFontDownloading creates the state in gJob and lists the printer's own faces;
 * WFEndFontDownloading destroys it, and between jobs the calls do nothing or answer with a
 * default. A download tries what was already sent, then the printer driver, then the font server,
 * and leaves the printer's name for the font in its alias. While the server sends, the engine's
 * callbacks look names up in the same list and add to it.
 */
#include "fonts/platform/download.h"

#include <vern/fonts.h>

#include "fonts/download_record.h"
#include "fonts/server/binding.h"
#include "platform/gdi/log_font.h"
#include "platform/gdi/printer.h"
#include "resources/glyph_lists.h"
#include "support/memory/hash_map.h"

namespace vern::fonts {
namespace {

// The longest name that a buffer of kFontNameSize holds beside its closing null. find() and add()
// cut alike, so an overlong name that was added is found again.
std::string_view listedName(std::string_view name) { return name.substr(0, kFontNameSize - 1); }

// Fonts of one name may have different glyphs, as subsets and substitutes do, so the job also knows its fonts by the
// server's ids. Those of a document and the printer's share the list of names.
class WFDownloadState {
public:
    struct WFDownloadedFont {
        uint16_t flags = 0;
        bool renamed = false;  // the printer has it under another name, so this one is still free there
    };

    explicit WFDownloadState(HDC dc) : printer(dc) {}

    const WFDownloadedFont* find(std::string_view name) const {
        const auto found = downloaded_.find(listedName(name));
        return found == downloaded_.end() ? nullptr : &found->second;
    }
    // A renamed entry is found by find() but does not count here, because the printer holds that
    // font under another name.
    bool printerKnows(std::string_view name) const { return find(name) && !find(name)->renamed; }
    // Replaces a renamed entry, whose name has now been taken at the printer, but leaves any other
    // as it was, flags included.
    void add(std::string_view name, uint16_t flags) {
        if (!printerKnows(name)) downloaded_[String(listedName(name))] = {flags};
    }
    // The two go together: with printerNames_ left, download() would still take those fonts as
    // sent. The faces of the printer and the names to leave alone hold for the whole job.
    void clear() {
        downloaded_.clear();
        printerNames_.clear();
    }

    bool download(PDFontRec& font, KSAtom kind);

    const HDC printer;
    HashSet<String> leftAlone;
    HashMap<String, VernLogFont> printerFonts;

private:
    bool takeFromDriver(const VernLogFont& face, KSAtom kind, WFDownloadRecord& record, uint16_t& flags) const;
    bool sendThroughServer(PDFontRec& font, WFDownloadRecord& record, uint16_t& flags) const;

    HashMap<String, WFDownloadedFont> downloaded_;
    // By the id from glyphsOf(), for fonts that were really sent; resident ones are not entered.
    HashMap<FontId, String> printerNames_;
};

WFDownloadState* gJob = nullptr;

// Variants that differ only in their encodings are one font to the printer.
FontId glyphsOf(PDFontRec& font) {
    // Type3 fonts, and those that resolve to no server font, share kNoFont and so cannot be told
    // apart by their glyphs.
    const ServerFont* bound = font.isType3() ? nullptr : resolve(serverIdOf(font), font);
    return !bound ? kNoFont : bound->base ? bound->base->id : bound->id;
}

// An empty alias means that the printer uses the font's own name; download() relies on this.
void setPrinterName(PDFontRec& font, std::string_view name) { font.alias = name == font.nameText() ? "" : name; }

bool WFDownloadState::download(PDFontRec& font, KSAtom kind) {
    const FontId glyphs = glyphsOf(font);
    const std::string_view name = font.nameText();
    if (leftAlone.contains(name)) return true;
    // Glyphs come before names, since two fonts of one name may differ. kNoFont is never entered
    // in printerNames_, so fonts without an id cannot match each other here.
    if (const auto sent = printerNames_.find(glyphs); sent != printerNames_.end()) {
        setPrinterName(font, sent->second);
        caught([&] { downloaded_.try_emplace(String(name), WFDownloadedFont{0, sent->second != name}); });
        return true;
    }
    // A font with an alias is not the one that the printer holds under this name, so the name
    // alone does not settle it.
    if (printerKnows(name) && font.alias.empty()) return true;

    WFDownloadRecord record{printer};
    copyToBuffer(name, record.name, sizeof record.name);
    uint16_t flags = 0;
    const auto face = printerFonts.find(name);
    if (face == printerFonts.end() || !takeFromDriver(face->second, kind, record, flags)) {
        // A Type3 font is not sent through the server and counts as done, with its alias
        // untouched.
        if (font.isType3()) return true;
        if (!sendThroughServer(font, record, flags)) return false;
    }

    // The record began with the font's own name, but the driver's face name or the engine's last
    // request may have replaced it.
    setPrinterName(font, record.name);
    // The font is at the printer by now, so a failure to note it does not fail the download.
    caught([&] {
        downloaded_.try_emplace(String(name), WFDownloadedFont{flags, name != record.name});
        if (glyphs != kNoFont && flags == 0) printerNames_.emplace(glyphs, record.name);
    });
    return true;
}

bool WFDownloadState::takeFromDriver(const VernLogFont& face, KSAtom kind, WFDownloadRecord& record,
                                     uint16_t& flags) const {
    const gdi::Printer* driver = gdi::printerOf(printer);
    if (!driver) return false;
    const std::string faceName = driver->faceName(face);
    // A Type1 font is taken from the driver only under its own name; otherwise download() goes on
    // to the server.
    if (kind == "Type1"_atom && faceName != record.name) return false;

    // A face that the driver cannot download is taken to be in the printer already, so it is only
    // flagged as resident.
    if (!driver->canDownload(face)) {
        flags = kWFFontIsResident;
    } else if (!driver->download(face, resources::kHostGlyphs)) {
        return false;
    }
    if (!faceName.empty()) copyToBuffer(faceName, record.name, sizeof record.name);
    return true;
}

bool WFDownloadState::sendThroughServer(PDFontRec& font, WFDownloadRecord& record, uint16_t& flags) const {
    const int32_t result = KestFSDownloadPSFont(&font, &record);
    // Not sent is a success too: the font counts as resident. Any other result but done is a
    // failure.
    flags = result == kFSDownloadNotSent ? kWFFontIsResident : 0;
    return result == kFSDownloadDone || result == kFSDownloadNotSent;
}

// As a PDF font would name it: "TimesNewRoman,BoldItalic", "Courier-Bold".
String nameOfFace(const VernLogFont& face, uint32_t type) {
    String name(gdi::familyOf(face));
    std::erase(name, ' ');
    const bool bold = gdi::isBold(face.weight);
    // A plain face gets no separator: "Courier New" becomes "CourierNew". The result is the key by
    // which download() looks up a PDF font's name.
    if (bold || face.italic) name += type & kVernTrueTypeFont ? ',' : '-';
    return name.append(bold ? "Bold" : "").append(face.italic ? "Italic" : "");
}

// Without a job or an argument, or when the change fails, the answer is false and no error is
// passed on.
template <class Change>
bool tryOnJob(const void* argument, Change change) {
    return entry([&] { return gJob && argument && caught(change) == 0; });
}

}  // namespace

// The host re-encodes fonts itself. The engine asks for a font's file and then for its instance, so the last name that
// it asks for is the one by which the printer will know the font.
bool WFFontNeedsDownload(const char* name, fontengine::T1HandlerClientProcs::DownloadKind kind, void* context,
                         uint32_t* flags) {
    if (kind != fontengine::T1HandlerClientProcs::DownloadKind::FontFile) return false;
    if (!name) return true;
    *flags = 0;
    // Copied even when the answer will be no, as the record must end with the last name asked for.
    if (context) copyToBuffer(name, static_cast<WFDownloadRecord*>(context)->name, kFontNameSize);
    return !gJob || !gJob->printerKnows(name);
}

void WFFontWasDownloaded(const char* name, void*) { WFDownloadedFontAdd(name, 0); }

bool WFPassThroughWrite(Bytes data, void* context) {
    const gdi::Printer* printer = context ? gdi::printerOf(static_cast<WFDownloadRecord*>(context)->printer) : nullptr;
    return printer && printer->passThrough(asText(data));
}

}  // namespace vern::fonts

using namespace vern;
using namespace vern::fonts;

KSBool WFBeginFontDownloading(HDC printer) {
    WFEndFontDownloading();
    const bool begun = entry([&] {
        return caught([&] {
                   // The job must be in gJob before the enumeration starts, because the callbacks
                   // store the faces through it.
                   gJob = make<WFDownloadState>(printer).release();
                   gdi::enumFontFamilies(printer, PrinterFontFamilyEnum, nullptr);
               }) == 0;
    });
    // Drops a job whose enumeration failed halfway, so none is left with only some of the
    // printer's faces.
    if (!begun) WFEndFontDownloading();
    return begun;
}

KSBool WFEndFontDownloading() {
    // gJob is null before the state is destroyed at the end of the scope. Calling this without a
    // job does no harm.
    const Owned<WFDownloadState> job(std::exchange(gJob, nullptr));
    return true;
}

KSBool WFDownloadPostScriptFont(PDFont font, KSAtom kind) {
    return entry([&] { return gJob && gJob->download(checked(font), kind); });
}

int32_t WFGetEncodingType(PDFont font) {
    return entry([&]() -> int32_t {
        if (!gJob) return 0;
        const auto* listed = gJob->find(checked(font).nameText());
        // A font not listed yet counts as not resident, so the answer can change once
        // WFDownloadPostScriptFont has listed it.
        switch (KestFSGetEncodingAction(font, listed && (listed->flags & kWFFontIsResident))) {
        case kFSSendFontCodes: return kWFEncodingByName;
        case kFSTranslateToHost: return kWFEncodingHost;
        default: return kWFEncodingNative;
        }
    });
}

KSBool WFDownloadedFontAdd(const char* name, uint16_t flags) {
    return tryOnJob(name, [&] { gJob->add(name, flags); });
}

// True for a renamed font as well, unlike the answer that the engine gets from
// WFFontNeedsDownload.
KSBool WFHasFontBeenDownloaded(const char* name) { return gJob && name && gJob->find(name); }

void WFClearDownloadedFontList() {
    if (gJob) gJob->clear();
}

// Holds until the job ends. WFDownloadPostScriptFont then reports success for the name without
// sending anything.
KSBool WFDontDownloadPSFont(const char* name) {
    return tryOnJob(name, [&] { gJob->leftAlone.emplace(listedName(name)); });
}

KSBool WFFontShouldNotBeDownloaded(const char* name) {
    return gJob && name && gJob->leftAlone.contains(listedName(name));
}

int32_t PrinterFontFamilyEnum(const VernLogFont* font, const void*, uint32_t type, void* clientData) {
    if (type & kVernDeviceFont)
        tryOnJob(font, [&] { gdi::enumFonts(gJob->printer, gdi::familyOf(*font), PrinterFontEnum, clientData); });
    // Returning 1 keeps the enumeration going, even when the faces of one family could not be
    // listed.
    return 1;
}

int32_t PrinterFontEnum(const VernLogFont* font, const void*, uint32_t type, void*) {
    // The first face of a name stays; later ones that come to the same name are ignored.
    if (type & kVernDeviceFont) tryOnJob(font, [&] { gJob->printerFonts.try_emplace(nameOfFace(*font, type), *font); });
    return 1;
}
