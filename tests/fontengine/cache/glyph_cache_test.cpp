/*
 * Fills a small glyph cache with images of 1000 bytes each to see which strike is dropped and
 * whether the budget holds. A budget of 4000 has room for three such images, but not for a fourth
 * with its bookkeeping.
 */
#include "fontengine/cache/glyph_cache.h"

#include <gtest/gtest.h>

#include <vector>

namespace vern::fontengine {
namespace {

const std::vector<uint8_t> kBits(1000, 0xA5);
const GlyphImage kImage{{kBits, 10, 80, 100}, {1, 2}, {3, 4}};

constexpr StrikeKey keyOf(T1InstKey instance) { return {instance, kFixedOne, 0, 0, kFixedOne}; }

TEST(GlyphCache, DropsTheStrikeUsedLeastRecently) {
    GlyphCache cache(4000);
    // The keys 1 and 0x10001 agree in their low 16 bits and must still be kept apart.
    for (const T1InstKey instance : {1, 2, 0x10001}) cache.put(keyOf(instance), 7, kImage);
    // This lookup counts as a use, which leaves strike 2 as the one used longest ago when the next
    // put needs room.
    ASSERT_TRUE(cache.find(keyOf(1)));
    cache.put(keyOf(4), 7, kImage);

    EXPECT_FALSE(cache.find(keyOf(2)));
    EXPECT_TRUE(cache.find(keyOf(0x10001)));
    const Strike* strike = cache.find(keyOf(1));
    ASSERT_TRUE(strike);
    EXPECT_EQ(strike->find(7)->advance, kImage.advance);
    EXPECT_FALSE(strike->find(6) || strike->find(8));
}

TEST(GlyphCache, OneStrikeCannotOutgrowTheBudget) {
    GlyphCache cache(4000);
    // Twenty images come to 20000 bytes in a single strike, so dropping other strikes cannot help.
    for (GlyphIndex glyph = 0; glyph < 20; ++glyph) {
        cache.put(keyOf(1), glyph, kImage);
        EXPECT_LE(cache.memoryUse(), 4000U);
    }
}

}  // namespace
}  // namespace vern::fontengine
