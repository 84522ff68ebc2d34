#include "document/model.h"
#include "document/upcalls.h"

using namespace vern;
using namespace vern::document;

namespace {

constexpr uint16_t kHostEncodingBeforeStart = 4;

template <class T>
T get(T Preferences::*setting) {
    return isRunning() ? globals().preferences.*setting : Preferences().*setting;
}

template <class T>
void set(T Preferences::*setting, std::type_identity_t<T> value) {
    if (isRunning()) globals().preferences.*setting = value;
}

}  // namespace

void PDPrefSetGreekLevel(uint16_t pixels) { set(&Preferences::greekLevel, pixels); }
uint16_t PDPrefGetGreekLevel() { return get(&Preferences::greekLevel); }

void PDPrefSetAntialiasLevel(uint16_t pixels) { set(&Preferences::antialiasLevel, pixels); }
uint16_t PDPrefGetAntialiasLevel() { return get(&Preferences::antialiasLevel); }

void PDPrefSetLargeImages(KSBool draw) { set(&Preferences::largeImages, draw); }
KSBool PDPrefGetLargeImages() { return get(&Preferences::largeImages); }

void PDPrefSetSubstFonts(uint32_t kind) { set(&Preferences::substituteFonts, kind); }
uint32_t PDPrefGetSubstFonts() { return get(&Preferences::substituteFonts); }

void PDSetHostEncoding(uint16_t encoding) { set(&Preferences::hostEncoding, encoding); }
uint16_t PDGetHostEncoding() { return isRunning() ? get(&Preferences::hostEncoding) : kHostEncodingBeforeStart; }

void PDPrefSetCalColor(KSBool on) {
    entry([&] {
        set(&Preferences::calibratedColor, on);
        if (PDPrefGetCalColor() && !content::PDApplyColorCal()) set(&Preferences::calibratedColor, false);
    });
}

KSBool PDPrefGetCalColor() { return get(&Preferences::calibratedColor); }

KSBool PDPrefSetColorCal(const PDColorCal* calibration) {
    return entry([&] {
        return isRunning() && calibration && content::PDPrefComputeColorCal(*calibration) && content::PDApplyColorCal();
    });
}

KSBool PDPrefGetColorCal(PDColorCal* calibration) {
    return entry([&]() -> KSBool {
        required(calibration) = isRunning() ? content::PDPrefGetColorCalValues() : PDColorCal{};
        return true;
    });
}
