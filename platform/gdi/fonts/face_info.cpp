/*
 * Reads just enough of a font file to describe it: the table directory first, then the family
 * name, the style bits and the weight. All reads go through an extract that yields zeros past its
 * end, so a short or damaged file shows up as a missing table, an empty name or a weight out of
 * range, and needs no error path of its own.
 */
#include "platform/gdi/fonts/face_info.h"

#include <algorithm>
#include <string>

#include "platform/gdi/log_font.h"

namespace vern::gdi {
namespace {

// Some bytes of the file, read as big-endian numbers. Whatever lies past their end reads as zero.
class Extract {
public:
    Extract(const platform::File& file, int64_t offset, size_t size) : bytes_(size, '\0') {
        // A failed read leaves no bytes at all, and every number taken from the extract is then 0.
        bytes_.resize(file.read(offset, bytes_.data(), size).value_or(0));
    }

    size_t size() const { return bytes_.size(); }
    uint8_t u8(size_t at) const { return at < size() ? uint8_t(bytes_[at]) : 0; }
    uint16_t u16(size_t at) const { return uint16_t(u8(at) << 8 | u8(at + 1)); }
    uint32_t u32(size_t at) const { return uint32_t{u16(at)} << 16 | u16(at + 2); }
    bool hasTag(size_t at, std::string_view tag) const {
        // The bounds test comes first because compare throws for a position past the end. A tag
        // cut off by the end does not match.
        return at < size() && bytes_.compare(at, tag.size(), tag) == 0;
    }

private:
    std::string bytes_;
};

class TableDirectory {
public:
    // Reads 12 + 40 * 16 = 652 bytes at once; tables listed after the fortieth are not found.
    explicit TableDirectory(const platform::File& file) : bytes_(file, 0, kHeaderSize + kMaxTables * kEntrySize) {}

    bool isTrueType() const { return (bytes_.u32(0) == kVersion || bytes_.hasTag(0, "true")) && find("glyf"); }

    // Where the table begins.
    std::optional<int64_t> find(std::string_view tag) const {
        const size_t count = std::min<size_t>(bytes_.u16(kCountField), kMaxTables);
        for (size_t entry = kHeaderSize; entry < kHeaderSize + count * kEntrySize; entry += kEntrySize) {
            if (bytes_.hasTag(entry, tag)) return bytes_.u32(entry + kOffsetField);
        }
        return std::nullopt;
    }

private:
    static constexpr uint32_t kVersion = 0x00010000;
    static constexpr size_t kHeaderSize = 12, kCountField = 4, kEntrySize = 16, kOffsetField = 8, kMaxTables = 40;

    Extract bytes_;
};

// A platform's way of storing English names.
struct NameFormat {
    uint16_t platform, language;
    size_t characterSize;
};
// In order of preference: the Windows platform's two-byte names, then the Macintosh platform's
// one-byte names.
constexpr NameFormat kNameFormats[] = {{3, 0x0409, 2}, {1, 0, 1}};

// Empty when a character does not fit in a byte.
std::string narrowed(const Extract& text, size_t characterSize) {
    std::string name;
    for (size_t at = 0; at + characterSize <= text.size(); at += characterSize) {
        const unsigned character = characterSize == 1 ? text.u8(at) : text.u16(at);
        // The bytes 00 41 give "A", but 01 41 empties the whole name, and the caller goes on to
        // the next record.
        if (character > UINT8_MAX) return {};
        name += char(character);
    }
    return name;
}

std::string readFamilyName(const platform::File& file, int64_t table) {
    enum HeaderField { kCount = 2, kStrings = 4, kHeaderSize = 6 };
    enum RecordField { kPlatform = 0, kLanguage = 4, kNameId = 6, kLength = 8, kOffset = 10, kRecordSize = 12 };
    constexpr uint16_t kFamilyId = 1;
    constexpr size_t kMaxRecords = 512;

    const Extract records(file, table, kHeaderSize + kMaxRecords * kRecordSize);
    const size_t end = kHeaderSize + std::min<size_t>(records.u16(kCount), kMaxRecords) * kRecordSize;
    // Formats form the outer loop, so a usable name in the first format wins even if a record of
    // the second stands before it.
    for (const NameFormat& format : kNameFormats) {
        for (size_t at = kHeaderSize; at < end; at += kRecordSize) {
            if (records.u16(at + kNameId) != kFamilyId || records.u16(at + kPlatform) != format.platform ||
                records.u16(at + kLanguage) != format.language)
                continue;
            // Two offsets add up here: the strings count from the table, and each name counts from
            // the strings. A table at 1000, strings at 150 and a name at 20 give 1170.
            const Extract text(file, table + records.u16(kStrings) + records.u16(at + kOffset),
                               records.u16(at + kLength));
            if (std::string name = narrowed(text, format.characterSize); !name.empty()) return name;
        }
    }
    return {};
}

// 0 when the table is missing.
uint16_t readField(const platform::File& file, std::optional<int64_t> table, int field) {
    return table ? Extract(file, *table + field, sizeof(uint16_t)).u16(0) : 0;
}

}  // namespace

std::optional<VernLogFont> readFaceInfo(const platform::File& file) {
    constexpr int kStyleField = 44, kWeightField = 4;
    constexpr uint16_t kBoldStyle = 0x1, kItalicStyle = 0x2;
    constexpr int32_t kLightest = 100, kHeaviest = 900, kExtraBoldWeight = 800;

    const TableDirectory tables(file);
    const auto names = tables.find("name");
    if (!tables.isTrueType() || !names) return std::nullopt;
    const std::string family = readFamilyName(file, *names);
    if (family.empty()) return std::nullopt;

    const uint16_t style = readField(file, tables.find("head"), kStyleField);
    int32_t weight = readField(file, tables.find("OS/2"), kWeightField);
    // A missing OS/2 table reads as weight 0, which is out of range like a stated 5, so the bold
    // bit of "head" decides: 800 when it is set, regular otherwise.
    if (weight < kLightest || weight > kHeaviest) weight = style & kBoldStyle ? kExtraBoldWeight : kRegularWeight;
    return makeLogFont(family, weight, style & kItalicStyle);
}

}  // namespace vern::gdi
