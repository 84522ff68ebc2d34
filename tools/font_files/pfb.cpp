/*
 * Splits a PFB file into the clear, encrypted and trailing parts of a font program, and writes
 * such a program back with one segment for each part and an end marker.
 */
#include "tools/font_files/pfb.h"

#include <cstdint>
#include <stdexcept>

namespace vern::tools {
namespace {

constexpr std::string_view kText = "\x80\x01", kBinary = "\x80\x02", kEnd = "\x80\x03";
constexpr size_t kLengthSize = 4;

// Takes all the segments of one kind off the front of the file.
std::string takeSegments(std::string_view& file, std::string_view kind) {
    std::string contents;
    while (file.starts_with(kind)) {
        size_t length = 0;
        for (size_t i = 0; i < kLengthSize; ++i) length |= size_t{uint8_t(file.at(kind.size() + i))} << 8 * i;
        file = file.substr(kind.size() + kLengthSize);
        contents += file.substr(0, length);
        // Throws if the stated length runs past the end of the file, as substr rejects a start
        // beyond it.
        file = file.substr(length);
    }
    if (contents.empty()) throw std::runtime_error("not a PFB file");
    return contents;
}

std::string segment(std::string_view kind, const std::string& contents) {
    return std::string(kind) + littleEndian(contents.size(), kLengthSize) + contents;
}

}  // namespace

FontProgram readPfb(std::string_view file) {
    // Braces evaluate from left to right, and each call moves the view on to where the next part
    // begins.
    return {takeSegments(file, kText), takeSegments(file, kBinary), takeSegments(file, kText)};
}

std::string pfbOf(const FontProgram& program) {
    return segment(kText, program.clearText) + segment(kBinary, program.encrypted) + segment(kText, program.trailer) +
           std::string(kEnd);
}

std::string littleEndian(size_t value, size_t size) {
    std::string bytes;
    for (size_t i = 0; i < size; ++i) bytes += char(value >> 8 * i);
    return bytes;
}

}  // namespace vern::tools
