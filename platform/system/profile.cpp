#include "platform/system/profile.h"

#include <algorithm>
#include <charconv>

#include "platform/system/directories.h"
#include "platform/system/file.h"
#include "platform/system/paths.h"

namespace vern::platform {
namespace {

constexpr int64_t kMaxProfileBytes = 1 << 20;

std::string contentsOf(std::string_view name) {
    const bool hasFolder = name.find_first_of("\\/") != std::string_view::npos;
    const File file(hasFolder ? std::string(name) : joinPath(profileDirectory(), name), File::Access::Read);
    if (!file) return {};
    std::string text(static_cast<size_t>(std::min(file.length().value_or(0), kMaxProfileBytes)), '\0');
    text.resize(file.read(0, text.data(), text.size()).value_or(0));
    return text;
}

std::string_view trimmed(std::string_view text) {
    constexpr std::string_view kBlanks = " \t";
    text.remove_prefix(std::min(text.find_first_not_of(kBlanks), text.size()));
    return text.substr(0, text.find_last_not_of(kBlanks) + 1);
}

std::string_view unquoted(std::string_view text) {
    const bool quoted = text.size() >= 2 && text.front() == text.back() && (text[0] == '"' || text[0] == '\'');
    return quoted ? text.substr(1, text.size() - 2) : text;
}

std::string_view takeLine(std::string_view& text) {
    const std::string_view line = text.substr(0, text.find_first_of("\r\n"));
    text.remove_prefix(std::min(line.size() + 1, text.size()));
    return trimmed(line);
}

}  // namespace

std::vector<ProfileEntry> profileSection(std::string_view file, std::string_view section) {
    const std::string contents = contentsOf(file);
    std::vector<ProfileEntry> entries;
    bool inSection = false;
    for (std::string_view rest = contents; !rest.empty();) {
        const std::string_view line = takeLine(rest);
        const size_t equals = line.find('=');
        if (line.starts_with('[')) {
            if (inSection) break;
            inSection = equalIgnoringCase(trimmed(line.substr(1, line.find(']') - 1)), section);
        } else if (inSection && equals != std::string_view::npos && !line.starts_with(';')) {
            entries.push_back({std::string(trimmed(line.substr(0, equals))),
                               std::string(unquoted(trimmed(line.substr(equals + 1))))});
        }
    }
    return entries;
}

std::optional<std::string> profileString(std::string_view file, std::string_view section, std::string_view key) {
    for (const ProfileEntry& entry : profileSection(file, section)) {
        if (equalIgnoringCase(entry.key, key)) return entry.value;
    }
    return std::nullopt;
}

int32_t profileInt(std::string_view file, std::string_view section, std::string_view key, int32_t fallback) {
    const std::string value = profileString(file, section, key).value_or("");
    if (value.empty()) return fallback;
    int32_t number = 0;
    std::from_chars(value.data() + (value[0] == '+'), value.data() + value.size(), number);
    return number;
}

}  // namespace vern::platform
