// A Type 1 font program in its three parts, and the PFB file that holds them.
#pragma once

#include <string>
#include <string_view>

namespace vern::tools {

struct FontProgram {
    std::string clearText;
    std::string encrypted;
    std::string trailer;
};

FontProgram readPfb(std::string_view file);
std::string pfbOf(const FontProgram& program);

std::string littleEndian(size_t value, size_t size);

}  // namespace vern::tools
