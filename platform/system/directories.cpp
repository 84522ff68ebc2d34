/*
 * Works out where the engine finds its files. A directory set by the host wins; otherwise the
 * answer comes from the environment or from where the library was loaded. The setters and getters
 * share one Directories object, so a change shows at the next call.
 */
#include "platform/system/directories.h"

#include <dlfcn.h>
#include <link.h>

#include <climits>
#include <cstdlib>

#include <vern/platform.h>

#include "platform/system/paths.h"
#include "platform/system/temp_files.h"

namespace vern::platform {
namespace {

// The host's choices; empty for the default.
struct Directories {
    std::string fonts;
    std::string profiles;
    std::string temp;
    std::vector<std::string> trueType;
};

Directories& chosen() {
    static Directories directories;
    return directories;
}

// Resolved here, so a relative path keeps the current directory of this moment. Null restores the
// default.
void choose(std::string& setting, const char* directory) { setting = directory ? fullPath(directory) : std::string(); }

std::string environment(const char* name, std::string fallback) {
    // secure_getenv answers null in a set-user-ID program, which then gets the fallback, as does a
    // variable set to nothing.
    const char* value = secure_getenv(name);
    return value && *value ? value : std::move(fallback);
}

std::string findLibraryDirectory() {
    Dl_info symbol;
    void* module = nullptr;
    dladdr1(reinterpret_cast<void*>(&findLibraryDirectory), &symbol, &module, RTLD_DL_LINKMAP);
    // The program itself is the module without a name.
    const char* name = module ? static_cast<link_map*>(module)->l_name : "";
    const bool linkedIn = *name == '\0';

    char resolved[PATH_MAX];
    if (!realpath(linkedIn ? "/proc/self/exe" : name, resolved)) return fullPath(".");
    // The first ".." only strips the file name: /opt/app/bin/prog gives /opt/app/lib, and
    // /opt/app/lib/engine.so gives /opt/app/lib.
    return fullPath(joinPath(resolved, linkedIn ? "../../lib" : ".."));
}

}  // namespace

std::string libraryDirectory() {
    // Found once and kept, so a later change of current directory cannot move it.
    static const std::string directory = findLibraryDirectory();
    return directory;
}

std::string fontDirectory() { return chosen().fonts.empty() ? joinPath(libraryDirectory(), "FONTS") : chosen().fonts; }

std::string profileDirectory() {
    if (!chosen().profiles.empty()) return chosen().profiles;
    return fullPath(environment("XDG_CONFIG_HOME", environment("HOME", "") + "/.config") + "/vern");
}

std::string tempDirectory() { return chosen().temp.empty() ? fullPath(environment("TMPDIR", "/tmp")) : chosen().temp; }

std::vector<std::string> trueTypeDirectories() {
    if (!chosen().trueType.empty()) return chosen().trueType;
    const std::string home = environment("HOME", "");
    return {environment("XDG_DATA_HOME", home + "/.local/share") + "/fonts", home + "/.fonts", "/usr/local/share/fonts",
            "/usr/share/fonts"};
}

}  // namespace vern::platform

using namespace vern::platform;

void VernSetFontDirectory(const char* directory) { choose(chosen().fonts, directory); }

void VernSetProfileDirectory(const char* directory) { choose(chosen().profiles, directory); }

void VernSetTempDirectory(const char* directory) { choose(chosen().temp, directory); }

void VernSetTrueTypeDirectories(const char* const* directories, int32_t count) {
    // The new list replaces the old one whole; a null or empty list brings back the defaults.
    chosen().trueType.clear();
    for (int32_t i = 0; directories && i < count; ++i) chosen().trueType.push_back(nativePath(directories[i]));
}

KSBool VernMapDrive(char letter, const char* directory, const char* connection) {
    // A null directory becomes an empty one, which makes mapDrive remove the drive.
    return mapDrive(letter, directory ? nativePath(directory) : "", connection ? connection : "");
}

void VernRemoveTempFiles(void) { removeTempFiles(); }
