#include "platform/system/paths.h"

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <map>
#include <memory>
#include <span>
#include <vector>

namespace vern::platform {
namespace {

constexpr char kRootDrive = 'C';
constexpr std::string_view kSeparators = "\\/";

struct Drive {
    std::string directory;
    std::string connection;
};

std::map<char, Drive>& drives() {
    static std::map<char, Drive> mapped;
    return mapped;
}

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
bool isLetter(char c) { return upper(c) >= 'A' && upper(c) <= 'Z'; }
bool isSeparator(char c) { return kSeparators.find(c) != std::string_view::npos; }
bool isNetworkPath(std::string_view path) { return path.starts_with("\\\\"); }
bool exists(const std::string& native) { return access(native.c_str(), F_OK) == 0; }

template <class Visit>
void forEachComponent(std::string_view path, Visit visit) {
    while (!path.empty()) {
        const size_t length = std::min(path.find_first_of(kSeparators), path.size());
        if (length != 0) visit(path.substr(0, length));
        path.remove_prefix(std::min(length + 1, path.size()));
    }
}

// Walks `path` from `from`, which is empty for the root and else has a backslash before each component.
std::string walk(std::string from, std::string_view path) {
    forEachComponent(path, [&](std::string_view name) {
        if (name == "..") {
            from.resize(from.empty() ? 0 : from.rfind('\\'));
        } else if (name != ".") {
            from.append("\\").append(name);
        }
    });
    return from;
}

std::string currentDirectory() {
    char buffer[PATH_MAX];
    return getcwd(buffer, sizeof buffer) ? walk({}, buffer) : std::string();
}

// How `directory` spells `name`: as given, else the first in sorting order of those that differ from it only in case,
// for a steady result. Empty when none does.
std::string spellingIn(const std::string& directory, std::string_view name) {
    if (exists(directory + std::string(name))) return std::string(name);
    const std::unique_ptr<DIR, int (*)(DIR*)> listing(opendir(directory.c_str()), closedir);
    std::string best;
    while (const dirent* item = listing ? readdir(listing.get()) : nullptr) {
        if (equalIgnoringCase(item->d_name, name) && (best.empty() || item->d_name < best)) best = item->d_name;
    }
    return best;
}

std::vector<std::string_view> componentsOf(std::string_view path) {
    std::vector<std::string_view> names;
    forEachComponent(path, [&](std::string_view name) { names.push_back(name); });
    return names;
}

// A POSIX name may hold a backslash, which a path of ours takes for a separator. Where a component names nothing, it
// is tried with those after it joined by backslashes, as far as one of them names something. Answers the spelling
// found, or empty, and moves `next` past the components that it took in.
std::string spellingFrom(const std::string& directory, std::span<const std::string_view> names, size_t& next) {
    std::string name(names[next]);
    for (size_t last = next;; name.append("\\").append(names[++last])) {
        if (std::string found = spellingIn(directory, name); !found.empty()) {
            next = last;
            return found;
        }
        if (last + 1 == names.size()) return {};
    }
}

std::string locate(std::string root, std::string_view path) {
    std::string exact = root + (path.empty() ? "/" : std::string(path));
    std::replace(exact.begin() + static_cast<ptrdiff_t>(root.size()), exact.end(), '\\', '/');
    if (exists(exact)) return exact;

    const std::vector<std::string_view> names = componentsOf(path);
    for (size_t next = 0; next < names.size(); ++next) {
        root += '/';
        const std::string found = spellingFrom(root, names, next);
        root += found.empty() ? std::string(names[next]) : found;
    }
    return root;
}

std::string locateOnShare(std::string_view path) {
    for (const auto& [letter, drive] : drives()) {
        const size_t length = drive.connection.size();
        if (length == 0 || !equalIgnoringCase(path.substr(0, length), drive.connection)) continue;
        if (path.size() == length || isSeparator(path[length]))
            return locate(drive.directory, walk({}, path.substr(length)));
    }
    return {};
}

}  // namespace

bool hasDriveLetter(std::string_view path) { return path.size() >= 2 && isLetter(path[0]) && path[1] == ':'; }

std::string fullPath(std::string_view path) {
    if (isNetworkPath(path)) return std::string(path);

    char drive = kRootDrive;
    if (hasDriveLetter(path)) {
        drive = path[0];
        path.remove_prefix(2);
    }
    // Only the root drive has a current directory.
    const bool fromRoot = upper(drive) != kRootDrive || (!path.empty() && isSeparator(path[0]));
    const std::string rest = walk(fromRoot ? std::string() : currentDirectory(), path);
    return std::string{drive, ':'} + (rest.empty() ? "\\" : rest);
}

std::string nativePath(std::string_view path) {
    if (path.empty()) return {};
    if (isNetworkPath(path)) return locateOnShare(path);

    const std::string full = fullPath(path);
    const std::string_view rest = std::string_view(full).substr(2);
    if (upper(full[0]) == kRootDrive) return locate({}, rest);
    const auto drive = drives().find(upper(full[0]));
    return drive == drives().end() ? std::string() : locate(drive->second.directory, rest);
}

std::string joinPath(std::string_view directory, std::string_view name) {
    std::string path(directory);
    if (!path.empty() && !isSeparator(path.back())) path += '\\';
    return path.append(name);
}

bool mapDrive(char letter, std::string_view directory, std::string_view connection) {
    if (!isLetter(letter) || upper(letter) == kRootDrive) return false;
    if (directory.empty()) {
        drives().erase(upper(letter));
    } else {
        drives()[upper(letter)] = {std::string(directory), std::string(connection)};
    }
    return true;
}

std::string driveConnection(char letter) {
    const auto drive = drives().find(upper(letter));
    return drive == drives().end() ? std::string() : drive->second.connection;
}

bool equalIgnoringCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) { return upper(x) == upper(y); });
}

}  // namespace vern::platform
