// Profile files: "[section]" lines, each followed by "key=value" lines. Names are compared without regard to case.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vern::platform {

struct ProfileEntry {
    std::string key;
    std::string value;  // without the blanks and the quotes around it
};

// The entries of a section in the order of the file; none when either is missing.
// A `file` without a folder is looked for in the profile directory.
std::vector<ProfileEntry> profileSection(std::string_view file, std::string_view section);

std::optional<std::string> profileString(std::string_view file, std::string_view section, std::string_view key);

// The number that the value begins with, 0 if it begins with none; `fallback` when there is no value.
int32_t profileInt(std::string_view file, std::string_view section, std::string_view key, int32_t fallback);

}  // namespace vern::platform
