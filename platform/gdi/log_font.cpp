/*
 * Makes, compares and lists font descriptions. Both enumerations take their faces from facesOf(),
 * which reads a printer's resident fonts if the device context has a printer and the installed
 * faces if not, and go on until the callback answers zero.
 */
#include "platform/gdi/log_font.h"

#include <cstring>
#include <unordered_set>

#include "platform/gdi/fonts/installed_faces.h"
#include "platform/gdi/printer.h"

namespace vern::gdi {
namespace {

struct ListedFace {
    VernLogFont font;
    uint32_t type;
};

// A copy, since whoever is told of the faces may add to them, or have them listed anew. No family means all.
std::vector<ListedFace> facesOf(HDC dc, const std::string_view* family) {
    std::vector<ListedFace> faces;
    if (const Printer* printer = printerOf(dc)) {
        for (const Printer::ResidentFont& resident : printer->residentFonts()) {
            if (!family || familyOf(resident.face) == *family) faces.push_back({resident.face, kVernDeviceFont});
        }
    } else {
        for (const InstalledFace& face : family ? installedFaces(*family) : installedFaces())
            faces.push_back({face.font, kVernTrueTypeFont});
    }
    return faces;
}

}  // namespace

VernLogFont makeLogFont(std::string_view family, int32_t weight, bool italic) {
    VernLogFont font{{}, weight, italic};
    // Cuts a long name short by one byte less than the array, whose zeroed remainder ends the
    // string.
    family.copy(font.faceName, sizeof font.faceName - 1);
    return font;
}

std::string_view familyOf(const VernLogFont& font) {
    // The length is bounded, so a name that fills the array needs no terminator. The view lasts
    // only as long as the font.
    return {font.faceName, strnlen(font.faceName, sizeof font.faceName)};
}

bool isSameFace(const VernLogFont& a, const VernLogFont& b) {
    // The negations make any two nonzero italic values equal.
    return familyOf(a) == familyOf(b) && a.weight == b.weight && !a.italic == !b.italic;
}

void enumFontFamilies(HDC dc, VernFontEnumProc proc, void* clientData) {
    const std::vector<ListedFace> faces = facesOf(dc, nullptr);
    std::unordered_set<std::string_view> reported;
    for (const auto& [font, type] : faces) {
        // Only a family's first face is reported. The set holds views into `faces`, which must
        // therefore stay unchanged during the loop.
        if (reported.insert(familyOf(font)).second && !proc(&font, nullptr, type, clientData)) return;
    }
}

void enumFonts(HDC dc, std::string_view family, VernFontEnumProc proc, void* clientData) {
    for (const auto& [font, type] : facesOf(dc, &family)) {
        if (!proc(&font, nullptr, type, clientData)) return;
    }
}

}  // namespace vern::gdi
