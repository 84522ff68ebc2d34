/*
 * Splits a run of binary PPM pictures into sheets by reading each text header, then as many raw
 * bytes as its size calls for.
 */
#include "tests/host/sheets.h"

#include <gtest/gtest.h>

#include <sstream>

namespace vern::test {

std::vector<Sheet> sheetsOf(const std::string& pictures) {
    std::vector<Sheet> sheets;
    std::istringstream in(pictures);
    for (std::string word; in >> word;) {
        if (word != "P6") {
            ADD_FAILURE() << "the printer says: " << pictures.substr(pictures.find(word), 600);
            break;
        }
        // Skips one comment line, which a writer may put between P6 and the width.
        if ((in >> std::ws).peek() == '#') std::getline(in, word);
        Sheet& sheet = sheets.emplace_back();
        (in >> sheet.width >> sheet.height >> word).get();
        sheet.pixels.resize(size_t(3 * sheet.width * sheet.height));
        in.read(sheet.pixels.data(), std::streamsize(sheet.pixels.size()));
    }
    return sheets;
}

}  // namespace vern::test
