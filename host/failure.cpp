#include "host/failure.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <fstream>

#include <vern/errors.h>
#include <vern/fonts/platform.h>
#include <vern/support/exceptions.h>

namespace vern::host {
namespace {

constexpr KSErrorCode kRegisteredSystem = 12;
constexpr KSErrorCode kOperatingSystem = 13;

constexpr std::string_view kCure =
    "; convert it with: qpdf --stream-data=uncompress --object-streams=disable in.pdf out.pdf";

bool fileHolds(const std::string& path, std::string_view word) {
    constexpr size_t kBlockSize = 1 << 16;
    std::ifstream file(path, std::ios::binary);
    std::string window(word.size() + kBlockSize, '\0');
    while (file.read(window.data() + word.size(), kBlockSize).gcount() > 0) {
        if (std::string_view(window).substr(0, word.size() + file.gcount()).find(word) != window.npos) return true;
        std::memcpy(window.data(), window.data() + kBlockSize, word.size());
    }
    return false;
}

bool mayMeanFlate(KSErrorCode code) {
    return code == kObjectErrorUnknownFilter || code == kContentErrorUnknownImageFilter ||
           code == kDocErrorFontNotExtracted;
}

// How a file fails whose objects are listed only in a cross-reference stream.
bool meansNoObjects(KSErrorCode code) {
    return code == kObjectErrorRebuildFailed || code == kDocErrorBadCatalog || code == kSyntaxErrorNoXRefSection;
}

}  // namespace

std::string sentenceFor(KSErrorCode code) {
    if (code == kFontServerErrorFontsMissing && VernGetMissingFont()) {
        return "the file of the font " + std::string(VernGetMissingFont()) +
               " is missing from the FONTS directory beside the library";
    }
    switch (code) {
#define VERN_ERROR(name, number, sentence) \
    case number:                           \
        return sentence;
#include <vern/errors/all.def>
#undef VERN_ERROR
    }
    if (KSErrorSystem(code) == kOperatingSystem) {
        std::string reason = std::strerror(int(KSErrorNumber(code)));
        reason[0] = char(std::tolower(reason[0]));
        return reason;
    }
    const char* registered = KSErrorSystem(code) == kRegisteredSystem ? KSGetRegisteredErrorString(code) : nullptr;
    if (registered) return registered;

    char unknown[32];
    std::snprintf(unknown, sizeof unknown, "error 0x%08X", code);
    return unknown;
}

std::string flateIsUnsupported() {
    return "the document uses Flate compression, which is not supported" + std::string(kCure);
}

std::string explain(KSErrorCode code, const std::string& path, const std::string& detail) {
    std::string sentence = sentenceFor(code) + (detail.empty() ? "" : " (" + detail + ")");
    // The library does not say which filter or structure it stopped at, so the file's own words must.
    if (mayMeanFlate(code) && fileHolds(path, "/FlateDecode")) {
        const std::string effect = code == kObjectErrorUnknownFilter ? "" : sentence + ": ";
        return effect + flateIsUnsupported();
    }
    if (meansNoObjects(code) && fileHolds(path, "/XRef")) {
        return "the document uses a cross-reference stream, which is not supported" + std::string(kCure);
    }
    return sentence;
}

}  // namespace vern::host
