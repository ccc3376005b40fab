// Distance fog and the colours that stand in for materials.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/desktop/shading.h"

namespace {

// Checks that fog starts at zero, grows with distance and is nearly complete at 10000, and that a
// material name gives the same colour on each call. The inner loop compares each pair of names
// once, starting at i + 1.
TEST(Shading, FogGrowsWithDistanceAndMaterialsKeepDistinctColours) {
    EXPECT_EQ(desktop::fog_amount(0), 0);
    EXPECT_LT(desktop::fog_amount(10), desktop::fog_amount(100));
    EXPECT_GT(desktop::fog_amount(10000), 0.99f);

    const std::vector<std::string> names{"Sky_Grass", "Sky_Snow", "Sky_Desert", "Ground", "Track"};
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(desktop::material_color(names[i]), desktop::material_color(names[i]));
        for (std::size_t j = i + 1; j < names.size(); ++j) EXPECT_NE(desktop::material_color(names[i]), desktop::material_color(names[j])) << names[i] << " " << names[j];
    }
}

}  // namespace
