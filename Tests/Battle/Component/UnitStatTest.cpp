/*
 * Checks the values that UnitStat derives for a unit at a level: hit points, speed, and the main
 * weapon's attack values with the unit's own effects added. SetUp puts a rifle with two levels
 * into the datasheet; tests that need effects add rows and name them in the unit's effectIds
 * before they build the stat. The weapon look-up and the bare actor's hit points are checked
 * against the same datasheet.
 */
#include "EffectTestFixture.h"

#include "Externals/OstrelLib/LErrors.h"
#include "Scripts/Battle/BattleUtilData.h"
#include "Scripts/Battle/Component/UnitStat.h"
#include "Scripts/Battle/SpawnData.h"

#include <gtest/gtest.h>

namespace Torka {
namespace {

using OstrelLib::fixfloat;
using namespace Torka::Test;

// The weapon look-ups read the machine's datasheet.
class UnitStatTest : public EffectTest
{
protected:
    void SetUp() override
    {
        EffectTest::SetUp();
        auto gun = std::make_shared<WeaponData>();
        gun->id = "W_Rifle";
        // One entry per level, counted from 1: level 2 reads the second number, and there is no
        // level 3.
        gun->infantry = {10, 20};
        gun->light = {6, 12};
        gun->heavy = {1, 2};
        gun->building = {3, 6};
        gun->object = {0, 0};
        gun->atkSpeed = 1.5f;
        gun->atkRangeMax = 5.0f;
        sheet->WeaponData[gun->id] = gun;
        sheet->UnitData.at("US_Rifle")->moveSpeed = 1.25f;
    }
};

TEST_F(UnitStatTest, UnitWithoutWeaponHasNoAttackValues)
{
    Row({.id = "Tough", .type = EffectType::maxHp, .value = {10}});
    sheet->UnitData.at("US_Rifle")->effectIds = "Tough";
    const UnitStat stat(bm.GetPlayer(0), nullptr, sheet->UnitData.at("US_Rifle").get(), 2);
    EXPECT_EQ(stat.HP, 102 + 10);
    EXPECT_EQ(stat.MoveSpeed, fixfloat::FromFloat(1.25f));
    // An empty optional tells a unit without a weapon from one whose attack is 0, as the rifle's
    // is against objects.
    EXPECT_FALSE(stat.Atk.has_value());
    EXPECT_EQ(stat.AtkSpeed, fixfloat::Zero);
    EXPECT_EQ(stat.AtkRange, fixfloat::Zero);
}

TEST_F(UnitStatTest, MainWeaponValuesAtTheLevelWithTheUnitEffects)
{
    Row({.id = "AtkUp", .type = EffectType::atk, .value = {2}, .target = UnitTypeBits::infantry});
    Row({.id = "Reach", .type = EffectType::atkRange, .value = {1}, .value2 = {"weapon"}});
    auto& unit = *sheet->UnitData.at("US_Rifle");
    unit.weapon = "W_Rifle";
    unit.effectIds = "AtkUp,Reach";
    const UnitStat stat(bm.GetPlayer(0), nullptr, &unit, 2);
    ASSERT_TRUE(stat.Atk.has_value());
    // Level 2 reads 20, 12, 2, 6 and 0. AtkUp targets infantry alone, so just the first becomes 20
    // + 2 = 22.
    EXPECT_EQ(*stat.Atk,
              (std::array<fixfloat, 5>{fixfloat(22), fixfloat(12), fixfloat(2), fixfloat(6), fixfloat(0)}));
    EXPECT_EQ(stat.AtkSpeed, fixfloat::FromFloat(1.5f));
    EXPECT_EQ(stat.AtkRange, fixfloat(6));
    EXPECT_THROW(UnitStat(bm.GetPlayer(0), nullptr, &unit, 3), OstrelLib::OutOfRangeError)
        << "no attack values for level 3";
    EXPECT_THROW(UnitStat(bm.GetPlayer(0), nullptr, &unit, 0), OstrelLib::OutOfRangeError);
}

TEST_F(UnitStatTest, OverrideHPSetsTheBareActorButNotTheStat)
{
    auto spawn = std::make_shared<SpawnData>(bm.GetPlayer(0), sheet->UnitData.at("US_Rifle").get(), 1, 1);
    spawn->OverrideHP = 999;
    const BareboneActor bareActor(spawn);
    EXPECT_EQ(bareActor.Actor()->HP(), 999);
    EXPECT_EQ(bareActor.Actor()->MaxHP(), 999);
    EXPECT_EQ(bareActor.Actor()->Party()->mSpawnData, spawn);
    // The spawn data with the override is passed in here too, yet the stat keeps the unit's own
    // level 1 value.
    const UnitStat stat(bm.GetPlayer(0), spawn, sheet->UnitData.at("US_Rifle").get(), 1);
    EXPECT_EQ(stat.HP, 101);
}

TEST_F(UnitStatTest, WeaponLookUpNeedsAKnownId)
{
    // An empty or unknown id gives null rather than an exception, so a caller has to test the
    // result.
    EXPECT_EQ(BattleUtil::GetWeaponInst(*sheet, "", 1, WeaponType::main), nullptr);
    EXPECT_EQ(BattleUtil::GetWeaponInst(*sheet, "W_Missing", 1, WeaponType::main), nullptr);
    const auto w = BattleUtil::GetWeaponInst(*sheet, "W_Rifle", 2, WeaponType::sub);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->type, WeaponType::sub);
    EXPECT_EQ(w->Atk(UnitType::light), 12);
    EXPECT_EQ(w->turretIndex, -1);
    // There are five attack values, at 0 to 4, so 5 is the first index past them and must throw.
    EXPECT_THROW(w->Atk(static_cast<UnitType>(5)), OstrelLib::OutOfRangeError);
}

}  // namespace
}  // namespace Torka
