// A client of the font program parser that takes everything, and writes down what it is told.
#pragma once

#include <deque>
#include <sstream>
#include <string>

#include "fontengine/parser/parse_procs.h"

namespace vern::test {

// Overrides that record go through note(), which appends to one log in the order of the calls and
// answers true. Four leave no trace there: currentFile, knowsCharStrings, knowsSubrs and
// beginFDArrayEntry.
class RecordingClient final : public fontengine::T1ParseProcs {
public:
    using Key = fontengine::Key;
    using CMapCode = fontengine::CMapCode;

    // Calls are written "procedure(argument argument) ".
    std::string calls() const { return log_.str(); }

    // The one answer to knowsCharStrings and knowsSubrs, whatever name they ask about.
    bool knowsPrograms = false;
    // A deque, because beginFDArrayEntry hands out pointers to its elements: emplace_back leaves
    // earlier ones where they are, while a growing vector would move them.
    std::deque<fontengine::T1FontDesc> fdArray;

    bool currentFile() override { return true; }
    bool text(Key key, Text value) override { return note("text", key, value); }
    bool integer(Key key, int32_t value) override { return note("integer", key, value); }
    // Fixed values are logged as decimals, here and in the other overrides that take them, so one
    // and a half reads 1.5 and not its scaled integer.
    bool number(Key key, Fixed value) override { return note("number", key, fixedToDouble(value)); }
    bool standardEncoding(Key key) override { return note("standardEncoding", key); }
    bool beginEncoding(Key key, int32_t count) override { return note("beginEncoding", key, count); }
    // The key is left out of the log, so a reader has to take it from the beginEncoding call
    // logged earlier.
    bool encodingEntry(Key, int32_t code, Text name) override { return note("encodingEntry", code, name); }
    bool beginCharStrings(int32_t count) override { return note("beginCharStrings", count); }
    bool charString(Text name, Bytes bytes) override { return note("charString", name, asText(bytes)); }
    bool beginSubrs(int32_t count) override { return note("beginSubrs", count); }
    bool subr(int32_t index, Bytes bytes) override { return note("subr", index, asText(bytes)); }
    bool knowsCharStrings(Text) override { return knowsPrograms; }
    bool knowsSubrs(Text) override { return knowsPrograms; }

    bool masterCount(int count) override { return note("masterCount", count); }
    bool axisCount(int count) override { return note("axisCount", count); }
    bool weightVector(Numbers weights) override { return note("weightVector", weights); }
    bool axisType(int axis, Text name) override { return note("axisType", axis, name); }
    // Only the number of points is logged, so a wrong coordinate does not show in calls().
    bool designMap(int axis, std::span<const fontengine::DesignMapPoint> points) override {
        return note("designMap", axis, points.size());
    }
    bool designPosition(int master, const fontengine::DesignVector&) override { return note("designPosition", master); }
    bool masterNumber(Key key, int master, Fixed value) override {
        return note("masterNumber", key, master, fixedToDouble(value));
    }

    bool listCount(Key key, int32_t count) override { return note("listCount", key, count); }
    bool listEntry(Key, int32_t index, Text name) override { return note("listEntry", index, name); }
    bool encodingNumber(int32_t code, int32_t value) override { return note("encodingNumber", code, value); }
    bool charOffsets(Bytes bytes) override { return note("charOffsets", asText(bytes)); }
    bool descendantData(int32_t index, Text name, bool flag, int32_t value, Bytes bytes) override {
        return note("descendantData", index, name, flag, value, asText(bytes));
    }
    bool beginMDFVEntry(int32_t index, Text first, Text second, Numbers values) override {
        return note("beginMDFVEntry", index, first, second, values);
    }
    // Of the matrix only d is logged, as a multiple of kFracOne. It becomes a double before the
    // division, so half of kFracOne is logged as 0.5.
    bool endMDFVEntry(int32_t count, const fontengine::FontMatrix& matrix, fontengine::CDevProcKind kind) override {
        return note("endMDFVEntry", count, double(matrix.d) / kFracOne, int(kind));
    }

    // The index is ignored: entries are stored in the order they begin, so fdArray[i] is entry i
    // only if the parser begins them from 0 upwards without gaps.
    fontengine::T1FontDesc* beginFDArrayEntry(int32_t) override { return &fdArray.emplace_back(); }
    bool endFDArrayEntry(int32_t index) override { return note("endFDArrayEntry", index); }
    bool xuid(int32_t a, int32_t b, int32_t c) override { return note("xuid", a, b, c); }
    bool startData(size_t offset) override { return note("startData", offset); }

    bool codeSpace(CMapCode low, CMapCode high) override { return note("codeSpace", low, high); }
    bool mapCode(Key key, CMapCode code, int32_t value) override { return note("mapCode", key, code, value); }
    bool mapRange(Key key, CMapCode low, CMapCode high, int32_t value) override {
        return note("mapRange", key, low, high, value);
    }
    bool mapCodeToName(CMapCode code, Text name) override { return note("mapCodeToName", code, name); }
    bool mapRangeElement(CMapCode low, CMapCode high, int32_t index, Text element) override {
        return note("mapRangeElement", low, high, index, element);
    }
    bool useMatrix(int32_t font, Numbers matrix) override { return note("useMatrix", font, matrix); }

private:
    // clang-format off
    static constexpr const char* kKeyNames[] = {
        "FontName", "Notice", "FullName", "FamilyName", "Weight", "Version", "OriginalFont", "EncodingName",
        "CharStringsName", "SubsVector", "PrefEnc", "RunInt", "Registry", "Ordering", "CIDComponentName",
        "RearrangedFont", "UseCMap", "FontType", "IsFixedPitch", "UniqueID", "CDevProc", "WMode", "FMapType", "MDID",
        "PGFontID", "GDBytes", "FDBytes", "CIDCount", "CIDMapOffset", "CIDFontVersion", "Supplement", "UIDBase",
        "SDBytes", "SubrMapOffset", "SubrCount", "UseFont", "ItalicAngle", "UnderlinePosition", "UnderlineThickness",
        "FDepVector", "PGFArray", "MDFV", "FDArray", "Components", "Encoding", "AccentEncoding", "Cid", "Notdef",
        "BaseFont"};
    // clang-format on
    static_assert(std::size(kKeyNames) == size_t(Key::BaseFont) + 1);

    // Needs at least one argument, because the opening parenthesis is written along with the
    // first. For example, listCount(Key::WMode, 2) logs "listCount(WMode 2) ".
    template <class... Arguments>
    bool note(const char* procedure, const Arguments&... arguments) {
        // The exchange below hands out the parenthesis once and a space from then on, and the
        // comma fold keeps the arguments in order.
        const char* separator = "(";
        log_ << procedure;
        ((log_ << std::exchange(separator, " "), write(arguments)), ...);
        log_ << ") ";
        return true;
    }

    // Takes what the stream can print itself. For the types below, the plain overloads win over
    // this template.
    void write(const auto& value) { log_ << value; }
    // The enumerator's value is the index, so kKeyNames must keep the order of Key. The assertion
    // above checks only the length of the table.
    void write(Key key) { log_ << kKeyNames[size_t(key)]; }
    // The length tells codes of equal value apart: 65/1 has one byte, 65/2 has two.
    void write(CMapCode code) { log_ << code.value << '/' << code.byteCount; }
    // A comma follows each number, the last one too: 1 and 0.5 give "1,0.5,", and an empty list
    // gives nothing.
    void write(Numbers numbers) {
        for (Fixed number : numbers) log_ << fixedToDouble(number) << ',';
    }

    std::ostringstream log_;
};

}  // namespace vern::test
