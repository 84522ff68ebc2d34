/*
 * Checks image reduction in two ways: which factor a matrix calls for, and which grey level a cell
 * of factor by factor samples turns into. The second test sends random one-bit rows through
 * PDImageReduce and sets its bytes against black samples counted one by one, so the levels are
 * learnt from the output and not listed here.
 */
#include "content/images/reduction.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

namespace vern::content {
namespace {

TEST(Reduction, FactorFollowsTheSmallerScale) {
    PDImageRec image;
    image.width = image.height = 10;
    // The scales sit on either side of each threshold: 0x5556 is just above a third and gives 3,
    // 0x5555 is just below and gives 4. Under a quarter the next factor is 6.
    const std::pair<Fixed, int32_t> cases[] = {{0x10000, 1}, {0xFFFF, 2}, {0x8000, 2}, {0x7FFF, 3},
                                               {0x5556, 3},  {0x5555, 4}, {0x4000, 4}, {0x3FFF, 6}};
    for (const auto& [scale, factor] : cases) {
        EXPECT_EQ(PDImageGetReduction(image, {kFixedMin, 0, 0, -10 * scale, 0, 0}), factor) << scale;
        // A side is measured by its length: 6 and 8 make 10, which over 10 samples is the scale
        // itself.
        EXPECT_EQ(PDImageGetReduction(image, {6 * scale, 8 * scale, kFixedMax, kFixedMax, 0, 0}), factor) << scale;
    }
    image.hasDecode = true;
    EXPECT_EQ(PDImageGetReduction(image, kIdentityMatrix), 1);
}

// Against counting one sample at a time: equal counts must give equal levels, and greater ones no lighter levels.
TEST(Reduction, EachLevelStandsForTheBlackSamplesOfItsCell) {
    constexpr int32_t kRows = 13;
    std::minstd_rand random;
    for (const int32_t factor : {2, 3, 4, 6}) {
        std::map<int, uint8_t> levels;
        for (uint16_t width = 1; width < 170; ++width) {
            PDImageRec image;
            image.width = width;
            image.rowBytes = uint16_t((width + 7) / 8);
            std::vector<uint8_t> samples(size_t(image.rowBytes) * kRows);
            std::map<std::pair<int, int>, int> counts;
            for (int y = 0; y < kRows; ++y) {
                for (int x = 0; x < width; ++x) {
                    // The share of black runs from none to all with width % 9, so both extreme
                    // counts turn up.
                    const bool black = random() % 8 < width % 9U;
                    samples[y * image.rowBytes + x / 8] |= uint8_t(!black << (7 - x % 8));
                    // A cell cut off by the right or bottom edge counts only the samples it has,
                    // so its missing ones weigh as white.
                    counts[{y / factor, x / factor}] += black;
                }
            }

            const size_t rowBytes = reducedRowBytes(image, factor);
            std::vector<uint8_t> reduced(rowBytes * cellCount(kRows, factor));
            PDImageReduce(image, {samples.data(), 0, kRows}, factor, reduced.data());
            for (const auto& [cell, count] : counts) {
                const uint8_t level = reduced[cell.first * rowBytes + cell.second];
                ASSERT_EQ(levels.emplace(count, level).first->second, level) << factor << " " << width;
            }
        }
        EXPECT_EQ(levels.at(0), 255);
        EXPECT_EQ(levels.at(factor * factor), factor == 6 ? 21 : 0);
        for (int count = 1; count <= factor * factor; ++count) EXPECT_LE(levels.at(count), levels.at(count - 1));
    }
}

}  // namespace
}  // namespace vern::content
