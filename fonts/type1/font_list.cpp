/*
 * Turns a profile section into a map from font name to the line's file list, and cuts the wanted
 * path out of that list at each lookup. Names pass through upperCase both when stored and when
 * sought, which is what makes case irrelevant.
 */
#include "fonts/type1/font_list.h"

#include "fontengine/mmm_format.h"
#include "platform/system/file.h"
#include "platform/system/profile.h"
#include "support/bytes.h"

namespace vern::fonts {
namespace {

constexpr bool isBlank(char c) { return c == ' ' || c == '\t'; }

String T1FSStripBlanks(std::string_view text) {
    String stripped(text);
    std::erase_if(stripped, isBlank);
    return stripped;
}

// Leaves one blank between words, and none around them.
String T1FSTrimKey(std::string_view key) {
    String trimmed;
    for (size_t i = 0; i < key.size(); ++i) {
        if (isBlank(key[i])) continue;
        // Text in `trimmed` means that i is at least 1, so key[i - 1] exists. "  Foo \t Bar "
        // becomes "Foo Bar".
        if (!trimmed.empty() && isBlank(key[i - 1])) trimmed += ' ';
        trimmed += key[i];
    }
    return trimmed;
}

String upperCase(std::string_view text) {
    String upper(text);
    for (char& c : upper) c = toUpperAscii(c);
    return upper;
}

// "a.mmm,b.pfb" gives "a.mmm" as metrics and "b.pfb" as program. Without a comma there is no
// program, and text after a second comma is dropped.
std::string_view fieldOf(std::string_view files, FontFileKind kind) {
    if (kind == FontFileKind::Program) {
        const size_t comma = files.find(',');
        files = comma == files.npos ? "" : files.substr(comma + 1);
    }
    return files.substr(0, files.find(','));
}

// Empty when the file is not one of multiple-master metrics.
String T1FSMetricsFaceName(std::string_view path) {
    constexpr std::string_view kVersion = "\x07\x01";
    constexpr size_t kNameOffset = fontengine::mmm::header::kFaceName, kNameSize = 80;

    char bytes[kNameOffset + kNameSize];
    const platform::File file(path, platform::File::Access::Read);
    // A file too short to hold the whole name field counts as no metrics file.
    if (!file || file.read(0, bytes, sizeof bytes) != sizeof bytes) return {};
    const std::string_view header(bytes, sizeof bytes), name = header.substr(kNameOffset);
    return String(header.starts_with(kVersion) ? name.substr(0, name.find('\0')) : "");
}

}  // namespace

FontList::FontList(std::string_view profile, std::string_view section, Keys keys) {
    for (const platform::ProfileEntry& entry : platform::profileSection(profile, section)) {
        String files = T1FSStripBlanks(entry.value);
        String name = keys == Keys::FromMetrics ? T1FSMetricsFaceName(fieldOf(files, FontFileKind::Metrics)) : "";
        // When the metrics file yields no name, the font is still listed, under the name in the
        // profile.
        if (name.empty()) name = T1FSTrimKey(entry.key);
        // The first of two lines with the same name wins.
        files_.try_emplace(upperCase(name), std::move(files));
    }
}

// The result points into the map, so it must not outlive the list.
std::string_view FontList::pathOf(std::string_view fontName, FontFileKind kind) const {
    const auto found = files_.find(upperCase(fontName));
    return found == files_.end() ? "" : fieldOf(found->second, kind);
}

}  // namespace vern::fonts
