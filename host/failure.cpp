#include "host/failure.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <map>
#include <string_view>

#include <vern/errors.h>
#include <vern/fonts/platform.h>
#include <vern/support/exceptions.h>

#include "host/password.h"

namespace vern::host {
namespace {

constexpr KSErrorCode kRegisteredSystem = 12;
constexpr KSErrorCode kOperatingSystem = 13;

// The options of qpdf that write a file that the library reads. Without the last two qpdf leaves the samples of an
// inline image as they were, which matters only where the document uses Flate.
constexpr std::string_view kUncompressed = "--stream-data=uncompress --object-streams=disable";
constexpr std::string_view kInlineImagesToo = " --externalize-inline-images --ii-min-bytes=0";
constexpr std::string_view kOutputSuffix = "-uncompressed.pdf";

// The path as a shell reads it back: quoted where it holds anything but the plainest characters, and kept from
// being read as an option.
std::string forShell(const std::string& path) {
    const auto isPlain = [](char c) { return std::isalnum(uint8_t(c)) || (c != 0 && std::strchr("_-+.,/:=@%", c)); };
    std::string safe = path.starts_with('-') ? "./" + path : path;
    if (!safe.empty() && std::ranges::all_of(safe, isPlain)) return safe;
    std::string quoted = "'";
    for (const char c : safe) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// "report.pdf" becomes "report-uncompressed.pdf", beside it.
std::string outputBeside(const std::string& path) {
    constexpr std::string_view kExtension = ".pdf";
    const size_t folderEnd = path.rfind('/') + 1;  // 0 when there is no folder
    std::string stem = path;
    if (stem.size() >= folderEnd + kExtension.size() + 1) {
        std::string extension = stem.substr(stem.size() - kExtension.size());
        std::ranges::transform(extension, extension.begin(), [](char c) { return char(std::tolower(uint8_t(c))); });
        if (extension == kExtension) stem.resize(stem.size() - kExtension.size());
    }
    return stem + std::string(kOutputSuffix);
}

// "; convert it with: qpdf ...", to be pasted as it stands. A document that needed a password needs it in qpdf too.
std::string cure(const std::string& path, bool needsInlineImages) {
    return "; convert it with: qpdf " + std::string(passwordWasNeeded() ? "--password=PASSWORD " : "") +
           std::string(kUncompressed) + std::string(needsInlineImages ? kInlineImagesToo : "") + ' ' + forShell(path) +
           ' ' + forShell(outputBeside(path));
}

bool isDelimiter(char byte) {
    return std::string_view(" \t\r\n\f\0()<>[]{}/%", 16).find(byte) != std::string_view::npos;
}

// "/Fl" as a whole name, not as the start of "/Flags".
bool holdsName(std::string_view text, std::string_view name) {
    for (size_t at = text.find(name); at != text.npos; at = text.find(name, at + 1)) {
        const size_t end = at + name.size();
        if (end < text.size() && isDelimiter(text[end])) return true;
    }
    return false;
}

// The names that the cures depend on, each with its slash.
constexpr std::string_view kNamesLookedFor[] = {"/FlateDecode", "/Fl", "/XRef"};

// Which of those names the file uses, by their places in that list.
uint32_t namesIn(const std::string& path) {
    constexpr size_t kBlockSize = 1 << 16;
    // Enough of each block is kept for the next to see a name, and the byte after it, that straddles the two.
    size_t overlap = 0;
    for (const std::string_view name : kNamesLookedFor) overlap = std::max(overlap, name.size() + 1);
    std::ifstream file(path, std::ios::binary);
    std::string window(overlap + kBlockSize, '\0');
    size_t kept = 0;
    uint32_t found = 0;
    constexpr uint32_t kAll = (1u << std::size(kNamesLookedFor)) - 1;
    while (found != kAll && file.read(window.data() + kept, kBlockSize).gcount() > 0) {
        const std::string_view text(window.data(), kept + size_t(file.gcount()));
        for (size_t index = 0; index < std::size(kNamesLookedFor); ++index) {
            if (holdsName(text, kNamesLookedFor[index])) found |= 1u << index;
        }
        kept = std::min(overlap, text.size());
        std::memmove(window.data(), text.data() + text.size() - kept, kept);
    }
    return found;
}

// Whether the file uses any of these names, which must be among those looked for. The file is read once, however
// many pages fail.
bool fileHolds(const std::string& path, std::initializer_list<std::string_view> names) {
    static std::map<std::string, uint32_t> known;
    auto file = known.find(path);
    if (file == known.end()) file = known.emplace(path, namesIn(path)).first;
    return std::ranges::any_of(names, [&](std::string_view name) {
        const auto* place = std::ranges::find(kNamesLookedFor, name);
        return place != std::end(kNamesLookedFor) && (file->second & 1u << (place - std::begin(kNamesLookedFor)));
    });
}

// Whether what the library says it lacks is Flate: where it names the filter, that says; else the file's own words.
bool lacksFlate(const std::string& path, KSErrorCode code, const std::string& detail) {
    const bool namesFilter = code == kObjectErrorUnknownFilter || code == kContentErrorUnknownImageFilter;
    if (namesFilter && !detail.empty()) return detail == "FlateDecode" || detail == "Fl";
    return fileHolds(path, {"/FlateDecode", "/Fl"});
}

// What the library says of a JPEG image that it cannot decode: damaged, or of the kind that it names.
std::string jpegSentence(const std::string& kind) {
    if (kind.empty()) return sentenceFor(kObjectErrorBadJpeg);
    return "a JPEG image is " + kind + (kind == "damaged" ? "" : ", which the library does not decode");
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

Failure outputNotWritten(const std::string& name, int error) {
    return {name + " could not be written" + (error != 0 ? ": " + std::string(std::strerror(error)) : "")};
}

std::string flateIsUnsupported(const std::string& path) {
    return "the document uses Flate compression, which is not supported" + cure(path, true);
}

std::string explain(KSErrorCode code, const std::string& path, const std::string& detail) {
    std::string sentence = code == kObjectErrorBadJpeg
                               ? jpegSentence(detail)
                               : sentenceFor(code) + (detail.empty() ? "" : " (" + detail + ")");
    // Where the library does not say which filter or structure it stopped at, the file's own words must.
    if (mayMeanFlate(code) && lacksFlate(path, code, detail)) {
        // The cure names Flate, which the library may have named too.
        const std::string effect = code == kObjectErrorUnknownFilter         ? ""
                                   : code == kContentErrorUnknownImageFilter ? sentenceFor(code) + ": "
                                                                             : sentence + ": ";
        return effect + flateIsUnsupported(path);
    }
    if (meansNoObjects(code) && fileHolds(path, {"/XRef"})) {
        return "the document uses a cross-reference stream, which is not supported" + cure(path, false);
    }
    return sentence;
}

}  // namespace vern::host
