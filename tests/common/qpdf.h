#pragma once

#include <string>
#include <string_view>

namespace vern::test {

// What qpdf prints when it is given `pdf` and `arguments`.
std::string qpdfOutput(std::string_view pdf, const std::string& arguments);

// The file that qpdf makes of `pdf`. Unless `options` say otherwise, its streams are not compressed.
std::string rewrittenByQpdf(std::string_view pdf, const std::string& options);

}  // namespace vern::test
