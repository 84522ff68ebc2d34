// What a host's dialogs ask about fonts, and the values that it leaves with the library.
#include <cstring>
#include <optional>

#include <vern/document.h>
#include <vern/fonts.h>

#include "support/bytes.h"
#include "support/error.h"

using namespace vern;

namespace {

struct Driver {
    char name[kWFDriverNameSize];
    uint16_t value;
};

// They are the host's, and outlast a shutdown.
struct HostValues {
    // Empty means that no driver is set, which differs from a driver with an empty name and value
    // 0.
    std::optional<Driver> driver;
    uint32_t appInitialized = 0;
    uint32_t scaling = 0;
    bool fontTableRebuilt = false;
} gHost;

// Clears only the flag that marks the ref as current. The font keeps its binding until
// PDFontGetRef next binds it, and the old use is given back then. Negative refs are left alone,
// and errors are caught font by font, so that one bad font does not end the enumeration.
KSBool unbind(PDFont font, void*, void*) {
    caught([&] {
        if (PDFontHaveRef(font) && PDFontGetRef(font) >= 0) PDFontClearRef(font);
    });
    return true;
}

}  // namespace

KSBool WFGetRFXFontCharacteristics(PDFont font, char* name, uint32_t* style) {
    uint32_t bits = 0;
    bool bound = false;
    // A font without a ref, or an error, leaves `bound` false, and `style` is then not written.
    caught([&] { bound = KestFSGetPlatformFontInfo(font, name, kWFFontNameSize, &bits); });
    if (bound && style) {
        *style = (bits & kFSStyleItalic ? kWFStyleItalic : 0) | (bits & kFSStyleBold ? kWFStyleBold : 0) |
                 (bits & kFSStyleRegular ? kWFStyleRegular : 0);
    }
    return bound;
}

KSBool WFGetSubstitutedFont(PDFont font, void*, char* name, KSAtom* kind, KSBool* embedded, KSBool* reencoded) {
    if (name) *name = '\0';
    if (kind) *kind = 0;
    // The starting value is also the answer for a font that has no ref yet: it counts as
    // substituted, neither embedded nor reencoded. A null font gives false for all three.
    uint32_t info = font ? kFSFontSubstituted : 0;
    caught([&] {
        if (font && PDFontHaveRef(font)) info = KestFSGetFontInfo(font, name, name ? kWFFontNameSize : 0, kind);
    });
    if (embedded) *embedded = (info & kFSFontEmbedded) != 0;
    if (reencoded) *reencoded = (info & kFSFontReencoded) != 0;
    return (info & kFSFontSubstituted) != 0;
}

void WFResetPDDocWithFontTable(PDDoc doc) {
    caught([&] { PDDocEnumLoadedFonts(doc, unbind, nullptr); });
}

void WFTossEmbeddedFonts() {}

KSBool WFUsingLoadableRFX() { return false; }
KSBool WFUsingSystemRFX() { return false; }
void WFGetRFXVersion(char* buffer) {
    // The buffer needs at least 7 bytes: six characters and the closing zero.
    if (buffer) std::strcpy(buffer, "02.001");
}
KSBool WFMarkPrintJob() { return true; }

int32_t WFSetDriverInfo(const char* name, uint16_t value) {
    // Cleared before the name is looked at, so a null name removes the driver and returns 0.
    // Otherwise the result counts the closing zero: a stored name of 7 characters gives 8.
    gHost.driver.reset();
    if (!name) return 0;
    gHost.driver = Driver{.value = value};
    return copyToBuffer(name, gHost.driver->name, kWFDriverNameSize) + 1;
}

char* WFGetDriverInfo(char* buffer, uint16_t* value) {
    // The value is delivered even when `buffer` is null, though the result is null then too. A
    // buffer must have room for kWFDriverNameSize bytes, since the copy takes no size.
    if (value) *value = gHost.driver ? gHost.driver->value : 0;
    return gHost.driver && buffer ? std::strcpy(buffer, gHost.driver->name) : nullptr;
}

void WFAppIsInitialized(uint32_t value) { gHost.appInitialized = value; }
uint32_t WFIsAppInitialized() { return gHost.appInitialized; }
void WFIsFirstLaunch() {}

void WFFontTableRebuilt() { gHost.fontTableRebuilt = true; }
void WFDoneWithFontRebuild() { gHost.fontTableRebuilt = false; }
KSBool WFHasFontTableBeenRebuilt() { return gHost.fontTableRebuilt; }

void WFSetBackdoorScaling(uint32_t value) { gHost.scaling = value; }
uint32_t WFGetBackdoorScaling() { return gHost.scaling; }
