#include "platform/gdi/fonts/installed_faces.h"

#include <dirent.h>
#include <fcntl.h>

#include <algorithm>
#include <optional>
#include <tuple>
#include <vector>

#include "platform/gdi/fonts/face_info.h"
#include "platform/gdi/log_font.h"
#include "platform/system/directories.h"
#include "platform/system/paths.h"

namespace vern::gdi {
namespace {

using Faces = std::vector<InstalledFace>;

// Also what ends a ring of symbolic links.
constexpr int kMaxDepth = 5;

// Free families that have the metrics of those that documents expect to find installed.
struct StandIn {
    std::string_view wanted, offered;
};
constexpr StandIn kStandIns[] = {
    {"Arial", "Liberation Sans"},
    {"Times New Roman", "Liberation Serif"},
    {"Courier New", "Liberation Mono"},
};

bool isTrueTypeName(std::string_view name) {
    constexpr std::string_view kExtension = ".ttf";
    return name.size() > kExtension.size() &&
           platform::equalIgnoringCase(name.substr(name.size() - kExtension.size()), kExtension);
}

// The starting directories have depth 0. Those at depth 5 are still read, but not what lies in
// directories below them. A name that cannot be opened as a directory adds nothing.
void addDirectory(const std::string& directory, int depth, Faces& faces) {
    const auto close = [](DIR* listing) { closedir(listing); };
    const std::unique_ptr<DIR, decltype(close)> listing(opendir(directory.c_str()));
    if (!listing) return;

    while (const dirent* entry = readdir(listing.get())) {
        const char* name = entry->d_name;
        if (name[0] == '.') continue;
        // The type may be unknown or a link, so each test rules out only what is certain: a link
        // called a.ttf is tried as a file, and one called fonts as a directory.
        if (entry->d_type != DT_DIR && isTrueTypeName(name)) {
            // Without O_NONBLOCK, a named pipe with this extension would hold up the open until
            // something wrote to it.
            const platform::File file(openat(dirfd(listing.get()), name, O_RDONLY | O_CLOEXEC | O_NONBLOCK));
            if (const auto font = readFaceInfo(file)) faces.push_back({*font, directory + '/' + name});
        } else if (entry->d_type != DT_REG && depth < kMaxDepth) {
            addDirectory(directory + '/' + name, depth + 1, faces);
        }
    }
}

void addStandIn(const StandIn& standIn, Faces& faces) {
    const auto isWanted = [&](const InstalledFace& face) { return familyOf(face.font) == standIn.wanted; };
    if (std::any_of(faces.begin(), faces.end(), isWanted)) return;
    // The count is taken before the loop adds to the list, so the new entries are not visited.
    for (size_t i = 0, count = faces.size(); i < count; ++i) {
        // A copy, because push_back may move the elements.
        const VernLogFont font = faces[i].font;
        if (familyOf(font) == standIn.offered)
            faces.push_back({makeLogFont(standIn.wanted, font.weight, font.italic), faces[i].path});
    }
}

Faces listFaces() {
    Faces faces;
    for (const std::string& directory : platform::trueTypeDirectories()) addDirectory(directory, 0, faces);
    for (const StandIn& standIn : kStandIns) addStandIn(standIn, faces);

    // The path settles ties, so that the order of a directory's entries decides nothing.
    const auto key = [](const InstalledFace& face) {
        return std::tuple(familyOf(face.font), face.font.italic, face.font.weight, std::string_view(face.path));
    };
    std::sort(faces.begin(), faces.end(), [&](const auto& a, const auto& b) { return key(a) < key(b); });
    return faces;
}

std::optional<Faces> gFaces;

}  // namespace

std::span<const InstalledFace> installedFaces() {
    if (!gFaces) gFaces = listFaces();
    return *gFaces;
}

std::span<const InstalledFace> installedFaces(std::string_view family) {
    const auto all = installedFaces();
    const auto isBefore = [&](const InstalledFace& face) { return familyOf(face.font) < family; };
    const auto isMember = [&](const InstalledFace& face) { return familyOf(face.font) == family; };
    // With the families A, B, B, C, asking for B gives first = 1 and an end of 3. A family that is
    // not there gives an empty span.
    const auto first = std::partition_point(all.begin(), all.end(), isBefore);
    return {first, std::partition_point(first, all.end(), isMember)};
}

void forgetInstalledFaces() { gFaces.reset(); }

}  // namespace vern::gdi
