/*
 * Checks how road items in a datasheet become map entrances, and how those entrances then choose
 * positions, carry effects, block, queue units and change owner. The fixture builds a field with
 * six road items, starts the battle and records renderer callbacks as strings, so tests can
 * compare both state and the order of notifications. Time is driven by hand: SetTick moves the
 * clock, ten ticks to the second, and a separate Tick call lets an entrance act on it. Nearly all
 * expectations address entrances by index, so they depend on the order in which the sheet lists
 * its road items.
 */
#include "FieldTestFixture.h"

#include "Externals/OstrelLib/LErrors.h"
#include "Externals/OstrelLib/LRandom.h"
#include "Scripts/Battle/AIPathFinder.h"
#include "Scripts/Battle/BattleMapDesign.h"
#include "Scripts/Battle/BattleUtilEntrance.h"
#include "Scripts/Battle/Component/ActorParty.h"
#include "Tests/Battle/ActorCompAccess.h"

#include <fmt/format.h>

namespace Torka {
namespace {

using OstrelLib::DVector2;
using OstrelLib::fixangle;
using OstrelLib::fixfloat;
using namespace Torka::Test;

// The meaning of x and y depends on the type: road items use them as a field position, while
// roadSize uses them as a width and a length.
std::shared_ptr<MapDesignData> Item(MapItemType type, MapItemType linkTo, float x, float y)
{
    auto item = std::make_shared<MapDesignData>();
    item->type = type;
    item->linkTo = linkTo;
    item->x = x;
    item->y = y;
    return item;
}

// Each callback becomes a word and an entrance index or unit name, such as "Block 0". All kinds
// share one list, so a test can check the order between different kinds as well as the count of
// one.
class EntranceRenderer : public RecordingRenderer
{
public:
    void OnMapEntrancePlace(MapEntrance* e) override { events.push_back(fmt::format("Place {}", e->Index)); }
    void OnMapEntranceOwnerChanged(MapEntrance* e) override
    {
        events.push_back(fmt::format("Owner {}", e->Index));
    }
    void OnMapEntranceBlockChanged(MapEntrance* e) override
    {
        events.push_back(fmt::format("Block {}", e->Index));
    }
    void OnMapEntranceApplyEffectChanged(MapEntrance* e) override
    {
        events.push_back(fmt::format("Effect {}", e->Index));
    }
    void OnActorProduceCancelled(ActorComp* actor) override
    {
        events.push_back("Cancelled " + actor->DebugName);
    }
};

// Six road items in the order of the blue half (left side, right side, base, centre, left back, right
// back) and the other layout items.
class MapDesignTest : public FieldTest
{
protected:
    EntranceRenderer renderer;

    // Static because its result is an argument to the base constructor, before the fixture itself
    // exists.
    static std::shared_ptr<BattleDatasheet> MapSheet()
    {
        auto s = MakeFieldDatasheet();
        // Two seconds are 20 ticks, the wait that the queue test counts on.
        s->UnitData.at("US_Rifle")->deployTime = 2.0f;
        const auto road = MapItemType::road;
        // Position in this list fixes the indices: road item k, counted from zero, yields entrance
        // 2k for blue and 2k + 1 for red. The centre item is k = 3, hence entrances 6 and 7.
        // Inserting or reordering road items shifts the numbers used throughout the tests.
        s->MapDesignData.insert(
            s->MapDesignData.end(),
            {Item(road, MapItemType::side, -8, -10), Item(road, MapItemType::side, 8, -10),
             Item(road, MapItemType::base, 0, -16), Item(road, MapItemType::center, 0, -3),
             Item(road, MapItemType::back, -5, -20), Item(road, MapItemType::back, 5, -20),
             Item(MapItemType::roadSize, MapItemType::none, 3, 4),
             Item(MapItemType::roadAdjust, MapItemType::none, 0, 1),
             Item(MapItemType::block, MapItemType::none, 5, 3)});
        return s;
    }

    // The renderer must be set before StartBattle, or the twelve Place events raised while the
    // entrances are made would not be recorded. It is passed in the body because members are
    // constructed only after the base class.
    MapDesignTest() : FieldTest(MapSheet())
    {
        bm.SetTutorialMode(true);
        bm.SetRenderer(&renderer);
        bm.StartBattle();
    }

    BattleMapDesign& Map() { return bm.MapDesign(); }
    // Dereferences the lookup, which gives null outside 0 to 11, so this is only for indices known
    // to exist. Tests of bad indices call GetEntrance directly.
    MapEntrance& E(int32_t index) { return *Map().GetEntrance(index); }
    // Returns a filtered copy in recorded order and leaves the recorded list as it was.
    std::vector<std::string> Events(const std::string& prefix)
    {
        std::vector<std::string> out;
        // Searching backwards from position 0 can match only at the very start, so this is a test
        // for a leading prefix.
        for (const auto& e : renderer.events)
            if (e.rfind(prefix, 0) == 0)
                out.push_back(e);
        return out;
    }
};

TEST_F(MapDesignTest, SixRoadItemsGiveTwelveMirroredEntrances)
{
    // An assertion rather than an expectation, since the loop below dereferences all twelve
    // entrances.
    ASSERT_EQ(Map().Entrances().size(), 12u);
    EXPECT_EQ(Events("Place").size(), 12u);
    for (int32_t i = 0; i < 12; i += 2) {
        EXPECT_EQ(E(i).Index, i);
        EXPECT_EQ(E(i + 1).Pos, -E(i).Pos) << i;
        EXPECT_EQ(E(i).LinkTo, E(i + 1).LinkTo);
        EXPECT_EQ(E(i).SourceTeam, BattleTeam::blue);
        EXPECT_EQ(E(i + 1).SourceTeam, BattleTeam::red);
        EXPECT_TRUE(E(i).IsManagedEntrance());
    }
    struct Row
    {
        int32_t index;
        fixangle dir;
    };
    // The two directions of a mirrored pair lie 180 degrees apart, for example -170 and 10 for the
    // centre pair.
    for (const Row& r : {Row{0, fixangle::D90}, Row{1, fixangle::D_90}, Row{4, fixangle::D0},
                         Row{5, fixangle::D180}, Row{6, fixangle::degree(-170)}, Row{7, fixangle::degree(10)},
                         Row{8, fixangle::D0}, Row{11, fixangle::D180}})
        EXPECT_EQ(E(r.index).Dir, r.dir) << r.index;
    EXPECT_EQ(E(6).Team, BattleTeam::both);
    EXPECT_EQ(E(7).Team, BattleTeam::both);
    // Centre entrances belong to both teams, so either team's query returns the pair, including
    // the one whose SourceTeam is the opponent.
    EXPECT_EQ(Map().GetEntrance(BattleTeam::red, {MapItemType::center}),
              (std::vector<MapEntrance*>{&E(6), &E(7)}));
    EXPECT_EQ(Map().GetEntrance(BattleTeam::blue, {MapItemType::center}),
              (std::vector<MapEntrance*>{&E(6), &E(7)}));
    EXPECT_EQ(Map().GetEntrance(12), nullptr);
    EXPECT_EQ(Map().GetEntrance(-1), nullptr);
    // Side entrances measure the nearest choice from the adjusted road point, mirrored for red.
    EXPECT_EQ(E(0).RoadAdjustPos, P(-8, -9));
    // The roadAdjust item (0, 1) moves blue's (-8, -10) to (-8, -9); red gets the negated point.
    // Back entrances are not adjusted.
    EXPECT_EQ(E(1).RoadAdjustPos, P(8, 9));
    EXPECT_EQ(E(8).RoadAdjustPos, E(8).Pos);
    EXPECT_EQ(E(0).LinkBuilding, bm.GetPlayTeam(BattleTeam::blue)->LeftBunker());
    // Mirroring swaps the side of the linked building: entrance 0 hangs on blue's left bunker, its
    // partner on red's right one.
    EXPECT_EQ(E(1).LinkBuilding, bm.GetPlayTeam(BattleTeam::red)->RightBunker());
    ASSERT_NE(bm.PathFinder().CenterBound(), nullptr);
    EXPECT_EQ(bm.PathFinder().CenterBound()->SizeX(), F(2.5f));
}

TEST_F(MapDesignTest, SequenceTypesNameTheirListIndices)
{
    struct Row
    {
        SequenceEntranceType type;
        int32_t blue;
        int32_t red;
    };
    // The front types name the opponent's side entrances, seen from the asking team. Blue's
    // left_front is 3, the mirror of (8, -10), which lies at (-8, 10) on blue's left.
    for (const Row& r :
         {Row{SequenceEntranceType::left_back, 8, 9}, Row{SequenceEntranceType::right_back, 10, 11},
          Row{SequenceEntranceType::left_side, 0, 1}, Row{SequenceEntranceType::right_side, 2, 3},
          Row{SequenceEntranceType::center_front, 6, 7}, Row{SequenceEntranceType::left_front, 3, 2},
          Row{SequenceEntranceType::right_front, 1, 0}}) {
        EXPECT_EQ(Map().GetSequenceEntrance(0, r.type), &E(r.blue)) << static_cast<int>(r.type);
        EXPECT_EQ(Map().GetSequenceEntrance(1, r.type), &E(r.red)) << static_cast<int>(r.type);
    }
    EXPECT_EQ(Map().GetSequenceEntrance(0, SequenceEntranceType::none), nullptr);
    EXPECT_EQ(Map().GetRoadEntrance(BattleTeam::red, true, false), &E(9));
    EXPECT_EQ(Map().GetRoadEntrance(BattleTeam::blue, false, true), &E(2));
    // The back entrance on the same side of the field: red's left one lies at x > 0.
    EXPECT_EQ(BattleUtil::GetAlternateBackEntrance(bm, BattleTeam::blue, P(-1, 0)), &E(8));
    EXPECT_EQ(BattleUtil::GetAlternateBackEntrance(bm, BattleTeam::red, P(3, 0)), &E(9));
    EXPECT_EQ(BattleUtil::GetAlternateBackEntrance(bm, BattleTeam::red, P(-3, 0)), &E(11));
}

TEST_F(MapDesignTest, FallenLeftBunkerHandsEntranceZeroToRed)
{
    // A block and an effect are put on first to show that a change of owner removes both.
    E(0).Block(F(10));
    E(0).ApplyEffect("E_Boost", 3, F(5), UnitTypeBits::all);
    renderer.events.clear();
    ActorComp* bunker = bm.GetPlayTeam(BattleTeam::blue)->LeftBunker();
    // Health is set to zero directly, so the death call finds a bunker that is already down
    // without running any damage logic.
    ActorCompAccess::HP(*bunker) = 0;
    bm.OnActorDeath(bunker);
    EXPECT_EQ(E(0).Team, BattleTeam::red);
    EXPECT_EQ(E(0).SourceTeam, BattleTeam::blue);
    EXPECT_EQ(E(0).LinkBuilding, nullptr);
    EXPECT_TRUE(E(0).CanUse());
    EXPECT_FALSE(E(0).AppliedEffect());
    EXPECT_EQ(E(0).RoadAdjustPos, P(-8, 8.5f));  // y mirrored, then 0.5 towards red
    // The block and the effect are cleared before the new owner is announced.
    EXPECT_EQ(renderer.events, (std::vector<std::string>{"Block 0", "Effect 0", "Owner 0"}));
    EXPECT_EQ(E(2).Team, BattleTeam::blue);
    // Once only: the link is gone.
    renderer.events.clear();
    Map().UpdateEntranceOwnership();
    EXPECT_TRUE(renderer.events.empty());
    // The captured entrance keeps its index, so it comes first in red's list, ahead of red's own
    // side entrances.
    EXPECT_EQ(Map().GetEntrance(BattleTeam::red, {MapItemType::side}),
              (std::vector<MapEntrance*>{&E(0), &E(1), &E(3)}));
}

TEST_F(MapDesignTest, VehiclesWithinTwentyTicksLandBesideTheEntrance)
{
    MapEntrance& e = E(0);  // facing +x, so its right points to -y
    bm.SetTick(100);
    EXPECT_EQ(e.QueryPos(UnitType::heavy), e.Pos);
    bm.SetTick(110);
    // Drawing from a copy of the generator predicts the offset without advancing the battle's own
    // state. The draw must use the same range and come before QueryPos for the two to agree.
    OstrelLib::LRandom::Inst expected = bm.Random();
    const fixfloat r = OstrelLib::LFixRandom::RandFixFloat(expected, -fixfloat::One, fixfloat::One);
    const DVector2 second = e.QueryPos(UnitType::light);
    EXPECT_EQ(second, e.Pos + DVector2::AngleVector(fixangle::FromValue(-0x8000)) * r);
    // The offset is purely sideways: the entrance faces along x, so only y may change, by at most
    // one unit.
    EXPECT_EQ(second.X, e.Pos.X);
    EXPECT_LE((second.Y - e.Pos.Y).Abs(), fixfloat::One);
    EXPECT_EQ(bm.Random().State().s0, expected.State().s0);  // one draw
    bm.SetTick(125);
    // Tick 125 is 25 after the first vehicle but only 15 after the second. The exact position
    // shows that the displaced vehicle at 110 did not restart the window.
    EXPECT_EQ(e.QueryPos(UnitType::heavy), e.Pos);
    bm.SetTick(150);
    EXPECT_EQ(e.QueryPos(UnitType::infantry), e.Pos);
    bm.SetTick(151);
    EXPECT_EQ(e.QueryPos(UnitType::heavy), e.Pos);  // the infantry did not restart the 20 ticks
}

TEST_F(MapDesignTest, EntranceEffectServesItsCountOfTargetedUnits)
{
    MapEntrance& e = E(8);
    bm.SetTick(10);
    e.ApplyEffect("E_Smoke", 2, F(0), UnitTypeBits::light);
    // A unit type outside the mask gets nothing and uses up none of the count, which is still 2 on
    // the next line.
    EXPECT_EQ(e.QueryEffect(UnitType::infantry), std::nullopt);
    EXPECT_EQ(e.ApplyCount(), 2);
    EXPECT_EQ(e.QueryEffect(UnitType::light), "E_Smoke");
    EXPECT_EQ(e.QueryEffect(UnitType::light), "E_Smoke");
    EXPECT_FALSE(e.AppliedEffect());
    EXPECT_EQ(e.QueryEffect(UnitType::light), std::nullopt);
    // One application and four queries give only two events, so a query that merely lowers the
    // count is not reported.
    EXPECT_EQ(Events("Effect"), (std::vector<std::string>{"Effect 8", "Effect 8"}));

    e.ApplyEffect("E_Smoke", 5, F(1), UnitTypeBits::all);  // expires at tick 20
    bm.SetTick(19);
    e.Tick();
    EXPECT_TRUE(e.AppliedEffect());
    bm.SetTick(20);
    // Expiry takes effect in Tick, and the end tick itself already counts as expired.
    e.Tick();
    EXPECT_FALSE(e.AppliedEffect());
}

TEST_F(MapDesignTest, BlockLastsItsTicksAndReportsWhatRemains)
{
    MapEntrance& e = E(2);
    bm.SetTick(10);
    e.Block(F(2.5f));
    // 2.5 seconds are 25 ticks, added to the current tick 10.
    EXPECT_EQ(e.BlockTick(), 35);
    // A blocked entrance drops out of the team's list, leaving only the other side entrance.
    EXPECT_TRUE(Map().GetEntrance(BattleTeam::blue, {MapItemType::side}) == std::vector<MapEntrance*>{&E(0)});
    bm.SetTick(12);
    // 35 - 12 leaves 23 ticks. Comparing raw values pins the rounding too: the result is 23 times
    // the raw length of one tick.
    EXPECT_EQ(e.BlockRemainSec().RawValue(), 23 * 6553);
    bm.SetTick(34);
    Map().Tick();
    EXPECT_TRUE(e.Blocked());
    bm.SetTick(35);
    Map().Tick();
    EXPECT_TRUE(e.CanUse());
    bm.SetTick(40);
    // The clock stays at 40 here, which shows that the block is lifted by the Tick call and not by
    // time moving on.
    e.Block(F(0));  // until the next entrance tick
    EXPECT_TRUE(e.Blocked());
    Map().Tick();
    EXPECT_TRUE(e.CanUse());
}

TEST_F(MapDesignTest, BlockingRestartsQueuedUnitsAtTheirBackEntrance)
{
    auto spawn = std::make_shared<SpawnData>(bm.GetPlayer(0), Unit("US_Rifle"), 1, 2);
    spawn->SetSpawnPos(&E(0));
    ActorParty squad(spawn);
    squad.CreatePartyMembers();  // production queues both members at E(0), due at tick 20
    bm.SetTick(5);
    ASSERT_EQ(E(0).DeployingUnits().size(), 2u);
    renderer.events.clear();

    // The units are moved inside this call, without a Tick. Entrance 8 is the back entrance on the
    // same side of the field, and the 30 seconds outlast the rest of the test.
    E(0).Block(F(30));
    EXPECT_TRUE(E(0).DeployingUnits().empty());
    const std::vector<ActorComp*> members(squad.Members().begin(), squad.Members().end());
    EXPECT_EQ(E(8).DeployingUnits(), members);
    EXPECT_EQ(Events("Cancelled").size(), 2u);
    EXPECT_EQ(spawn->Entrance, &E(8));
    EXPECT_EQ(squad.Members()[0]->Pos(), E(8).Pos);
    EXPECT_EQ(squad.Members()[0]->Dir(), fixangle::D0);

    // The wait starts afresh at the move: 5 + 20 = 25, and the 5 ticks already spent at the old
    // entrance are lost. At 24 both units must still be queued.
    bm.SetTick(24);  // the unit's deploy time is 2 s: 20 ticks
    Map().Tick();
    EXPECT_EQ(E(8).DeployingUnits().size(), 2u);
    bm.SetTick(25);
    Map().Tick();
    EXPECT_TRUE(E(8).DeployingUnits().empty());
    // The bases, made at the start, entered the field before them.
    const auto& spawned = Field().LastSpawnedActors();
    ASSERT_GE(spawned.size(), 2u);
    // Both units come out in the same tick and in the order in which they were queued.
    EXPECT_EQ(std::vector<ActorComp*>(spawned.end() - 2, spawned.end()), members);
}

TEST_F(MapDesignTest, FreeStandingEntrancesKeepNoQueue)
{
    MapEntrance* made = MapEntrance::Make(&bm, P(1, 2), fixangle::D90);
    EXPECT_EQ(made->Team, BattleTeam::none);
    EXPECT_EQ(made->LinkTo, MapItemType::none);
    EXPECT_FALSE(made->IsManagedEntrance());
    // An entrance made this way has no deploy queue, so starting a deployment on it throws.
    EXPECT_THROW(made->StartDeploy(nullptr, F(1), [] {}), OstrelLib::InvalidOperationError);
    EXPECT_EQ(made->FrontPos(F(2)), P(1, 2) + DVector2::AngleVector(fixangle::D90) * F(2));
}

TEST_F(MapDesignTest, NearestEntrancePenalisesTheFarSideOfTheField)
{
    MapEntrance* side = MapEntrance::Make(&bm, P(6, -10), fixangle::D_90);
    MapEntrance* back = MapEntrance::Make(&bm, P(-3, -22), fixangle::D0);
    const std::vector<MapEntrance*> both{side, back};
    EXPECT_EQ(BattleMapDesign::GetNearestEntrance(both, P(-4, -10)), back);  // side 100 + 10000 vs back 145
    // From x = 4 the side entrance is on the near half, at squared distance 4, so no penalty
    // applies to it.
    EXPECT_EQ(BattleMapDesign::GetNearestEntrance(both, P(4, -10)), side);
    EXPECT_EQ(BattleMapDesign::GetNearestEntrance({side, side}, P(0, 0)), side);
    EXPECT_EQ(BattleMapDesign::GetNearestEntrance({}, P(0, 0)), nullptr);

    // The area of a back entrance facing +y: 3 wide, from 2 behind to 4 ahead, edges outside (the table
    // cosine of 0 is one raw unit short of 1, so a point exactly 4 ahead reads just inside).
    bool selected = true;
    // The roadSize item (3, 4) gives the width and the reach ahead. The point is 3 ahead of (-5,
    // -20), within the 4; the next one, at 4.1, is outside, yet only the flag reports that.
    EXPECT_EQ(Map().GetNearestEntrance({&E(8)}, P(-5, -17), selected), &E(8));
    EXPECT_TRUE(selected);
    Map().GetNearestEntrance({&E(8)}, P(-5, -15.9f), selected);
    EXPECT_FALSE(selected);
    // The half width is 1.5: an offset of 1.4 is inside and 1.6 outside. Behind, 1.9 is inside and
    // 2.1 outside.
    EXPECT_TRUE(Map().CheckEntranceArea(&E(8), P(-6.4f, -21.9f)));
    EXPECT_FALSE(Map().CheckEntranceArea(&E(8), P(-6.6f, -20)));
    EXPECT_FALSE(Map().CheckEntranceArea(&E(8), P(-5, -22.1f)));
    EXPECT_TRUE(Map().CheckEntranceArea(&E(0), P(-5, -10)));  // 3 ahead of a side entrance facing +x
    // The area turns with the entrance: 3 along y is sideways here and exceeds the half width of
    // 1.5.
    EXPECT_FALSE(Map().CheckEntranceArea(&E(0), P(-8, -7)));
    Map().GetNearestEntrance({}, P(0, 0), selected);
    EXPECT_FALSE(selected);

    // A copy, so changing deployArea does not alter the unit data held by the datasheet.
    UnitData tank = *Unit("Tank");
    tank.deployArea = DeployArea::road;
    EXPECT_EQ(BattleUtil::GetNearestEntrance(bm, BattleTeam::blue, tank, P(7, -11)), 2);
    tank.deployArea = DeployArea::anywhere;
    // Units that may deploy anywhere are tied to no entrance, which is reported as -1.
    EXPECT_EQ(BattleUtil::GetNearestEntrance(bm, BattleTeam::blue, tank, P(7, -11)), -1);
}

TEST_F(MapDesignTest, MultiDeployReplacesUnusableSideEntrancesByMovedBackOnes)
{
    const BattlePlayer& blue = *bm.GetPlayer(0);
    // The slots run from left to right: left side, left back, right back, right side.
    EXPECT_EQ(BattleUtil::GetDeployMultiEntrances(blue, false),
              (std::array<MapEntrance*, 4>{&E(0), &E(8), &E(10), &E(2)}));
    EXPECT_EQ(BattleUtil::GetDeployBackEntrances(*bm.GetPlayer(1)),
              (std::array<MapEntrance*, 2>{&E(9), &E(11)}));
    E(0).Block(F(5));
    const auto blocked = BattleUtil::GetDeployMultiEntrances(blue, false);
    EXPECT_EQ(blocked[0]->Pos, E(8).Pos + DVector2::AngleVector(fixangle::D90) * fixfloat(-5));
    EXPECT_EQ(blocked[0]->LinkTo, MapItemType::back);
    EXPECT_EQ(blocked[0]->Team, BattleTeam::blue);
    EXPECT_EQ(blocked[0]->Dir, fixangle::D0);
    EXPECT_FALSE(blocked[0]->IsManagedEntrance());
    EXPECT_EQ(blocked[3], &E(2));
    const auto prevented = BattleUtil::GetDeployMultiEntrances(blue, true);
    EXPECT_EQ(prevented[3]->Pos, E(10).Pos + DVector2::AngleVector(fixangle::D90) * fixfloat(5));
}

// Needs no fixture, as these helpers work from their arguments alone, without a battle.
TEST(BattleUtilEntrance, DeployAreasNameTheirEntranceKinds)
{
    using Kinds = std::optional<std::vector<MapItemType>>;
    const Kinds back{{MapItemType::back}};
    const Kinds road{{MapItemType::side, MapItemType::back}};
    struct Row
    {
        DeployArea area;
        Kinds kinds;
    };
    // An empty optional means that the area is not bound to entrances; it differs from an empty
    // list of kinds.
    for (const Row& r : {Row{DeployArea::normal, back}, Row{DeployArea::multiNormal, back},
                         Row{DeployArea::center, Kinds{{MapItemType::center}}}, Row{DeployArea::road, road},
                         Row{DeployArea::multiRoad, road}, Row{DeployArea::none, std::nullopt},
                         Row{DeployArea::anywhere, std::nullopt}, Row{DeployArea::allyArea, std::nullopt}})
        EXPECT_EQ(BattleUtil::GetEntranceType(r.area), r.kinds) << static_cast<int>(r.area);
    EXPECT_EQ(BattleUtil::GetTeamForPos(P(0, 0.1f)), BattleTeam::red);
    // The middle line itself counts as blue's half; red's begins just above y = 0.
    EXPECT_EQ(BattleUtil::GetTeamForPos(P(0, 0)), BattleTeam::blue);
    UnitData unit;
    unit.deployArea = DeployArea::allyArea;
    // allyArea counts as deploying anywhere, although it is a separate value from
    // DeployArea::anywhere.
    EXPECT_TRUE(BattleUtil::IsDeployAnywhere(unit));
    unit.deployArea = DeployArea::center;
    EXPECT_FALSE(BattleUtil::IsDeployAnywhere(unit));
}

}  // namespace
}  // namespace Torka
