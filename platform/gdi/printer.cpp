/*
 * Looks faces up for a printer, first among its resident fonts and then among the installed ones,
 * and sends installed ones through the sink as Type 1 fonts. The Printer hangs on a device
 * context, and printerOf is the way from one to the other.
 */
#include "platform/gdi/printer.h"

#include <new>

#include "platform/gdi/fonts/type1_writer.h"
#include "platform/gdi/log_font.h"
#include "platform/gdi/surface.h"

namespace vern::gdi {

// The first match wins, so a face added twice keeps its earlier name. The result points into the
// list and does not outlast the next addResidentFont.
const Printer::ResidentFont* Printer::findResident(const VernLogFont& face) const {
    for (const ResidentFont& resident : residentFonts_) {
        if (isSameFace(resident.face, face)) return &resident;
    }
    return nullptr;
}

std::string Printer::faceName(const VernLogFont& face) const {
    if (const ResidentFont* resident = findResident(face)) return resident->postScriptName;
    const auto installed = Face::find(face);
    return installed ? installed->postScriptName() : std::string();
}

bool Printer::canDownload(const VernLogFont& face) const { return !findResident(face) && Face::find(face); }

// A resident face answers false with nothing sent, just as an unknown face does.
bool Printer::download(const VernLogFont& face, GlyphNames names) const {
    const auto installed = findResident(face) ? std::nullopt : Face::find(face);
    return installed && download(*installed, names);
}

bool Printer::download(const Face& face, GlyphNames names) const { return passThrough(writeType1Font(face, names)); }

HDC createPrinterContext(Printer::Sink sink, void* port) {
    std::unique_ptr<VernDCRec> dc(new (std::nothrow) VernDCRec);
    if (dc) dc->printer.reset(new (std::nothrow) Printer(sink, port));
    // printerOf is null if either allocation failed, and the context is then freed on return.
    return printerOf(dc.get()) ? dc.release() : nullptr;
}

Printer* printerOf(HDC dc) { return dc ? dc->printer.get() : nullptr; }

}  // namespace vern::gdi

KSBool VernPrinterDCAddFont(HDC dc, const VernLogFont* font, const char* postScriptName) {
    vern::gdi::Printer* printer = vern::gdi::printerOf(dc);
    if (!printer || !font || !postScriptName) return false;
    try {
        printer->addResidentFont({*font, postScriptName});
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}
