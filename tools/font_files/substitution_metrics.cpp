// Every glyph goes into the file's list of named glyphs; its coded range is empty, and it has no corner tables.
#include "fontengine/mmm_format.h"
#include "tools/font_files/substitution_font.h"

namespace vern::tools {
namespace {

using namespace fontengine::mmm;

// Overwrites bytes in place, so the record keeps its length and later offsets hold, provided that
// field plus the size of `bytes` stays within the record.
void put(std::string& record, size_t field, const std::string& bytes) { record.replace(field, bytes.size(), bytes); }
// Rounds to the nearest integer, halves away from zero: an advance of 500.5 is stored as 501.
std::string u16(double value) { return littleEndian(std::lround(value), 2); }
std::string u32(size_t value) { return littleEndian(value, 4); }

// The records, after their offsets from the start of the directory.
std::string directoryOf(const std::vector<std::string>& records) {
    std::string offsets, contents;
    for (const std::string& record : records) {
        // Offsets count the offset table itself: two records of 10 bytes get 8 and 18.
        offsets += u32(4 * records.size() + contents.size());
        contents += record;
    }
    return offsets + contents;
}

std::string axisRecord(const std::string& name) {
    std::string record(axis_record::kSize, '\0');
    put(record, axis_record::kName, name);
    return record;
}

}  // namespace

std::string SubstitutionFont::metrics() const {
    std::string masterRecord(master_record::kSize, '\0');
    put(masterRecord, master_record::kSmallCapReference, u16(typeface_.capHeight));
    put(masterRecord, master_record::kRegularReference, u16(typeface_.xHeight));
    put(masterRecord, master_record::kCodedWidths, u32(master_record::kSize));
    // Equal to the coded offset because no coded widths come first; the loop below appends the
    // named widths right at the end of the fixed record.
    put(masterRecord, master_record::kNamedWidths, u32(master_record::kSize));

    const std::vector<std::string> axes = {axisRecord("Weight"), axisRecord("Width")};
    std::vector<std::string> masters(kMasterCount, masterRecord);
    std::string names;
    for (const PerMaster<Glyph>& glyph : glyphs_) {
        // Names and widths grow in the same pass, so the nth name matches the nth width in every
        // master.
        names += glyph[0].name + '\0';
        for (size_t m = 0; m < kMasterCount; ++m) masters[m] += u16(glyph[m].advance);
    }

    std::string file(header::kSize, '\0');
    put(file, header::kVersion, u16(kKnownVersion));
    put(file, header::kFaceName, name_);
    // A first code above the last is what makes the coded range empty.
    put(file, header::kFirstCode, u16(1));
    put(file, header::kLastCode, u16(0));
    put(file, header::kNamedCount, u16(glyphs_.size()));
    put(file, header::kNameBlockLength, u16(names.size()));
    put(file, header::kAxisCount, u16(axes.size()));
    put(file, header::kMasterCount, u16(masters.size()));
    const auto append = [&](size_t field, const std::string& block) {
        // The offset must be taken before the block is appended, while the file's size is still
        // the block's start.
        put(file, field, u32(file.size()));
        file += block;
    };
    append(header::kAxisDirectory, directoryOf(axes));
    append(header::kMasterDirectory, directoryOf(masters));
    append(header::kNameBlock, names);
    return file;
}

}  // namespace vern::tools
