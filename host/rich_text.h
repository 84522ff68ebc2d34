#pragma once

#include <string>

#include <vern/vern.h>

namespace vern::host {

// Gathers pages into one RTF document, in ASCII.
class RichText {
public:
    RichText() = default;
    ~RichText() { PDTextSelectCopyRTFEnd(&rtf_); }
    RichText(const RichText&) = delete;

    // Its last line ends a paragraph.
    void add(PDPage page);
    std::string finish();

private:
    struct Style {
        PDFont font;
        Fixed size;
        PDColorValue color;
    };

    void begin(PDTextSelect selection);
    void collect(std::string_view text);

    PDCopyRTFInfo rtf_{};
    Style style_{};  // of the latest text
};

}  // namespace vern::host
