/*
 * Turns a metrics file into tables indexed by the font's own glyph numbers. The reader first
 * checks that the file's version, axis count and master count fit the loaded font, then sizes the
 * result and finds the axes. It then spreads two lists of glyphs over the tables: one that is
 * named through a code page and one that carries its own names. All file access goes through
 * bounds-checked views, whose failure abandons the whole read, so the caller gets either complete
 * tables or nothing.
 */
#include "fontengine/mmmparse.h"

#include "fontengine/mmm_format.h"
#include "fontengine/results.h"
#include "resources/glyph_lists.h"

namespace vern::fontengine {
namespace {

using namespace mmm;

// In bytes, for one list. With two axes a glyph's row takes 8 values or 16 bytes, so a list with
// corners can have at most 4095 glyphs.
constexpr size_t kMaxCornerTableSize = 0xFFFF;

// Code page 1252, with a few accents tucked in and neither a no-break space nor a soft hyphen.
constexpr resources::GlyphList kCodedGlyphs =
    resources::overlaid(resources::kHostGlyphs,
                        {{0, {"Lslash", "dotlessi", "caron"}}, {160, {nullptr}}, {173, {nullptr}}, {176, {"ring"}}});

// The file from some place on. Reading past its end fails.
class View {
public:
    explicit View(Bytes bytes) : bytes_(bytes) {}

    // The result runs on to the end of the file; `atLeast` is only checked, not cut off. The size
    // is compared with what remains after the offset, so a huge stored value cannot wrap around:
    // in 100 bytes, offset 90 with 20 wanted fails, as only 10 are left.
    View at(size_t offset, size_t atLeast = 0) const {
        if (offset > bytes_.size() || atLeast > bytes_.size() - offset) fail(Result::Failed);
        return View(bytes_.subspan(offset));
    }

    // Low byte first: the bytes 07 01 read as 0x0107.
    uint16_t u16(size_t offset) const {
        const Bytes bytes = at(offset, 2).bytes_;
        return uint16_t(bytes[0] | bytes[1] << 8);
    }

    uint32_t u32(size_t offset) const { return u16(offset) | uint32_t{u16(offset + 2)} << 16; }
    // Metrics are signed, so 0xFFFF becomes -1.
    Fixed metric(size_t offset) const { return intToFixed(int16_t(u16(offset))); }
    std::string_view text(size_t offset, size_t size) const { return asText(at(offset, size).bytes_.first(size)); }

    // Where the offset stored in a field leads, counting from here.
    View follow(size_t field, size_t atLeast = 0) const { return at(u32(field), atLeast); }

private:
    Bytes bytes_;
};

// Takes a name and its terminator off the front of `text`.
std::string_view takeName(std::string_view& text) {
    const std::string_view name = text.substr(0, text.find('\0'));
    text = name.size() < text.size() ? text.substr(name.size() + 1) : std::string_view();
    return name;
}

class MetricsReader {
public:
    // Checking the full header size here means that reads of header fields cannot fail later.
    MetricsReader(Bytes file, const LoadedFont& font) : file_(View(file).at(0, header::kSize)), font_(font) {}

    // Callable on a temporary only, as it moves the result out.
    T1SubstWidths read() && {
        const T1BlendRec* blend = font_.blend();
        if (!blend || file_.u16(header::kVersion) != kKnownVersion ||
            file_.u16(header::kAxisCount) != blend->axisCount ||
            file_.u16(header::kMasterCount) != blend->masterCount) {
            fail(Result::Failed);
        }
        // These two sizes fix the layout of both tables, so they must be set before any glyph is
        // copied. Two axes give rows of 2 << 2 = 8 values.
        result_.masterCount = blend->masterCount;
        result_.cornerRowLength = uint32_t{blend->axisCount} << blend->axisCount;
        result_.widths.resize(size_t{font_.glyphCount()} * result_.masterCount);
        // The x-height references come from the first master alone.
        result_.regularReference = master(0).metric(master_record::kRegularReference);
        result_.smallCapReference = master(0).metric(master_record::kSmallCapReference);
        findAxes(blend->axisCount);
        copyCodedGlyphs();
        copyNamedGlyphs();
        return std::move(result_);
    }

private:
    View master(size_t index) const {
        // The header's offset counts from the start of the file, but the entries in the directory
        // count from the start of the directory.
        return file_.follow(header::kMasterDirectory).follow(4 * index, master_record::kSize);
    }

    void findAxes(uint16_t count) {
        for (uint16_t axis = 0; axis < count; ++axis) {
            const View record = file_.follow(header::kAxisDirectory).follow(size_t{4} * axis, axis_record::kSize);
            std::string_view field = record.text(axis_record::kName, axis_record::kNameSize);
            // The name field has a fixed size, so whatever follows the terminator must be cut off
            // before comparing.
            const std::string_view name = takeName(field);
            if (equalIgnoringCase(name, "Weight")) result_.weightAxis = axis;
            if (equalIgnoringCase(name, "Width")) result_.widthAxis = axis;
        }
    }

    void copyCodedGlyphs() {
        // An inverted range counts as an empty list. Codes 32 to 255 make 224 glyphs.
        const uint8_t first = uint8_t(file_.u16(header::kFirstCode)), last = uint8_t(file_.u16(header::kLastCode));
        int code = first;
        copyGlyphs(last < first ? 0 : last - first + 1, master_record::kCodedWidths, header::kCodedCorners, [&] {
            const char* name = T1AnsiCodeToGlyphName(code++);
            // A code without a name still occupies a place in the width tables. Under the .notdef
            // name it is passed over by copyGlyphs while the following codes stay aligned.
            return name ? name : kNotdefName;
        });
    }

    void copyNamedGlyphs() {
        // The names follow one another in a single block, in the order of the widths, so one must
        // be taken for each position.
        std::string_view names = file_.text(file_.u32(header::kNameBlock), file_.u16(header::kNameBlockLength));
        copyGlyphs(file_.u16(header::kNamedCount), master_record::kNamedWidths, header::kNamedCorners,
                   [&] { return takeName(names); });
    }

    // Spreads one list of `count` glyphs, whose names come from `nextName`, over the font's glyph indexes.
    template <class NextName>
    void copyGlyphs(size_t count, size_t widthsField, size_t cornersField, NextName nextName) {
        Vector<View> widths;
        // The full length of each master's list is checked before anything is copied.
        for (size_t m = 0; m < result_.masterCount; ++m) widths.push_back(master(m).follow(widthsField, 2 * count));

        // An offset of 0 means that this list has no corner table.
        const size_t rowLength = file_.u32(cornersField) != 0 && count != 0 ? result_.cornerRowLength : 0;
        if (2 * rowLength * count > kMaxCornerTableSize) fail(Result::Failed);
        const View corners = file_.follow(cornersField, 2 * rowLength * count);
        // Both lists share this table. For the second one the size is already right, and the rows
        // of the first are kept.
        if (rowLength != 0) result_.cornerRows.resize(font_.glyphCount() * rowLength);

        for (size_t position = 0; position < count; ++position) {
            const size_t glyph = font_.glyphNamed(nextName());
            // Names that the font lacks lead to .notdef as well, and copying them would give it
            // the widths of unrelated glyphs.
            if (glyph == font_.notdef()) continue;
            for (size_t m = 0; m < widths.size(); ++m) {
                // The masters of one glyph lie side by side: with 4 masters, glyph 3 fills entries
                // 12 to 15.
                result_.widths[glyph * widths.size() + m] = widths[m].u16(2 * position);
            }
            for (size_t i = 0; i < rowLength; ++i) {
                result_.cornerRows[glyph * rowLength + i] = corners.u16(2 * (position * rowLength + i));
            }
        }
    }

    View file_;
    const LoadedFont& font_;
    T1SubstWidths result_;
};

}  // namespace

std::optional<T1SubstWidths> MMMReadFile(Bytes file, const LoadedFont& font) {
    std::optional<T1SubstWidths> widths;
    resultOf([&] {
        // Assigned only once the read has finished, so a failure part of the way leaves the answer
        // empty.
        widths = MetricsReader(file, font).read();
        return Result::Ok;
    });
    return widths;
}

const char* T1AnsiCodeToGlyphName(int code) {
    return code >= 0 && code < std::ssize(kCodedGlyphs) ? kCodedGlyphs[code] : nullptr;
}

}  // namespace vern::fontengine
