#pragma once

#include <string>
#include <string_view>

namespace vern::test {

struct Outcome {
    int status;
    std::string out, err;
};

// Has a shell run `environment vern arguments in.pdf` in a scratch directory, where in.pdf holds `file`. Fails the test
// if a temporary file is left behind.
Outcome runVern(const std::string& arguments, std::string_view file, const std::string& environment = "");

// The bytes of a document among the fixtures, made by real tools.
std::string readDocument(const std::string& name);

}  // namespace vern::test
