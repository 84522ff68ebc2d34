// From the bytes of a TrueType font to bitmaps and to a PostScript font.
#include "platform/gdi/fonts/font.h"
#include "platform/gdi/fonts/type1_writer.h"
#include "resources/glyph_lists.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vern::gdi;
    // Input that does not load as a face ends the run here.
    const auto face = Face::load({data, size}, "Fuzzed");
    if (!face) return 0;

    constexpr int kSide = 128;
    constexpr uint8_t kCodes[] = {0, 1, 2, 'A', 'a', 'e'};
    // One bit a pixel: 128 * 128 / 8 = 2048 bytes, in rows of 16.
    std::vector<uint8_t> bits(kSide * kSide / 8);
    const Pixmap paper{bits.data(), kSide / 8, {0, 0, kSide, kSide}, PixelFormat::SetIsInk};
    // The sizes run from a single pixel to far larger than the paper, so drawing must clip to its
    // bounds.
    for (const FontSize em : {FontSize{1, 1}, {40, 20}, {300, 300, Direction::Up}, {32768, 9000, Direction::Left}})
        Font(face->italic(), em).draw({kSide / 4, kSide / 2, kCodes}, paper, kBlack, paper.bounds);
    writeType1Font(*face, vern::resources::kHostGlyphs);
    return 0;
}
