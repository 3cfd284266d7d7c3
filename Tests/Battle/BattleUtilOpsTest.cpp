/*
 * Checks helpers used in battle: keys with a level, weapon and skin lookups, unit groups, random
 * directions and positions, and squad selection. Exact random results are checked by replay: a
 * copy of the generator is taken before the call, and the test repeats the same draws on it to
 * build the expected value. The number and order of draws are therefore part of what is tested.
 * The data tests use a datasheet built in memory, and the squad test needs a started battle.
 */
#include "BattleTestFixture.h"

#include "Externals/OstrelLib/LErrors.h"
#include "Externals/OstrelLib/LFixMath.h"
#include "Scripts/Battle/BattleCommand.h"
#include "Scripts/Battle/BattlePlayer.h"
#include "Scripts/Battle/BattleUtil.h"
#include "Scripts/Battle/BattleUtilData.h"
#include "Scripts/Battle/BattleUtilKey.h"
#include "Scripts/Battle/BattleUtilRandom.h"
#include "Scripts/Battle/BattleUtilTables.h"
#include "Scripts/Battle/UnitSpawnParam.h"
#include "Scripts/Share/TorkaGameData.h"

#include <gtest/gtest.h>

namespace Torka {
namespace {

using OstrelLib::DVector2;
using OstrelLib::fixfloat;
using OstrelLib::LRandom;

// The number of draws an operation made: how far `after` is ahead of `before`.
int32_t DrawsBetween(LRandom::Inst before, const LRandom::Inst& after)
{
    // `before` is passed by value, so stepping it leaves the caller's generator alone. The loop
    // compares first and steps afterwards, so 0 to 15 draws can be told apart; beyond that, or if
    // the states do not meet, the answer is -1.
    for (int32_t n = 0; n < 16; ++n) {
        if (before.State().s0 == after.State().s0 && before.State().s1 == after.State().s1)
            return n;
        before.RandUInt64();
    }
    return -1;
}

TEST(BattleUtilKeys, ConcatAndSplitIdLv)
{
    EXPECT_EQ(BattleUtil::ConcatIdLv("epic", 5), "epic_5");
    int32_t level = -1;
    EXPECT_EQ(BattleUtil::SplitIdLv(BattleUtil::ConcatIdLv("US_Tank_A", 10), level), "US_Tank_A");
    EXPECT_EQ(level, 10);
    // The text after the last underscore is read as the level. "Tank" is not a number, so the
    // level becomes 0 and the id still loses that part; an id with underscores keeps its full name
    // only if a level follows it.
    EXPECT_EQ(BattleUtil::SplitIdLv(std::string("US_Tank"), level), "US");  // the last '_' splits
    EXPECT_EQ(level, 0);
    EXPECT_EQ(BattleUtil::SplitIdLv(std::string("Tank"), level), "Tank");
    EXPECT_EQ(level, 0);
    level = 3;
    EXPECT_EQ(BattleUtil::SplitIdLv(std::string(), level), std::nullopt);
    EXPECT_EQ(level, 0);
    EXPECT_EQ(BattleUtil::SplitIdLv(std::nullopt, level), std::nullopt);
    EXPECT_EQ(BattleUtil::GetFrameTime(7), 3500);
}

// Arena maps, skins and unit groups are read from the loaded game data (lobby and presentation).
class BattleUtilDataTest : public ::testing::Test
{
protected:
    std::shared_ptr<TorkaGameData> gameData = std::make_shared<TorkaGameData>();
    void SetUp() override
    {
        gameData->BattleDatasheet = std::make_shared<BattleDatasheet>();
        SetGameData(gameData);
    }
    // The game data is global state; clearing it keeps these rows from reaching the next test.
    void TearDown() override { SetGameData(nullptr); }
};

TEST(BattleUtilData, WeaponLookupsAndInstances)
{
    BattleDatasheet sheet;
    auto weapon = std::make_shared<WeaponData>();
    weapon->id = "W";
    weapon->infantry = {10, 20};
    weapon->light = {11, 21};
    weapon->heavy = {12, 22};
    weapon->building = {13, 23};
    weapon->object = {14, 24};
    weapon->spawnUnit = "A|B";
    sheet.WeaponData["W"] = weapon;

    EXPECT_EQ(BattleUtil::GetWeaponData(sheet, "W"), weapon.get());
    EXPECT_EQ(BattleUtil::GetWeaponData(sheet, "X"), nullptr);
    EXPECT_EQ(BattleUtil::GetWeaponData(sheet, ""), nullptr);
    EXPECT_EQ(BattleUtil::GetWeaponInst(sheet, "X", 1, WeaponType::main), nullptr);
    EXPECT_EQ(BattleUtil::GetWeaponData(BattleDatasheet(), "W"), nullptr);  // only the given sheet counts

    const auto inst = BattleUtil::GetWeaponInst(sheet, "W", 2, WeaponType::sub);
    ASSERT_TRUE(inst);
    EXPECT_EQ(inst->type, WeaponType::sub);
    EXPECT_EQ(inst->turretIndex, -1);
    // Level 2 reads the second entry of each of the five tables, in the order infantry, light,
    // heavy, building, object.
    EXPECT_EQ(inst->atkValues, (std::array<int32_t, 5>{20, 21, 22, 23, 24}));
    EXPECT_EQ(inst->Atk(UnitType::building), 23);
    ASSERT_TRUE(inst->spawnParam);
    EXPECT_EQ(inst->spawnParam->GetAllUnit().size(), 2u);
    EXPECT_FALSE(inst->IsMainWeapon());
    // Level 0 and below read the first entry; a level beyond the arrays fails.
    EXPECT_EQ(BattleUtil::GetWeaponInst(sheet, "W", 0, WeaponType::main)->Atk(UnitType::infantry), 10);
    // Levels count from 1, so level 3 asks for index 2 in arrays that hold two entries.
    EXPECT_THROW(BattleUtil::GetWeaponInst(sheet, "W", 3, WeaponType::main), OstrelLib::OutOfRangeError);
}

TEST_F(BattleUtilDataTest, ArenaMapsAndSkins)
{
    auto map = std::make_shared<ArenaMapData>();
    map->arena = ArenaType::arena_3;
    map->mapIndex = 4;
    gameData->ArenaMapData[ArenaType::arena_3] = map;
    EXPECT_EQ(BattleUtil::GetArenaMapIndex(ArenaType::arena_3), 4);
    EXPECT_EQ(BattleUtil::GetArenaMapIndex(ArenaType::arena_2), 1);

    auto skin = std::make_shared<SkinData>();
    skin->id = 12;
    skin->asset = "Tank_Winter";
    gameData->SkinData[12] = skin;
    EXPECT_EQ(BattleUtil::GetUnitAsset(12, "Tank"), "Tank_Winter");
    EXPECT_EQ(BattleUtil::GetUnitAsset(13, "Tank"), "Tank");
    EXPECT_EQ(BattleUtil::GetUnitAsset(0, "Tank"), "Tank");
}

TEST_F(BattleUtilDataTest, GroupIdsBecomeTheirUnits)
{
    auto outer = std::make_shared<UnitGroupData>();
    outer->id = "G1";
    outer->unitId = "A,G2";
    auto inner = std::make_shared<UnitGroupData>();
    inner->id = "G2";
    inner->unitId = "B";
    for (const auto& group : {outer, inner}) {
        BattleDataProcess::ProcessUnitGroup(*group);
        gameData->BattleDatasheet->UnitGroupData[group->id] = group;
    }
    IdSet ids{"X", "G1"};
    // G1 is taken out and its members go to the end. G2 comes in with them and stays a group id,
    // because the expansion goes one level deep.
    BattleUtil::ExpandGroupIds(ids);
    EXPECT_EQ(std::vector<std::string>(ids.begin(), ids.end()), (std::vector<std::string>{"X", "A", "G2"}));

    // Both groups named: each is replaced once, in the order they were named.
    IdSet both{"G2", "G1"};
    // G2 gives way to B, then G1 to A and G2; the G2 that G1 brings in is not expanded again.
    BattleUtil::ExpandGroupIds(both, &gameData->BattleDatasheet->UnitGroupData);
    EXPECT_EQ(std::vector<std::string>(both.begin(), both.end()), (std::vector<std::string>{"B", "A", "G2"}));
}

TEST(BattleUtilRandom, DirectionsAndSpreads)
{
    LRandom::Inst rnd(11, 12);
    LRandom::Inst copy = rnd;
    const DVector2 dir = BattleUtil::RandDirection(rnd);
    EXPECT_EQ(DrawsBetween(copy, rnd), 1);
    // One draw gives the whole direction: its low 16 bits are the angle, with the cosine as X and
    // the sine as Y.
    const auto a = OstrelLib::fixangle::FromValue(copy.RandInt() & 0xFFFF);
    EXPECT_EQ(dir, DVector2(OstrelLib::LFixMath::Cos(a), OstrelLib::LFixMath::Sin(a)));

    copy = rnd;
    const DVector2 spread = BattleUtil::RandSpread(rnd, fixfloat(2), fixfloat(3));
    EXPECT_EQ(DrawsBetween(copy, rnd), 2);
    const DVector2 unit = BattleUtil::RandDirection(copy);
    const fixfloat r = OstrelLib::LFixRandom::RandFixFloat(copy, fixfloat(2), fixfloat(3));
    EXPECT_EQ(spread, DVector2(unit.X * r, unit.Y * r));
}

TEST(BattleUtilRandom, PositionsForTeams)
{
    LRandom::Inst rnd(3, 4);
    for (int i = 0; i < 50; ++i) {
        const DVector2 blue = BattleUtil::GetRandomPosForTeam(rnd, BattleTeam::blue, 5);
        // The 5 is the distance from the middle line to the near edge, and positions reach up to
        // 12 beyond it: blue lies between -5 and -17, red between 5 and 17.
        EXPECT_TRUE(blue.X >= fixfloat(-12) && blue.X <= fixfloat(12));
        EXPECT_TRUE(blue.Y <= fixfloat(-5) && blue.Y >= fixfloat(-17)) << blue.ToString();
        const DVector2 red = BattleUtil::GetRandomPosForTeam(rnd, BattleTeam::red, 5);
        EXPECT_TRUE(red.Y >= fixfloat(5) && red.Y <= fixfloat(17)) << red.ToString();
    }
    LRandom::Inst copy = rnd;
    BattleUtil::GetRandomPosForTeam(rnd, BattleTeam::none, 5);
    EXPECT_EQ(DrawsBetween(copy, rnd), 2);

    // Defence targets: two draws even for a team that is neither blue nor red.
    copy = rnd;
    const DVector2 target =
        BattleUtil::GetTargetPosForDefense(BattleTeam::none, DVector2(fixfloat(-1), {}), rnd);
    EXPECT_EQ(DrawsBetween(copy, rnd), 2);
    // The X distance is drawn first, then Y. X takes the side of the position passed in, here -1
    // and so negative; Y is positive for this team and negative for blue.
    const int32_t a = copy.RandInt(6, 10);
    const int32_t b = copy.RandInt(1, 3);
    EXPECT_EQ(target, DVector2(fixfloat(-a), fixfloat(b)));
    const DVector2 blue =
        BattleUtil::GetTargetPosForDefense(BattleTeam::blue, DVector2(fixfloat(2), {}), rnd);
    EXPECT_TRUE(blue.X >= fixfloat(6) && blue.Y <= fixfloat(-1));

    // The tile is found by rounding down, not toward zero: -0.2 goes to -1, and half a tile brings
    // it to -0.5. Cutting off the fraction would give 0.5, the centre of the next tile.
    EXPECT_EQ(BattleUtil::AdjustToTileCenter(DVector2(fixfloat::FromFloat(2.7f), fixfloat::FromFloat(-0.2f))),
              DVector2(fixfloat::FromFloat(2.5f), fixfloat::FromFloat(-0.5f)));
}

class BattleUtilSquadTest : public ::testing::Test
{
protected:
    // Members are built in the order they are declared, and `bm` is built from `sheet`, so `sheet`
    // has to stay first.
    std::shared_ptr<BattleDatasheet> sheet = Torka::Test::MakeDatasheet();
    BattleMachine bm{sheet};

    void SetUp() override
    {
        bm.SetMatchInfo(Torka::Test::MakeMatch(*sheet));
        bm.SetTutorialMode(true);
        bm.StartBattle();
    }
    ActorComp* Spawn(int32_t count)
    {
        auto spawn =
            std::make_shared<SpawnData>(bm.GetPlayer(0), sheet->UnitData.at("US_Rifle").get(), 1, count);
        spawn->SetSpawnPos(DVector2(fixfloat(1), fixfloat(-10)));
        return bm.Command().SpawnActor(spawn);
    }
};

TEST_F(BattleUtilSquadTest, SquadMembersJoinAfterTheList)
{
    ActorComp* leader = Spawn(3);
    const auto& squad = leader->Party()->Members();
    ActorComp* single = Spawn(1);
    // The squad enters through its second member. The two listed actors keep their places,
    // squad[1] is not repeated, and the missing squad[0] and squad[2] are appended in party order;
    // the single unit adds nobody.
    std::vector<ActorComp*> actors = {squad[1], single};
    BattleUtil::IncludeSquadMembers(actors);
    EXPECT_EQ(actors, (std::vector<ActorComp*>{squad[1], single, squad[0], squad[2]}));
}

}  // namespace
}  // namespace Torka
