// The aim line: its templates, the collapse of a line within 0.01, and the deploy line that hides for
// good within view range + 3 of a structure, checked every more than 10 ticks.
#include "Scripts/BattleRender/UnitAimLine.h"

#include <gtest/gtest.h>

#include <vector>

namespace Torka::Test {
namespace {

using V2 = UnitAimLine::Vec2;

TEST(UnitAimLineTest, TemplatesAndCollapse)
{
    EXPECT_EQ(UnitAimLine::TemplateName(AimLineType::Deploy), "UI/AimLine_Green");
    EXPECT_EQ(UnitAimLine::TemplateName(AimLineType::Assault), "UI/AimLine_Red");
    EXPECT_EQ(UnitAimLine::TemplateName(AimLineType::None), "");

    const auto near = UnitAimLine::Shape({1, 0, 1}, {1.005f, 0, 1.005f});
    EXPECT_TRUE(near.collapsed);
    EXPECT_EQ(near.scale.z, 0);
    const auto line = UnitAimLine::Shape({0, 0, 0}, {3, 0, 4});
    EXPECT_FALSE(line.collapsed);
    EXPECT_FLOAT_EQ(line.scale.x, 1);
    EXPECT_FLOAT_EQ(line.scale.z, 5);
}

TEST(UnitAimLineTest, DeployLineHidesForGoodNearAStructure)
{
    const std::vector<V2> structures = {{0, 100}, {40, 80}};
    // View range 10: hidden below 13 from a structure.
    EXPECT_TRUE(UnitAimLine::NearStructure({40, 67.5f}, 10, structures));
    EXPECT_FALSE(UnitAimLine::NearStructure({40, 67}, 10, structures));

    UnitAimLine aim;
    EXPECT_FALSE(aim.CheckDeployLineHidden(11, {0, 0}, 10, structures));
    // Within range, but only 10 ticks after the last check: not looked at yet.
    EXPECT_FALSE(aim.CheckDeployLineHidden(21, {0, 90}, 10, structures));
    EXPECT_TRUE(aim.CheckDeployLineHidden(22, {0, 90}, 10, structures));
    // Walking away later keeps it hidden.
    EXPECT_TRUE(aim.CheckDeployLineHidden(40, {0, 0}, 10, structures));
}

}  // namespace
}  // namespace Torka::Test
