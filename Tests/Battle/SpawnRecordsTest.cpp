/*
 * Checks the small records that say which unit to spawn, at what level, and where an actor is to
 * go. Texts are parsed into ids, levels and counts, and move goals are compared and resolved to
 * points. Fixed-point results are compared by raw value, so a change in rounding fails the test.
 * The draw test runs a second random generator beside the battle machine's to check both the picks
 * and the number of draws.
 */
#include "ActorTestFixture.h"

#include "Externals/OstrelLib/LErrors.h"
#include "Scripts/Battle/DeployMarking.h"
#include "Scripts/Battle/IdLvPair.h"
#include "Scripts/Battle/MovingPos.h"
#include "Scripts/Battle/UnitSpawnParam.h"

#include <gtest/gtest.h>

namespace Torka {
namespace {

using OstrelLib::DVector2;
using OstrelLib::fixangle;
using OstrelLib::fixfloat;

// "_Lv7" sets the level outright, while a sign counts from the user level: with 3, "+2" gives 5
// and "-1" gives 2. "[UserLv]" gives the user level itself, and a text without a level gives 0.
TEST(IdLvPair, LevelFormsWithAUserLevelOfThree)
{
    // The last "_Lv" splits the text, so "A_Lv2_Lv9" keeps "A_Lv2" as its id. When no plain number
    // follows it, as in "_Lvx" or "_Lv7+2", the suffix is still cut off and the level is 0.
    const struct
    {
        const char* text;
        const char* id;
        int32_t level;
    } cases[] = {
        {"Tank_Lv7", "Tank", 7},      {"Tank+2", "Tank", 5},     {"Tank-1", "Tank", 2},   {"Tank", "Tank", 0},
        {"Tank_[UserLv]", "Tank", 3}, {"A_Lv2_Lv9", "A_Lv2", 9}, {"Tank_Lvx", "Tank", 0}, {"Ta", "Ta", 0},
        {"Tank_Lv7+2", "Tank", 0},
    };
    for (const auto& c : cases) {
        const IdLvPair pair(c.text, 3);
        EXPECT_EQ(pair.Id, c.id) << c.text;
        EXPECT_EQ(pair.Lv, c.level) << c.text;
    }
    EXPECT_EQ(IdLvPair::GetLv("Tank+2"), 3);  // user level 1
    EXPECT_EQ(IdLvPair::GetId("Tank_Lv4"), "Tank");
    // One character is too short, whereas the two of "Ta" above are accepted.
    EXPECT_THROW(IdLvPair("T", 3), OstrelLib::OutOfRangeError);
    // A bad number after a sign throws, unlike one after "_Lv".
    EXPECT_THROW(IdLvPair("Tank+x", 3), OstrelLib::FormatError);
}

TEST(MovingPos, EqualityByFlag)
{
    ActorComp actorComp;
    ActorComp* actor = &actorComp;
    const DVector2 p(fixfloat(1), fixfloat(2));
    // Two Move targets at the same point, the first without and the second with an actor: equal (the
    // other's actor is not looked at); the other way round they differ.
    MovingPos withoutActor = MovingPos::Make(p, MovingPos::Flags::Move);
    MovingPos withActor = withoutActor;
    withActor.Actor = actor;
    EXPECT_TRUE(withoutActor.Equals(withActor));
    EXPECT_FALSE(withActor.Equals(withoutActor));
    EXPECT_TRUE(MovingPos::Stop.Equals(MovingPos::Make(MovingPos::Flags::Stop)));
    EXPECT_FALSE(MovingPos::Stop.Equals(MovingPos::Empty));
    // A Move goal made from a null actor counts as empty instead of failing.
    EXPECT_TRUE(MovingPos::Make(nullptr, MovingPos::Flags::Move).IsEmpty());
    EXPECT_EQ(MovingPos::Make(p, MovingPos::Flags::RotateOnly).Pos(), p);
    EXPECT_EQ(DeployMarking::Ground(p).GetMarkingPos(), p);
    // No marking gives the zero point, so the position alone cannot tell it from a marking at the
    // origin.
    EXPECT_EQ(DeployMarking::None.GetMarkingPos(), DVector2());
}

TEST(MovingPos, SelectKeepsBothThePointAndTheActor)
{
    ActorComp actorComp;
    const DVector2 p(fixfloat(1), fixfloat(2));
    const MovingPos selected = MovingPos::Select(p, &actorComp, MovingPos::Flags::Move);
    EXPECT_EQ(selected.Actor, &actorComp);
    EXPECT_EQ(selected.Vector, p);
    EXPECT_EQ(selected.Flag, MovingPos::Flags::Move);
    // Without an actor the goal resolves to the point.
    const MovingPos pointOnly = MovingPos::Select(p, nullptr, MovingPos::Flags::Move);
    EXPECT_EQ(pointOnly.Actor, nullptr);
    EXPECT_EQ(pointOnly.Pos(), p);
}

using FollowOffsetTest = Torka::Test::ActorTest;

TEST_F(FollowOffsetTest, OffsetTurnsWithTheFollowedActorsBox)
{
    // The box at (10, -5) maps a local (x, y) to ((x c + y s) + 10, (-x s + y c) - 5) with c, s the
    // table cosine and sine of the heading, each product rounded.
    const struct
    {
        // A full turn is 65536 steps, so 0x2000 is an eighth of a turn and -0x8000 a half.
        int16_t heading;
        // Raw 65536 is 1.0. In the first row the offset (2, 3) is scaled by 65535/65536 to 131070
        // and 196605; adding the box's 655360 and -327680 gives 786430 and -131075.
        int32_t offsetX, offsetY;  // raw
        int32_t x, y;              // raw
    } cases[] = {
        {0, 131072, 196608, 786430, -131075},        // c = 65535, s = 0
        {0x2000, 6553, -98304, 590484, -401824},     // c = s = 46340
        {0x4000, 6553, -98304, 557058, -334233},     // c = 0, s = 65535
        {-0x8000, 6553, -98304, 648807, -229377},    // c = -65535, s = 0
        {-0x4000, 131072, 196608, 458755, -196610},  // c = 0, s = -65535
    };
    ActorComp* tank = Spawn("US_Tank");
    ASSERT_NE(tank, nullptr);
    for (const auto& c : cases) {
        // The same tank serves all cases, so SetPos has to update its box each time, or Pos()
        // would answer with the previous heading.
        tank->SetPos(DVector2(fixfloat(10), fixfloat(-5)), fixangle(c.heading));
        MovingPos goal = MovingPos::Make(tank, MovingPos::Flags::MoveToOffset);
        goal.FollowOffset = DVector2(fixfloat::FromValue(c.offsetX), fixfloat::FromValue(c.offsetY));
        const DVector2 pos = goal.Pos();
        EXPECT_EQ(pos.X.RawValue(), c.x) << c.heading;
        EXPECT_EQ(pos.Y.RawValue(), c.y) << c.heading;
    }
}

// Both failures throw the same type, so the message is compared to tell the missing actor from the
// missing box.
TEST(MovingPos, FollowOffsetWithoutActorOrBoxFails)
{
    MovingPos goal = MovingPos::Make(MovingPos::Flags::MoveToOffset);
    try {
        goal.Pos();
        FAIL() << "a follow offset without an actor gave a position";
    } catch (const OstrelLib::NullReferenceError& e) {
        EXPECT_STREQ(e.what(), "MovingPos.Pos: a MoveToOffset goal has no actor to follow");
    }
    // A bare ActorComp has no box, so the goal gets past the actor check and fails at the next
    // one. Its DebugName is set because the message quotes it.
    ActorComp boxless;
    boxless.DebugName = "blue_US_Tank_0";
    goal.Actor = &boxless;
    try {
        goal.Pos();
        FAIL() << "a follow offset without a box gave a position";
    } catch (const OstrelLib::NullReferenceError& e) {
        EXPECT_STREQ(e.what(), "MovingPos.Pos: the followed actor blue_US_Tank_0 has no box (UnitBounds) for "
                               "its follow offset");
    }
}

class UnitSpawnDrawTest : public ::testing::Test
{
protected:
    // Declared before the machine, which is built from it: members are initialised in the order of
    // declaration.
    std::shared_ptr<BattleDatasheet> sheet = Torka::Test::MakeDatasheet();
    BattleMachine bm{sheet};
};

TEST_F(UnitSpawnDrawTest, OneDrawPerGroup)
{
    bm.SetRandSeed(9);
    // A separate generator in the machine's state, taken after seeding and before GetUnits draws.
    // Each draw made on it below must follow the order of the groups.
    OstrelLib::LRandom::Inst expected = bm.Random();
    // "+" separates groups and "|" the choices within one, so this text has three groups. "*3"
    // belongs to E alone; F keeps a count of 1.
    const UnitSpawnParam param("A|B|C+D+E*3|F");
    const auto units = param.GetUnits(bm);
    ASSERT_EQ(units.size(), 3u);
    const char* first[] = {"A", "B", "C"};
    EXPECT_EQ(units[0].Id, first[expected.RandIndex(3)]);
    EXPECT_EQ(units[1].Id, "D");
    expected.RandIndex(1);  // a group of one draws too
    const int32_t last = expected.RandIndex(2);
    EXPECT_EQ(units[2].Id, last == 0 ? "E" : "F");
    EXPECT_EQ(units[2].Count, last == 0 ? 3 : 1);
    EXPECT_EQ(bm.Random().RandUInt64(), expected.RandUInt64());  // exactly three draws were made

    IdSet ids;
    // Collects the ids of all choices, A to F, with no machine to draw from.
    param.GetUnitIds(ids);
    EXPECT_EQ(ids.size(), 6u);
    EXPECT_EQ(UnitSpawnParam("A+B").GetOneUnit(bm).Id, "A");
}

}  // namespace
}  // namespace Torka
