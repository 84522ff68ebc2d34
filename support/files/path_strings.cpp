#include "support/files/path_strings.h"

#include <algorithm>

#include <vern/support/files.h>

#include "platform/system/paths.h"

namespace vern {
namespace {

constexpr size_t kNone = std::string_view::npos;

String replaced(String text, char from, char to) {
    std::replace(text.begin(), text.end(), from, to);
    return text;
}

// The drive with its colon; empty when the path has none.
std::string_view driveOf(std::string_view path) {
    const size_t end = path.find_first_of(":\\/");
    return end != kNone && path[end] == ':' ? path.substr(0, end + 1) : std::string_view();
}

// "/server/share" for a network drive; empty for any other.
String shareOf(char letter) {
    const std::string connection = platform::driveConnection(letter);
    std::string_view name = connection;
    name.remove_prefix(std::min(name.find_first_not_of('\\'), name.size()));
    // Some networks follow the share with a current directory, or with a volume's path.
    const size_t directory = name.find("  \\");
    name = name.substr(0, directory != kNone ? directory : name.find(':'));
    return name.empty() ? String() : replaced("/" + String(name), '\\', '/');
}

String absoluteDIPath(std::string_view path) {
    const std::string_view drive = driveOf(path);
    const String rest = replaced(String(path.substr(drive.size())), '\\', '/');
    if (drive.empty()) return rest.starts_with('/') ? "/" + rest : rest;

    const String share = drive.size() == 2 ? shareOf(drive[0]) : String();
    return (share.empty() ? "/" + String(drive.substr(0, drive.size() - 1)) : share) + rest;
}

// Turns the share, or else the first component, of a path with one leading slash into a drive.
String withDrive(std::string_view diPath) {
    for (char letter = 'C'; letter <= 'Z'; ++letter) {
        const String share = shareOf(letter);
        if (share.empty() || !diPath.starts_with(share)) continue;
        const std::string_view rest = diPath.substr(share.size());
        if (rest.empty() || rest[0] == '/') return String{letter, ':'}.append(rest);
    }
    String path(diPath.substr(1));
    return path.insert(std::min(path.find('/'), path.size()), ":");
}

// The length of what ".." cannot leave: "D:\", "\\server\share\" or "\".
size_t rootLength(std::string_view folder) {
    if (!folder.starts_with("\\\\")) {
        const size_t drive = driveOf(folder).size();
        return drive + (folder.substr(drive).starts_with('\\') ? 1 : 0);
    }
    const size_t share = folder.find('\\', folder.find('\\', 2) + 1);
    return share == kNone ? folder.size() : share + 1;
}

String resolve(std::string_view relative, std::string_view base) {
    String folder = replaced(String(folderOf(base)), '/', '\\');
    const size_t root = rootLength(folder);
    while (relative == ".." || relative.starts_with("..\\")) {
        relative.remove_prefix(std::min(relative.size(), sizeof "..\\" - 1));
        if (folder.size() > root) {
            folder.pop_back();
            folder.resize(std::max(root, folderOf(folder).size()));
        }
    }
    return folder.append(relative);
}

// Where the first component of a device-independent path ends. A backslash protects the character after it.
size_t componentLength(std::string_view path) {
    size_t length = 0;
    while (length < path.size() && path[length] != '/') length += path[length] == '\\' ? 2 : 1;
    return std::min(length, path.size());
}

// Drops the first component and its slash, unless that is the last one.
bool dropFolder(std::string_view& path) {
    const size_t length = componentLength(path);
    if (length == path.size()) return false;
    path.remove_prefix(length + 1);
    return true;
}

String relativePath(std::string_view path, std::string_view base) {
    if (path == base) return String(path);
    path.remove_prefix(path.empty() ? 0 : 1);
    base.remove_prefix(base.empty() ? 0 : 1);

    // Skip the folders that both have.
    for (std::string_view rest = path;
         dropFolder(rest) && base.starts_with(path.substr(0, path.size() - rest.size()));) {
        base.remove_prefix(path.size() - rest.size());
        path = rest;
    }
    String relative;
    while (dropFolder(base)) relative += "../";
    return relative.append(path);
}

}  // namespace

String diPathFromPath(std::string_view path, const char* relativeTo) {
    const bool sameDrive = relativeTo && !driveOf(path).empty() && driveOf(path) == driveOf(relativeTo);
    return sameDrive ? relativePath(absoluteDIPath(path), absoluteDIPath(relativeTo)) : absoluteDIPath(path);
}

String pathFromDIPath(std::string_view diPath, const char* relativeTo) {
    const bool hasDrive = diPath.starts_with('/') && !diPath.starts_with("//");
    if (diPath.starts_with("//")) diPath.remove_prefix(1);
    String path = replaced(hasDrive ? withDrive(diPath) : String(diPath), '/', '\\');

    // A network path needs no base, any more than one with a drive does.
    if (!relativeTo || !driveOf(path).empty() || path.starts_with("\\\\")) return path;
    return path.starts_with('\\') ? String(driveOf(relativeTo)) + path : resolve(path, relativeTo);
}

}  // namespace vern

const char* ExtractPathStringComponent(const char* path, char* component) {
    if (!component) return nullptr;
    if (!path) path = "";
    for (; *path != '\0' && *path != '/'; ++path) {
        if (*path == '\\' && *++path == '\0') break;
        *component++ = *path;
    }
    *component = '\0';
    return *path == '/' ? path : nullptr;
}

char* MakeRelativePathString(const char* path, const char* base) {
    if (!path || !base) return nullptr;
    return vern::newText([&] { return vern::relativePath(path, base); });
}
