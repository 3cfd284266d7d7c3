/*
 * Checks how the battle field finds actors: the nearest one, lists, counts, grid cells and
 * collision pairs. Actors are placed at chosen points, their hit points, flags or bounds are set
 * directly, and the answers are compared with the expected actors, lists in slot order. Grid
 * queries see positions as of the last Field().Tick(), so a move shows after the next one, while a
 * check on one given actor works without it. Param builds a wide request, and a test then changes
 * the fields it is about.
 */
#include "FieldTestFixture.h"

#include "Externals/OstrelLib/LErrors.h"
#include "Scripts/Battle/AIPathFinder.h"
#include "Scripts/Battle/BattlePlayer.h"

namespace Torka {
namespace {

using OstrelLib::DVector2;
using OstrelLib::fixangle;
using OstrelLib::fixfloat;
using List = std::vector<ActorComp*>;
using namespace Torka::Test;

class FieldQueryTest : public FieldTest
{
protected:
    FieldQueryTest() { sheet->UnitData.at("Jeep")->hitRadius = 0.5f; }

    // Both teams and type bits 0 to 4 are accepted, so range and condition decide unless a test
    // narrows the request.
    QueryActorParam Param(DVector2 pos, float rangeMax, QueryCondition condition = QueryCondition::None)
    {
        QueryActorParam p;
        p.Pos = pos;
        p.TargetFilter = TargetFilter::all;
        p.TypeBits = static_cast<UnitTypeBits>(31);
        p.RangeMax = F(rangeMax);
        p.Condition = condition;
        return p;
    }
};

TEST_F(FieldQueryTest, NearestTieGoesToTheLowerGroupThenSlotWhereverTheyStand)
{
    // These fill slots 0 to 62 of group 0, which leaves slot 63 for inGroup0 and makes inGroup1
    // open group 1.
    for (int i = 0; i < 63; ++i)
        Add("US_Rifle", 0, P(10, 20));
    ActorComp* inGroup0 = Add("US_Rifle", 1, P(2, -10));
    ActorComp* inGroup1 = Add("US_Rifle", 1, P(-2, -10));
    ASSERT_EQ(Group(inGroup1), 1);
    for (bool swapped : {false, true}) {
        // Both stand 2 away from (0, -10), but in columns 3 and 2. Trading places reverses the
        // order in which a scan over cells would meet them, so an unchanged winner shows that slot
        // order settles the tie.
        if (swapped)
            std::swap(ActorCompAccess::Pos(*inGroup0), ActorCompAccess::Pos(*inGroup1));
        Field().Tick();
        EXPECT_EQ(Field().QueryNearestActor(TargetFilter::red, UnitTypeBits::all, nullptr, P(0, -10), F(0),
                                            F(5), QueryCondition::None),
                  inGroup0)
            << swapped;
    }
    // The excepted actor is never chosen.
    EXPECT_EQ(Field().QueryNearestActor(TargetFilter::red, UnitTypeBits::all, inGroup0, P(0, -10), F(0), F(5),
                                        QueryCondition::None),
              inGroup1);
}

TEST_F(FieldQueryTest, RangeMinCountsTheHitRadiusWithIncludeHitRadius)
{
    ActorComp* jeep = Add("Jeep", 1, P(0, 0));
    Field().Tick();
    struct Row
    {
        float distance;
        QueryCondition condition;
        QueryActorStatus expected;
    };
    // With IncludeHitRadius the jeep's radius of 0.5 moves both limits out, from 2 and 5 to 2.5
    // and 5.5: 2.4 and 5.6 fail, 2.6 and 5.4 pass. With NotTargetable the minimum stays at 2, and
    // with None it is not tested at all, so 1.0 passes.
    for (const Row& r : {Row{2.4f, QueryCondition::IncludeHitRadius, QueryActorStatus::InvalidDistance},
                         Row{2.6f, QueryCondition::IncludeHitRadius, QueryActorStatus::Valid},
                         Row{2.4f, QueryCondition::NotTargetable, QueryActorStatus::Valid},
                         Row{1.9f, QueryCondition::NotTargetable, QueryActorStatus::InvalidDistance},
                         Row{1.0f, QueryCondition::None, QueryActorStatus::Valid},
                         Row{5.4f, QueryCondition::IncludeHitRadius, QueryActorStatus::Valid},
                         Row{5.6f, QueryCondition::IncludeHitRadius, QueryActorStatus::InvalidDistance}}) {
        QueryActorParam p = Param(P(r.distance, 0), 5, r.condition);
        p.RangeMin = F(2);
        EXPECT_EQ(Field().CheckActorValidity(jeep, p), r.expected)
            << r.distance << " " << static_cast<int>(r.condition);
    }
}

TEST_F(FieldQueryTest, FiltersApplyOnlyWhenAConditionFlagIsSet)
{
    ActorComp* rifle = Add("US_Rifle", 1, P(0, 2), 100);
    ActorCompAccess::HP(*rifle) = 50;
    Field().Tick();
    const IdSet otherIds{"Other"};
    // Each entry sets one filter that the rifle fails: it stands 2 away, not 3; it is 180 degrees
    // off the centre with 45 allowed; it is no healer; its hit point ratio of 0.5 fails both 0.9
    // and -0.4; its id is not in the set.
    const std::vector<std::function<void(QueryActorParam&)>> filters = {
        [](QueryActorParam& p) { p.RangeMin = F(3); },
        [](QueryActorParam& p) {
            p.AngleCenter = fixangle::D180;  // the actor stands at angle 0 from the centre
            p.AngleLimit = fixangle::D45;
        },
        [](QueryActorParam& p) { p.UnitFlags = UnitFlag::healer; },
        [](QueryActorParam& p) { p.TargetHp = F(0.9f); },
        [](QueryActorParam& p) { p.TargetHp = F(-0.4f); },
        [&](QueryActorParam& p) { p.FilterIds = &otherIds; },
    };
    for (std::size_t i = 0; i < filters.size(); ++i) {
        QueryActorParam p = Param(P(0, 0), 5);
        filters[i](p);
        EXPECT_EQ(Field().QueryNearestActor(p), rifle) << i;
        p.Condition = QueryCondition::NotTargetable;
        EXPECT_EQ(Field().QueryNearestActor(p), nullptr) << i;
    }
    QueryActorParam p = Param(P(0, 0), 5, QueryCondition::NotTargetable);
    p.TargetHp = F(0.5f);
    EXPECT_EQ(Field().QueryNearestActor(p), rifle);  // a ratio of exactly 0.5 is "at least 0.5"
    ActorCompAccess::NotTargetable(*rifle) = 1;
    EXPECT_EQ(Field().QueryNearestActor(p), nullptr);
}

TEST_F(FieldQueryTest, HealingPrefersTheNearestDamagedAllyAndNeverAHealer)
{
    ActorComp* far = Add("US_Rifle", 0, P(0, -7));
    ActorComp* near = Add("US_Rifle", 0, P(0, -8));
    ActorComp* full = Add("US_Rifle", 0, P(0, -9));
    ActorComp* healer = Add("US_Rifle", 0, P(0, -10));
    // The healer is damaged and at distance 0, so it would win on both counts if healers were not
    // ruled out.
    for (ActorComp* a : {far, near, healer})
        ActorCompAccess::HP(*a) = 40;
    ActorCompAccess::UnitFlag(*healer) = UnitFlag::healer;
    Field().Tick();
    QueryActorParam p = Param(P(0, -10), 4, QueryCondition::HealingTarget);
    p.TargetFilter = TargetFilter::blue;
    EXPECT_EQ(Field().QueryNearestActor(p), near);
    // An undamaged ally still scores above zero and stays eligible. At distance 1 it is closer
    // than near at 2, which wins by being damaged.
    EXPECT_EQ(BattleField::EvaluateActorScore(full, p), fixfloat(2001));
    p.RangeMax = F(1.5f);
    EXPECT_EQ(Field().QueryNearestActor(p), full);
    p.RangeMax = F(0.5f);
    EXPECT_EQ(Field().QueryNearestActor(p), nullptr);
    EXPECT_EQ(Field().CheckActorValidity(healer, p), QueryActorStatus::InvalidCondition);
}

TEST_F(FieldQueryTest, FailingConditionAndRangeReportsInvalidCondition)
{
    ActorComp* rifle = Add("US_Rifle", 1, P(0, 10));
    const QueryActorParam p = Param(P(0, 0), 5, QueryCondition::ExcludeFullHP);
    EXPECT_EQ(Field().CheckActorValidity(rifle, p), QueryActorStatus::InvalidCondition);
    EXPECT_EQ(static_cast<int>(QueryActorStatus::InvalidCondition), 2);
    // The rejected actor's score is its negated status, -2 for InvalidCondition, which keeps it
    // below the positive scores that a query accepts.
    EXPECT_EQ(BattleField::EvaluateActorScore(rifle, p), fixfloat(-2));
    ActorCompAccess::HP(*rifle) = 10;
    EXPECT_EQ(Field().CheckActorValidity(rifle, p), QueryActorStatus::InvalidDistance);
}

TEST_F(FieldQueryTest, AreaNoneIsTheCornerCellAndTheGridLagsUntilTheNextTick)
{
    // x = -12 falls in column 0 and x = -8 in column 1, both in row 0, so the cell (0, 0) holds
    // corner alone.
    ActorComp* corner = Add("US_Rifle", 0, P(-12, -23));
    ActorComp* nextCell = Add("US_Rifle", 0, P(-8, -23));
    Field().Tick();
    List list;
    Field().GetActorsOnArea(TargetFilter::all, UnitTypeBits::all, GridArea::None, list);
    EXPECT_EQ(list, List{corner});

    // A slot freed and taken again before the next tick is found at its former occupant's cell; a new
    // slot is not on the grid at all until then.
    ActorCompAccess::HP(*corner) = 0;
    Field().Tick();
    ActorComp* reused = Add("US_Rifle", 1, P(12, 23));
    ActorComp* fresh = Add("US_Rifle", 1, P(-12, -23));
    ASSERT_EQ(Slot(reused), 0);
    list.clear();
    Field().GetActorsOnArea(TargetFilter::all, UnitTypeBits::all, GridArea::BottomLeft, list);
    EXPECT_EQ(list, (List{reused, nextCell}));
    Field().Tick();
    list.clear();
    // The tick files reused at the opposite corner and fresh in cell (0, 0). The list follows
    // slots: nextCell has slot 1, fresh slot 2.
    Field().GetActorsOnArea(TargetFilter::all, UnitTypeBits::all, GridArea::BottomLeft, list);
    EXPECT_EQ(list, (List{nextCell, fresh}));
}

TEST_F(FieldQueryTest, RectanglesClipAtTheLeftAndVanishBeyondTheRight)
{
    ActorComp* edge = Add("US_Rifle", 0, P(-12, 0));
    Field().Tick();
    List list;
    Field().QueryActorsAtPos(TargetFilter::all, UnitTypeBits::all, P(-13, 0), F(10), false, list);
    EXPECT_EQ(list, List{edge});
    EXPECT_EQ(bm.Stat().QueryActors, 1);
    EXPECT_EQ(bm.Stat().QueryActorsGrid, 3 * 6);  // columns 0..2, rows 3..8

    list.clear();
    // x from 19 to 21 lies right of the last column, so the rectangle is empty and the query
    // counter stays at 1.
    Field().GetActorsOnGrid(TargetFilter::all, UnitTypeBits::all, P(20, 0), F(1), F(1), list);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(bm.Stat().QueryActors, 1);
    EXPECT_THROW(
        Field().GetActorsOnGrid(TargetFilter::all, UnitTypeBits::all, OstrelLib::LInt4(0, 0, 6, 1), list),
        OstrelLib::OutOfRangeError);
}

TEST_F(FieldQueryTest, PointQueriesTestCentresOrBoxesAndFilterTheWholeList)
{
    ActorComp* tank = Add("Tank", 1, P(0, -10));
    // The box is 4 wide and 2 high around (0, -10), so it ends at x = 2, which is 1 from the point
    // (3, -10), while the centre is 3 away. Radius 1.2 therefore reaches the box and misses the
    // centre.
    Steer(tank, F(4), F(2));
    ActorComp* other = Add("US_Rifle", 1, P(8, 8));
    Steer(other, F(1), F(1));
    Field().Tick();
    for (bool exact : {false, true}) {
        List list{other};  // an earlier entry out of range goes too
        Field().QueryActorsAtPos(TargetFilter::red, UnitTypeBits::all, P(3, -10), F(1.2f), exact, list);
        EXPECT_EQ(list, exact ? List{tank} : List{}) << exact;
    }
    // The long side of the box lies at y = -9, 1 away from (0, -8).
    QueryActorParam p = Param(P(0, -8), 1, QueryCondition::ExactBounding);
    EXPECT_EQ(Field().QueryNearestActor(p), tank);
    p.RangeMax = F(0.9f);
    EXPECT_EQ(Field().QueryNearestActor(p), nullptr);
}

TEST_F(FieldQueryTest, CountingSkipsTheExceptedActorAndUnlistedIds)
{
    // Within 2 of (0, -10) lie a, the other rifle and one tank; the last tank is 4 away. Leaving
    // out a turns 3 into 2, and the id set leaves 1.
    ActorComp* a = Add("US_Rifle", 0, P(0, -10));
    Add("US_Rifle", 0, P(1, -10));
    Add("Tank", 0, P(0, -11));
    Add("Tank", 0, P(0, -14));
    Field().Tick();
    const IdSet tanks{"Tank"};
    EXPECT_EQ(
        Field().CountActorsAtPos(TargetFilter::blue, UnitTypeBits::all, P(0, -10), F(2), nullptr, nullptr),
        3);
    EXPECT_EQ(Field().CountActorsAtPos(TargetFilter::blue, UnitTypeBits::all, P(0, -10), F(2), a, nullptr),
              2);
    EXPECT_EQ(Field().CountActorsAtPos(TargetFilter::blue, UnitTypeBits::all, P(0, -10), F(2), a, &tanks), 1);
    EXPECT_EQ(
        Field().CountActorsAtPos(TargetFilter::red, UnitTypeBits::all, P(0, -10), F(2), nullptr, nullptr), 0);
}

TEST_F(FieldQueryTest, ParameterQueryKeepsOnlyPositiveScores)
{
    ActorComp* near = Add("US_Rifle", 1, P(0, 1));
    ActorComp* far = Add("US_Rifle", 1, P(0, 4));
    Field().Tick();
    // far is already listed but stands 4 away with RangeMax 2, so the query has to drop it.
    List list{far};
    QueryActorParam p = Param(P(0, 0), 2);
    p.ExtraRange = F(0.5f);
    Field().QueryActors(p, list);
    EXPECT_EQ(list, List{near});
    // The reach form widens only the grid reach; the range test still uses RangeMax.
    EXPECT_EQ(Field().QueryNearestActor(Param(P(0, 7), 3), F(0.5f)), far);
}

TEST_F(FieldQueryTest, EnemyBaseIsTheBunkerOfTheSideThenTheMainBase)
{
    bm.SetTutorialMode(true);
    bm.StartBattle();
    const BattlePlayTeam& red = *bm.GetPlayTeam(BattleTeam::red);
    ActorComp* centre = Make("US_Rifle", 0, P(0, -5));
    ActorComp* right = Make("US_Rifle", 0, P(5, -5));
    EXPECT_EQ(Field().FindEnemyBase(centre), red.LeftBunker());
    EXPECT_EQ(Field().FindEnemyBase(right), red.RightBunker());
    // No tick follows, so the choice depends on the hit points at the time of the call. centre now
    // gets the bunker of the other side, as the main base comes up once both bunkers are down.
    ActorCompAccess::HP(*red.LeftBunker()) = 0;
    EXPECT_EQ(Field().FindEnemyBase(centre), red.RightBunker());
    ActorCompAccess::HP(*red.RightBunker()) = 0;
    EXPECT_EQ(Field().FindEnemyBase(right), red.MainBase());
    ActorCompAccess::HP(*red.MainBase()) = 0;
    EXPECT_EQ(Field().FindEnemyBase(right), nullptr);
}

TEST_F(FieldQueryTest, CollisionCandidatesListEachNearPairOnceUnderTheEarlierActor)
{
    // The steering bit is taken with the slot, so each gets its steering before it is added.
    const auto addSteering = [this](DVector2 pos) {
        ActorComp* actor = Make("Tank", 0, pos);
        Steer(actor, F(2), F(2));
        Field().AddActor(actor);
        return actor;
    };
    ActorComp* a = addSteering(P(0, -10));
    ActorComp* b = addSteering(P(1, -10));
    ActorComp* c = addSteering(P(12, 20));
    ActorComp* still = Add("Bunker", 0, P(0.5f, -10));
    // The bounds come after the slot was taken, so the steering bit is not set: still is missing
    // from the collision lists, yet GetSteerBounds finds it.
    ActorCompAccess::Bounds(*still) = std::make_unique<UnitBounds>(F(1), F(1), 1);
    // These fill slots 4 to 63, so that e lands in group 1 and its pairs cross groups. They share
    // c's cell but have no steering, so c gets no candidates.
    for (int i = 0; i < 60; ++i)
        Add("US_Rifle", 0, P(10, 20));
    ActorComp* e = addSteering(P(0.5f, -9.5f));
    ASSERT_EQ(Group(e), 1);
    Field().Tick();

    List all;
    List candidates;
    std::vector<int32_t> indices;
    Field().GetColldingActors(all, candidates, indices);
    EXPECT_EQ(all, (List{a, b, c, e}));
    EXPECT_EQ(candidates, (List{b, e, e}));
    // An index is the end of that actor's run in candidates: a owns entries 0 and 1 (b, e), b owns
    // entry 2 (e), c and e own none. e does not list a or b back.
    EXPECT_EQ(indices, (std::vector<int32_t>{2, 3, 3, 3}));

    std::vector<UnitBounds*> bounds;
    Field().GetSteerBounds(30, P(0, -10), F(1), F(1), bounds);
    EXPECT_TRUE(bounds.empty());  // the tanks weigh 20
    // The first argument is a lower limit on weight. At 0 the four bounds near the point come back
    // in slot order, as pointers the actors still own.
    Field().GetSteerBounds(0, P(0, -10), F(1), F(1), bounds);
    EXPECT_EQ(bounds, (std::vector<UnitBounds*>{a->Bounds(), b->Bounds(), still->Bounds(), e->Bounds()}));
}

}  // namespace
}  // namespace Torka
