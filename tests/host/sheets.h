// Pictures as vern, Ghostscript and pdftoppm write them, in binary PPM, a page after another, for tests that compare
// what two renderers paint.
#pragma once

#include <string>
#include <vector>

namespace vern::test {

struct Sheet {
    int width = 0, height = 0;
    std::string pixels;  // packed RGB, a row after another

    bool operator==(const Sheet&) const = default;
};

// The pages of a stream of PPM pictures. Fails the test where the stream holds something else, as a printer's
// complaint, and gives the sheets read up to there.
std::vector<Sheet> sheetsOf(const std::string& pictures);

}  // namespace vern::test
