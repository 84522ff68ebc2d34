// A page drawn as `vern render` draws it, and files that tests keep beside themselves.
#pragma once

#include <cstdint>
#include <string>

#include <vern/vern.h>

namespace vern::test {

// Packed RGB, the top row first.
struct PagePicture {
    int width = 0, height = 0;
    std::string pixels;

    uint32_t at(int x, int y) const;
    // The least box, as left, top, right and bottom in pixels, that holds every pixel darker than `threshold` in
    // each channel; all zero when there is none.
    struct Box {
        int left = 0, top = 0, right = 0, bottom = 0;
    };
    Box inkBetween(int left, int right, uint8_t threshold = 128) const;
};

// The page at `dpi`, its rotation applied, with smooth text. The page must draw without an error. With `updateRect`,
// in the page's space, only what lies there need be drawn.
PagePicture drawPage(PDPage page, int dpi, const FixedRect* updateRect = nullptr);

// The bytes of a file.
std::string readFile(const std::string& path);

}  // namespace vern::test
