/*
 * Covers the two steps that turn an instance name into a point on a font's design axes: splitting
 * the name into a base and coordinates, and mapping a coordinate through an axis map to its
 * normalized value.
 */
#include "fontengine/handler/design.h"

#include <gtest/gtest.h>

#include <vector>

#include "fontengine/handler/font_names.h"
#include "support/geometry/fixed.h"

namespace vern::fontengine {
namespace {

// A zero or an empty field gives no coordinate, letters such as RG are passed over, a name with a
// plus sign stays whole, and of fifteen numbers the first fourteen are kept.
TEST(Design, NamesCarryCoordinates) {
    const struct {
        const char* name;
        std::string_view base;
        std::vector<int> coordinates;
    } cases[] = {
        {"Plain", "Plain", {}},
        {"MM_385_575_10", "MM", {385, 575, 10}},
        {"MM_0_200", "MM", {200}},
        {"MM__385 RG -5_", "MM", {385, -5}},
        {"ABCDEF+MM_385", "ABCDEF+MM_385", {}},
        {"M_1_2_3_4_5_6_7_8_9_10_11_12_13_14_15", "M", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}},
    };
    for (const auto& [name, base, coordinates] : cases) {
        const InstanceName parsed = T1ParseInstanceName(name);
        std::vector<int> found;
        for (int i = 0; i < parsed.coordinateCount; ++i) found.push_back(fixedFloor(parsed.coordinates[i]));
        EXPECT_EQ(parsed.base, base);
        EXPECT_EQ(found, coordinates) << name;
    }
}

TEST(Design, CoordinatesFollowTheDesignMap) {
    using Map = std::vector<std::pair<double, double>>;
    // Between points the map is linear, so 228 gives (228 - 100) / 256 * 0.25 = 0.125. Above the
    // last point the value stays at 1, but below the first the slope carries on, and 36 gives
    // -0.0625.
    const Map bent{{100, 0}, {356, 0.25}, {868, 1}};
    const struct {
        Map map;
        double design, normalized;
    } cases[] = {
        {bent, 228, 0.125}, {bent, 612, 0.625},   {bent, 900, 1},       {bent, 36, -0.0625},
        {{}, 400, 0},       {{{400, 1}}, 900, 1}, {{{400, 1}}, 100, 1}, {{{400, 0}, {400, 1}}, 100, 0},
    };
    // An empty map gives 0, and two points at one design value must not lead to a division by
    // zero.
    for (const auto& [map, design, normalized] : cases) {
        T1BlendRec blend;
        DesignAxis& axis = blend.axes.emplace_back();
        for (const auto& [from, to] : map) axis.map.push_back({doubleToFixed(from), doubleToFixed(to)});
        EXPECT_EQ(fixedToDouble(T1BlendNormalizeDesign(blend, {doubleToFixed(design)})[0]), normalized) << design;
    }
}

}  // namespace
}  // namespace vern::fontengine
