/*
 * Exercises the battle field itself: the arithmetic of its grid and actor keys, and the life of an
 * actor from AddActor through Tick to removal. Adding gives an actor the next spawn number, the
 * lowest free slot in a group of 64 and a key built from these. Tick runs the actors in slot
 * order, sums their hit points and moves those without any into lists of the last tick's dead.
 * Tests act inside a tick through scripts on the actors, and kill by setting hit points to zero.
 */
#include "FieldTestFixture.h"

#include "Externals/OstrelLib/LErrors.h"
#include "Scripts/Battle/Component/ActorParty.h"
#include "Tests/Battle/ActorCompAccess.h"

#include <stdexcept>

namespace Torka {
namespace {

using OstrelLib::DVector2;
using OstrelLib::fixfloat;
using Grid = BattleField::Grid;
using Group = BattleField::ActorGroup;
using namespace Torka::Test;

TEST(BattleFieldGrid, ColumnsAndRowsTruncateTowardZero)
{
    EXPECT_EQ(Grid::ScaleX.RawValue(), 15123);
    EXPECT_EQ(Grid::ScaleY.RawValue(), 16384);
    struct Row
    {
        float v;
        int32_t column;
        int32_t row;
    };
    struct RowY
    {
        float y;
        int32_t row;
    };
    // Columns about 4.33 wide from x = -13 (x = 13 still reads 5, as k is truncated); rows 4 tall from
    // y = -24; up to a cell beyond the left or bottom edge still reads 0.
    for (const Row& r : {Row{-2, 2, 5}, Row{-1, 2, 5}, Row{-13, 0, 2}, Row{13, 5, 9}, Row{13.5f, 6, 9},
                         Row{-17, 0, 1}, Row{-18, -1, 1}, Row{0, 3, 6}}) {
        // The column is x times 15123/65536 plus 3, cut toward zero: x = -2 gives 2.54 and reads
        // 2, x = -17 gives -0.92 and reads 0, x = -18 gives -1.15 and reads -1. The table uses v
        // both as x and as y.
        EXPECT_EQ(Grid::GetX(F(r.v)), r.column) << r.v;
        EXPECT_EQ(Grid::GetY(F(r.v)), r.row) << r.v;
    }
    for (const RowY& r : {RowY{-24, 0}, RowY{-27, 0}, RowY{-28, -1}, RowY{23.9f, 11}, RowY{24, 12}})
        EXPECT_EQ(Grid::GetY(F(r.y)), r.row) << r.y;
    // Cell (0, 0) has index 8, and a row takes 7 indices for its 6 columns, so column 2, row 5
    // gives 2 + 35 + 8 = 45.
    EXPECT_EQ(Grid::GetIndex(P(-2, -1)), 2 + 7 * 5 + 8);
    EXPECT_EQ(Grid::GetIndex(P(100, 100)), 5 + 7 * 11 + 8);  // off the field: the nearest edge cell
    EXPECT_EQ(Grid::GetIndex(P(-100, -100)), 8);
}

TEST(BattleFieldGrid, RangesClipToTheGrid)
{
    // The four numbers are first column, first row, last column and last row, the last ones
    // included. x from -32 to 8 is cut to columns 0 to 4, and y from -24 to -22 stays in row 0.
    EXPECT_EQ(Grid::GetRange(P(-12, -23), F(20), F(1)), OstrelLib::LInt4(0, 0, 4, 0));
    EXPECT_TRUE(Grid::IsEmpty(Grid::GetRange(P(20, 0), F(1), F(1))));  // beyond the right edge
    // Both ends, x = -16 and -14, lie left of the field but truncate to column 0, so this range is
    // not empty as the one on the right is.
    EXPECT_FALSE(Grid::IsEmpty(Grid::GetRange(P(-15, 0), F(1), F(1))));
    EXPECT_EQ(Grid::GetArea(GridArea::None), OstrelLib::LInt4(0, 0, 0, 0));
    EXPECT_EQ(Grid::GetArea(static_cast<GridArea>(40)), OstrelLib::LInt4(0, 0, 0, 0));
    EXPECT_EQ(Grid::GetArea(GridArea::CenterRight), OstrelLib::LInt4(3, 4, 5, 9));
}

TEST(BattleFieldKey, KeysFollowTheWrappingArithmetic)
{
    // The spawn number sits from bit 16 up, the group in bits 8 to 15 and the slot below. From
    // 32768 the number reaches the sign bit and the key turns negative; at 65536 it is shifted out
    // altogether.
    EXPECT_EQ(Group::FieldKey(1, 0, 0), 65536);
    EXPECT_EQ(Group::FieldKey(65, 1, 0), 65 * 65536 + 256);
    EXPECT_EQ(Group::FieldKey(32767, 255, 63), 0x7FFFFF3F);
    EXPECT_EQ(Group::FieldKey(32768, 0, 5), static_cast<int32_t>(0x80000005u));
    EXPECT_EQ(Group::FieldKey(65536, 0, 0), 0);
    EXPECT_EQ(Group::FieldKey(65537, 2, 3), Group::FieldKey(1, 2, 3));  // keys repeat after 65536
}

TEST_F(FieldTest, FirstActorGetsKey65536AndThe65thOpensGroup1)
{
    ActorComp* first = Add("US_Rifle", 0, P(0, -10));
    EXPECT_EQ(first->FieldKey, 65536);
    EXPECT_EQ(Field().SpawnNumber(), 1);
    EXPECT_EQ(Field().FindFromFieldKey(65536), first);
    EXPECT_EQ(bm.Stat().ActorGroups, 1);
    ActorComp* last = nullptr;
    // Of these 64 actors 63 fill up group 0; number 65, odd and so red, takes slot 0 of group 1.
    for (int i = 2; i <= 65; ++i)
        last = Add("US_Rifle", i % 2, P(0, -10));
    EXPECT_EQ(Group(last), 1);
    EXPECT_EQ(Slot(last), 0);
    EXPECT_EQ(last->FieldKey, 65 * 65536 + 256);
    EXPECT_EQ(bm.Stat().ActorGroups, 2);
    EXPECT_EQ(Field().FindFromFieldKey(last->FieldKey), last);
    EXPECT_EQ(last->DebugName, "red_US_Rifle_65");
}

TEST_F(FieldTest, KeyLookupRejectsNonPositiveStaleAndUnknownKeys)
{
    ActorComp* a = Add("US_Rifle", 0, P(0, -10));
    // In order: zero, a negative key, the empty slot 1, group 1 which is not there yet, slot 0
    // with the wrong spawn number, and slot 64, one past the end of a group.
    for (int32_t key : {0, -65536, 65536 + 1, 65536 + 256, 2 * 65536, 65536 + 64})
        EXPECT_EQ(Field().FindFromFieldKey(key), nullptr) << key;
    EXPECT_EQ(Field().FindFromFieldKey(a->FieldKey), a);
}

TEST_F(FieldTest, FreedSlotIsReusedLowestFirstAndTicksInSlotOrder)
{
    std::vector<ActorComp*> actors;
    for (int i = 0; i < 65; ++i)
        actors.push_back(Add("US_Rifle", 0, P(0, -10)));
    ActorComp* dead = actors[5];
    const int32_t deadKey = dead->FieldKey;
    ActorCompAccess::HP(*dead) = 0;
    Field().Tick();
    EXPECT_EQ(Field().LastDeadActors(), std::vector<ActorComp*>{dead});
    EXPECT_EQ(Field().FindFromFieldKey(deadKey), nullptr);

    ActorComp* fresh = Add("US_Rifle", 1, P(0, 10));
    EXPECT_EQ(Group(fresh), 0);  // group 1 has free slots too
    EXPECT_EQ(Slot(fresh), 5);
    // The slot is the dead actor's, but the spawn number is 66 instead of 6, so the old key cannot
    // reach the newcomer.
    EXPECT_EQ(fresh->FieldKey, 5 + 66 * 65536);
    EXPECT_EQ(Field().FindFromFieldKey(deadKey), nullptr);

    std::vector<ActorComp*> order;
    for (ActorComp* a : {actors[4], fresh, actors[6], actors[64]})
        Script(a).onTick = [&order, a] { order.push_back(a); };
    Field().Tick();
    EXPECT_EQ(order, (std::vector<ActorComp*>{actors[4], fresh, actors[6], actors[64]}));
}

TEST_F(FieldTest, ActorAddedDuringTheTickWaitsForTheNextTick)
{
    ActorComp* spawner = Add("US_Rifle", 0, P(0, -10));
    ActorComp* late = Make("US_Rifle", 0, P(1, -10), 0);  // dead from the start
    bool lateTicked = false;
    Script(late).onTick = [&] { lateTicked = true; };
    std::vector<ActorComp*> seenSpawned;
    Script(spawner).onTick = [&] {
        // The spawner ticks in the second round too. A key of 0 means late has not been added yet,
        // so the test keeps it from being added twice.
        if (late->FieldKey == 0)
            Field().AddActor(late);
        seenSpawned = Field().LastSpawnedActors();
    };
    Field().Tick();
    EXPECT_EQ(seenSpawned, (std::vector<ActorComp*>{spawner, late}));
    EXPECT_TRUE(Field().LastSpawnedActors().empty());
    EXPECT_FALSE(lateTicked);
    EXPECT_TRUE(Field().LastDeadActors().empty());
    EXPECT_EQ(Field().FindFromFieldKey(late->FieldKey), late);
    EXPECT_EQ(Field().HPSum(), 100);

    Field().Tick();
    // An actor without hit points still gets its tick and is removed in the same round.
    EXPECT_TRUE(lateTicked);
    EXPECT_EQ(Field().LastDeadActors(), std::vector<ActorComp*>{late});
    EXPECT_EQ(Field().FindFromFieldKey(late->FieldKey), nullptr);
}

TEST_F(FieldTest, FailingActorIsReportedSummedAndTheLoopGoesOn)
{
    ExceptionRecorder recorder;
    ActorComp* a = Add("US_Rifle", 0, P(0, -10), 70);
    ActorComp* b = Add("US_Rifle", 1, P(0, 10), 30);
    Script(a).onTick = [a] {
        // The loss before the throw counts: the sum is 40 + 30 = 70.
        ActorCompAccess::HP(*a) = 40;
        throw std::runtime_error("boom");
    };
    bool bTicked = false;
    Script(b).onTick = [&] { bTicked = true; };
    Field().Tick();
    EXPECT_EQ(recorder.lines, std::vector<std::string>{"BattleField.TickActors: boom"});
    EXPECT_TRUE(bTicked);
    EXPECT_EQ(Field().HPSum(), 70);
    EXPECT_EQ(bm.Stat().MaxActiveActors, 2);
}

TEST_F(FieldTest, HitPointsAreTakenRightAfterEachActorsOwnTick)
{
    ActorComp* a = Add("US_Rifle", 0, P(0, -10), 100);
    ActorComp* b = Add("US_Rifle", 1, P(0, 10), 100);
    Script(b).onTick = [a, b] {
        ActorCompAccess::HP(*a) -= 60;  // a was summed already
        ActorCompAccess::HP(*b) -= 10;
    };
    // a is summed at 100 before b lowers it to 40, and b at 90 after its own loss, which makes 190
    // and not 130.
    Field().Tick();
    EXPECT_EQ(Field().HPSum(), 190);
}

TEST_F(FieldTest, QueryActorsFiltersByTeamPlayerAndType)
{
    ActorComp* rifle = Add("US_Rifle", 0, P(0, -10));
    ActorComp* tank = Add("Tank", 0, P(0, -10));
    ActorComp* crate = Add("Crate", 1, P(0, 10));
    ActorComp* jeep = Add("Jeep", 1, P(0, 10));
    using List = std::vector<ActorComp*>;
    struct Row
    {
        TargetFilter filter;
        int32_t typeBits;
        List expected;
    };
    // Bits 2 and 4 together select tank and jeep, and bit 16 the crate, which 15 leaves out.
    // player_1 picks the actors of the player with index 1; bit 32 and filter value 8 match
    // nothing.
    for (const Row& r :
         {Row{TargetFilter::all, 15, {rifle, tank, jeep}},
          Row{TargetFilter::all, 31, {rifle, tank, crate, jeep}}, Row{TargetFilter::all, 6, {tank, jeep}},
          Row{TargetFilter::none, 31, {}}, Row{TargetFilter::all, 0, {}}, Row{TargetFilter::all, 32, {}},
          Row{TargetFilter::blue, 31, {rifle, tank}}, Row{TargetFilter::red, 16, {crate}},
          Row{TargetFilter::player_1, 31, {crate, jeep}}, Row{TargetFilter::player_2, 31, {}},
          Row{static_cast<TargetFilter>(8), 31, {}}}) {
        List list;
        Field().QueryActors(r.filter, static_cast<UnitTypeBits>(r.typeBits), list);
        EXPECT_EQ(list, r.expected) << static_cast<int>(r.filter) << " " << r.typeBits;
    }
    EXPECT_EQ(Field().DebugAllActors(), (List{rifle, tank, crate, jeep}));
}

TEST_F(FieldTest, AddActorRejectsIndicesThatWouldCorruptTheMasks)
{
    ActorComp* both = Make("US_Rifle", 0, P(0, 0));
    ActorCompAccess::Team(*both) = BattleTeam::both;
    // The team is checked before anything is taken, so the rejected actor uses up no spawn number
    // and is not listed as spawned.
    EXPECT_THROW(Field().AddActor(both), OstrelLib::OutOfRangeError);
    EXPECT_EQ(Field().SpawnNumber(), 0);
    EXPECT_TRUE(Field().LastSpawnedActors().empty());
    ActorComp* orphan = Make("US_Rifle", 0, P(0, 0));
    ActorCompAccess::Player(*orphan) = nullptr;
    EXPECT_THROW(Field().AddActor(orphan), OstrelLib::NullReferenceError);
}

TEST_F(FieldTest, SquadEntersLastDeadSquadOnlyWithItsLastMember)
{
    auto spawn = std::make_shared<SpawnData>(bm.GetPlayer(0), Unit("US_Rifle"), 1, 3);
    spawn->SetSpawnPos(P(0, -10));
    ActorParty squad(spawn);
    squad.CreatePartyMembers();
    auto single = std::make_shared<SpawnData>(bm.GetPlayer(0), Unit("Tank"), 1, 1);
    single->SetSpawnPos(P(2, -10));
    ActorParty solo(single);
    solo.CreatePartyMembers();
    ASSERT_TRUE(squad.mIsSquad);
    // Without deploy time the members are produced and enter the field inside CreatePartyMembers.
    ASSERT_EQ(Field().LastSpawnedActors().size(), 4u);

    std::vector<ActorComp*> members(squad.Members().begin(), squad.Members().end());
    // The tank and the first rifle both count as dead actors, but a party of one is no squad, and
    // the rifles' squad still has two members.
    ActorCompAccess::HP(*members[0]) = 0;
    ActorCompAccess::HP(*solo.Leader()) = 0;
    Field().Tick();
    EXPECT_EQ(Field().LastDeadActors().size(), 2u);
    EXPECT_TRUE(Field().LastDeadSquad().empty());
    ActorCompAccess::HP(*members[1]) = 0;
    Field().Tick();
    EXPECT_TRUE(Field().LastDeadSquad().empty());
    ActorCompAccess::HP(*members[2]) = 0;
    Field().Tick();
    EXPECT_EQ(Field().LastDeadSquad().size(), 1u);
    EXPECT_TRUE(Field().LastDeadSquad().contains(&squad));
    Field().Tick();
    EXPECT_TRUE(Field().LastDeadSquad().empty());
    EXPECT_TRUE(Field().LastDeadActors().empty());
}

TEST_F(FieldTest, Actor32768AndLaterGetKeysThatNameNoActor)
{
    ActorComp* a = Make("US_Rifle", 0, P(0, -10));
    // One actor added, killed and revived again: each addition takes the next spawn number.
    for (int32_t n = 1; n < 32767; ++n) {
        // The loop uses up the numbers 1 to 32766, and the addition after it gets 32767, the last
        // with a positive key. The tick has to come between kill and revival, because it frees
        // slot 0.
        Field().AddActor(a);
        ActorCompAccess::HP(*a) = 0;
        Field().Tick();
        ActorCompAccess::HP(*a) = 100;
    }
    Field().AddActor(a);
    EXPECT_EQ(a->FieldKey, 32767 * 65536);
    EXPECT_EQ(Field().FindFromFieldKey(a->FieldKey), a);
    ActorComp* next = Add("US_Rifle", 0, P(0, -10));
    EXPECT_EQ(Field().SpawnNumber(), 32768);
    // Number 32768 in slot 1 sets the sign bit, and the lookup rejects keys that are not positive.
    EXPECT_EQ(next->FieldKey, static_cast<int32_t>(0x80000001u));
    EXPECT_EQ(Field().FindFromFieldKey(next->FieldKey), nullptr);
    // Still registered, ticked and removed by its slot.
    ActorCompAccess::HP(*next) = 0;
    Field().Tick();
    EXPECT_EQ(Field().LastDeadActors(), std::vector<ActorComp*>{next});
    EXPECT_EQ(Field().DebugAllActors(), std::vector<ActorComp*>{a});
}

}  // namespace
}  // namespace Torka
