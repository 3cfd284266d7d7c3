// The neighbour-bounded clustering of the way-point search, checked against the plain whole-list scan on
// every unit of the recorded stress battle and on a lasting crowd of hundreds.
#include "ProjectFiles.h"

#include "Bench/CrowdMatch.h"
#include "Externals/OstrelLib/LJson.h"
#include "Scripts/Battle/AIPathFinder.h"
#include "Scripts/Battle/BattleField.h"
#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/Component/ActorComp.h"
#include "Scripts/Battle/Component/MoveSteer.h"
#include "Scripts/Battle/HeadlessBattle.h"
#include "Scripts/Battle/UnitBounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Torka {
namespace {

using namespace Torka::Test;
using OstrelLib::fixfloat;

// Plays the match and calls `check` with the machine after every `every`-th tick up to lastTick.
void OnBattle(const std::shared_ptr<BattleDatasheet>& sheet, const HeadlessMatch& match, int32_t every,
              int32_t lastTick, const std::function<void(BattleMachine&, int32_t)>& check)
{
    HeadlessBattle battle(sheet, match);
    battle.Start();
    for (int32_t tick = 1; tick <= lastTick && battle.Step(); ++tick)
        if (tick % every == 0)
            check(battle.Machine(), tick);
}

// Runs the stress battle and calls `check` with the machine after every `every`-th tick.
void OnStressBattle(int32_t every, const std::function<void(BattleMachine&, int32_t)>& check)
{
    const auto sheet = ProjectData();
    OnBattle(sheet, HeadlessMatch::Load(kDataDir / "stress_match.json", *sheet), every,
             HeadlessBattle::MaxTicks, check);
}

// The stress match's players on tables where nothing dies and MP never runs out, one card a tick for
// the first `cards` ticks, each lane in turn: a crowd of hundreds whose clusters span the lanes.
HeadlessMatch Crowd(std::shared_ptr<BattleDatasheet>& sheet, int32_t cards)
{
    sheet = CrowdMatch::DurableData(kBattleDataDir);
    return CrowdMatch::LaneMatch(*sheet, kDataDir, cards, "crowd");
}

// The steering actors of the field that have a box.
std::vector<ActorComp*> SteeringActors(BattleMachine& machine)
{
    std::vector<ActorComp*> actors;
    machine.Field().QueryAllActors(actors);
    std::erase_if(actors, [](const ActorComp* a) { return !a->MoveSteer() || !a->Bounds(); });
    return actors;
}

// The clustering rule as written: the blocker swapped to `relevant`, then each member in turn scans the
// whole rest of the list and swaps every box overlapping it within adjacentDist to the cluster's end.
int32_t PlainCluster(std::vector<UnitBounds*>& list, int32_t relevant, int32_t sourceIndex,
                     fixfloat adjacentDist)
{
    std::swap(list.at(static_cast<std::size_t>(sourceIndex)), list.at(static_cast<std::size_t>(relevant)));
    int32_t end = relevant + 1;
    for (int32_t member = relevant; member < end; ++member)
        for (auto j = static_cast<std::size_t>(end); j < list.size(); ++j)
            if (list[static_cast<std::size_t>(member)]->IsOverlapTo(*list[j], adjacentDist))
                std::swap(list[j], list[static_cast<std::size_t>(end++)]);
    return end;
}

// Clusters from the middle of each unit's most crowded list, and from the first box left outside, by
// SortAdjacentBounds and by the plain scan, for every `stride`-th unit; the longest list and the largest
// cluster seen.
std::function<void(BattleMachine&, int32_t)> CompareClusters(std::size_t stride, std::size_t& longestList,
                                                             int32_t& largestCluster)
{
    return [stride, &longestList, &largestCluster](BattleMachine& machine, int32_t tick) {
        AIPathFinder& finder = machine.PathFinder();
        const std::vector<ActorComp*> actors = SteeringActors(machine);
        for (std::size_t a = 0; a < actors.size(); a += stride) {
            ActorComp* actor = actors[a];
            // Every box of any weight around the unit: the most crowded list a search can see.
            finder.PrepareBounds(actor->Pos(), AIPathFinder::BlockerSearchRadius, 0);
            finder.ExcludeBounds(actor);
            std::vector<UnitBounds*>& list = finder.ActiveBounds();
            if (list.size() < 2)
                continue;
            longestList = std::max(longestList, list.size());
            // The unit's own margin, and the narrow retry's; a first cluster from the middle of the list,
            // then a second one from the first box left outside it.
            for (const fixfloat adjacentDist :
                 {actor->Bounds()->InnerRadius() * 2, AIPathFinder::PenetrateMoveRadius * 2}) {
                finder.PrepareBounds(actor->Pos(), AIPathFinder::BlockerSearchRadius, 0);
                finder.ExcludeBounds(actor);
                std::vector<UnitBounds*> plain = list;
                const auto middle = static_cast<int32_t>(list.size() / 2);
                const int32_t plainEnd = PlainCluster(plain, 0, middle, adjacentDist);
                EXPECT_EQ(finder.SortAdjacentBounds(middle, adjacentDist), 0);
                ASSERT_EQ(finder.RelevantBounds(), plainEnd) << "tick " << tick << " " << actor->DebugName;
                ASSERT_EQ(list, plain) << "tick " << tick << " " << actor->DebugName;
                largestCluster = std::max(largestCluster, plainEnd);
                if (plainEnd < static_cast<int32_t>(list.size())) {
                    const int32_t plainEnd2 = PlainCluster(plain, plainEnd, plainEnd, adjacentDist);
                    EXPECT_EQ(finder.SortAdjacentBounds(plainEnd, adjacentDist), plainEnd);
                    ASSERT_EQ(finder.RelevantBounds(), plainEnd2) << "tick " << tick;
                    ASSERT_EQ(list, plain) << "tick " << tick << " " << actor->DebugName;
                }
            }
        }
    };
}

TEST(ClusterSearch, ClusteringGivesTheOrderOfTheWholeListScan)
{
    int32_t largestCluster = 0;
    std::size_t longestList = 0;
    OnStressBattle(25, CompareClusters(1, longestList, largestCluster));
    // The battle's crowds give long lists and clusters of many boxes, not only pairs.
    EXPECT_GT(longestList, 100U);
    EXPECT_GT(largestCluster, 10);
}

TEST(ClusterSearch, ClusteringGivesTheOrderOfTheWholeListScanInALastingCrowd)
{
    std::shared_ptr<BattleDatasheet> sheet;
    const HeadlessMatch match = Crowd(sheet, 500);
    int32_t largestCluster = 0;
    std::size_t longestList = 0;
    // The plain scan is slow on lists of hundreds: every 7th unit, three times.
    OnBattle(sheet, match, 150, 450, CompareClusters(7, longestList, largestCluster));
    EXPECT_GT(longestList, 300U);
    EXPECT_GT(largestCluster, 50);
}

}  // namespace
}  // namespace Torka
