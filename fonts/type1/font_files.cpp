/*
 * Finds the file behind a font name for the Type 1 engine: first in the table of built-in fonts,
 * then in two sections of the profile. The engine reaches this lookup through the path procedures
 * of T1GetDefaultFileSys. The profile's lists are shared state, made at the first miss and kept
 * until T1FSForgetProfile.
 */
#include "fonts/type1/font_files.h"

#include <optional>

#include "fonts/type1/font_list.h"
#include "platform/system/directories.h"
#include "platform/system/file.h"
#include "platform/system/paths.h"
#include "platform/system/temp_files.h"
#include "support/files/files.h"

namespace vern::fonts {
namespace {

constexpr std::string_view kProfile = "rfx.ini";
constexpr std::string_view kMetricsSuffix = ".MMM";
constexpr size_t kMaxNameLength = 68;

struct ProfileFonts {
    FontList fonts{kProfile, "Fonts", FontList::Keys::AsWritten};
    FontList multipleMasters{kProfile, "MMFonts", FontList::Keys::FromMetrics};
};

std::optional<ProfileFonts> gProfileFonts;

// Both sections are read together. If reading raises, the optional stays empty and the next call
// tries again.
const ProfileFonts& profileFonts() { return gProfileFonts ? *gProfileFonts : gProfileFonts.emplace(); }

// Empty unless the file is there.
String builtInPath(std::string_view fontName, FontFileKind kind) {
    for (const BuiltInFont& font : kBuiltInFonts) {
        if (font.name != fontName) continue;
        String file(kind == FontFileKind::Metrics ? "PFM\\" : "");
        file.append(font.baseName).append(kind == FontFileKind::Metrics ? font.metricsExtension : ".pfb");
        String path(platform::joinPath(platform::fontDirectory(), file));
        if (platform::fileExists(path)) return path;
    }
    return {};
}

// The name comes from a document. It is only ever a key, and no part of it reaches the path.
String T1FSPathForFontName(std::string_view name) {
    name = name.substr(0, kMaxNameLength);
    const size_t suffix = name.find(kMetricsSuffix);
    // "ZarvoSansMM.MMM" asks for metrics and becomes "ZarvoSansMM", which leads to
    // PFM\zx______.mmm. Without the suffix, npos leaves the name whole.
    const FontFileKind kind = suffix == name.npos ? FontFileKind::Program : FontFileKind::Metrics;
    name = name.substr(0, suffix);

    String path = builtInPath(name, kind);
    // The suffix asks for multiple-master metrics, so a metrics request passes over the ordinary
    // fonts.
    if (path.empty() && kind == FontFileKind::Program) path = profileFonts().fonts.pathOf(name, kind);
    if (path.empty()) path = profileFonts().multipleMasters.pathOf(name, kind);
    return path;
}

// Empty for a name that would lead out of the directory.
String pathWithin(const char* directory, std::string_view name) {
    return name.find_first_of("/\\:") == name.npos ? String(platform::joinPath(directory, name)) : String();
}

KSPathName T1FSPathInDirectory(KSPathName directory, const char* fileName) {
    const String path = directory ? pathWithin(pathText(directory), fileName) : T1FSPathForFontName(fileName);
    // The engine gets a copy of its own, since the local string ends with this call.
    return path.empty() ? nullptr : asPathName(KSallocstrcpy(path.c_str()));
}

bool T1FSPathExists(KSPathName path) { return path && platform::fileExists(pathText(path)); }

KSPathName T1FSGetTempPath(KSPathName) {
    const auto path = platform::createTempFile("PFB");
    if (path.empty()) return nullptr;
    char* copy = KSallocstrcpy(path.c_str());
    // Without the copy nobody would learn the file's name, so it is removed here.
    if (!copy) platform::removeFile(path);
    return asPathName(copy);
}

KSFileSysRec withOwnTempNames(KSFileSysRec files) {
    files.getTempPathName = T1FSGetTempPath;
    return files;
}

}  // namespace

const fontengine::T1FileSys& T1GetDefaultFileSys() {
    static constexpr fontengine::T1PathProcs kPaths{T1FSPathInDirectory, T1FSPathExists};
    // A copy, so that the library's default record keeps its own way of naming temporary files. It
    // is static because fileSys points to it.
    static KSFileSysRec files = withOwnTempNames(*KSGetDefaultFileSys());
    static const fontengine::T1FileSys fileSys{&files, &kPaths};
    return fileSys;
}

void T1FSForgetProfile() { gProfileFonts.reset(); }

}  // namespace vern::fonts
