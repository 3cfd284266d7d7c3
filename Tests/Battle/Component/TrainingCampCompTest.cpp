#include "SupportTestFixture.h"

#include "Scripts/Battle/BattleUtil.h"
#include "Scripts/Battle/Component/ActorParty.h"
#include "Scripts/Battle/Component/AssembleComp.h"
#include "Scripts/Battle/Component/TimeAction.h"
#include "Scripts/Battle/Component/TrainingCampComp.h"
#include "Scripts/Battle/Const.h"
#include "Scripts/Battle/SpawnData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Torka {
namespace {

using OstrelLib::DVector2;
using OstrelLib::fixangle;
using OstrelLib::fixfloat;
using namespace Torka::Test;

bool SameState(const OstrelLib::LRandom::Inst& a, const OstrelLib::LRandom::Inst& b)
{
    return a.State().s0 == b.State().s0 && a.State().s1 == b.State().s1;
}

class TrainingCampTest : public SupportTest
{
protected:
    // The squads the camp trained: the tick each came and its unit.
    std::vector<std::pair<int32_t, std::string>> trained;
    std::set<const ActorParty*> seen;
    const ActorParty* firstSquad = nullptr;  // the set orders by address, not by arrival

    void Watch(const ActorComp* camp)
    {
        renderer.onActorCreated = [this, camp](ActorComp* actor) {
            const ActorParty* party = actor->Party();
            if (party->mSpawnData->Producer == camp && seen.insert(party).second) {
                trained.emplace_back(bm->CurrentTick(), actor->UnitData()->id);
                if (!firstSquad)
                    firstSquad = party;
            }
        };
    }
};

// A 10 s period is raw 655360, which 101 steps of 6553 use up; the 53 raw left over carry, so the next
// units take 100 ticks each. The camp starts with a unit ready, produced as its 1 s appearance ends.
TEST_F(TrainingCampTest, TrainsAsItAppearsThenAfter101And100TicksCyclingThroughItsEntries)
{
    OstrelLib::LRandom::Inst expected = bm->Random();
    ActorComp* camp = SpawnAt("US_Camp", 0, At(0, -8));
    const auto* comp = camp->Get<TrainingCampComp>();
    ASSERT_NE(comp, nullptr);
    // One draw for the member offset, then the camp's one draw of its first entry.
    expected.RandUInt64();
    EXPECT_EQ(comp->Index(), expected.RandIndex(3));
    EXPECT_TRUE(SameState(expected, bm->Random()));
    ASSERT_EQ(comp->SpawnInfos().size(), 3u);

    Watch(camp);
    int32_t appearedAt = 0;
    while (mTick < 400) {
        TickBattle();
        if (!appearedAt && !camp->IsDeploying())
            appearedAt = mTick;
    }
    const std::vector<std::string> entries = {"US_Rifle", "US_Scout", "US_Jeep"};
    ASSERT_EQ(trained.size(), 4u);
    EXPECT_EQ(trained[0].first, appearedAt);
    EXPECT_EQ(trained[1].first - trained[0].first, 101);
    EXPECT_EQ(trained[2].first - trained[1].first, 100);
    EXPECT_EQ(trained[3].first - trained[2].first, 100);
    const int32_t start =
        static_cast<int32_t>(std::find(entries.begin(), entries.end(), trained[0].second) - entries.begin());
    for (std::size_t i = 0; i < trained.size(); ++i)
        EXPECT_EQ(trained[i].second, entries[(start + i) % 3]) << i;
    // The squad comes 1.0 in front of the camp, driving forward; the scouts come two at a time.
    const SpawnData& first = *firstSquad->mSpawnData;
    EXPECT_EQ(first.UnitCount, trained[0].second == "US_Scout" ? 2 : 1);
    EXPECT_EQ(first.UnitLevel, camp->Level());
    EXPECT_EQ(first.SpawnPos, camp->Pos() + DVector2::AngleVector(BattleUtil::GetTeamDir(BattleTeam::blue)));
    EXPECT_EQ(first.EntrancePos, At(0, -8));
    EXPECT_EQ(first.AppearMode, AppearMode::MoveForward);
}

TEST_F(TrainingCampTest, PausesWhileBusy)
{
    ActorComp* camp = SpawnAt("US_Camp", 0, At(0, -8));
    Watch(camp);
    TickBattle(30);
    ASSERT_EQ(trained.size(), 1u);
    const PointCooltime& cool = camp->Get<TrainingCampComp>()->TrainingCool();
    const fixfloat remain = cool.Remain();
    camp->TimeAction().Add(fixfloat(5), {}, {}, 0);
    TickBattle(40);
    EXPECT_EQ(cool.Remain(), remain);
    // The 5 s step ends in the actor's part of its 51st tick, before the camp's part, which counts.
    TickBattle(11);
    EXPECT_FALSE(camp->IsBusy());
    EXPECT_EQ(cool.Remain(), remain - Const::TickDeltaTime);
}

// ---- Assembly point ----------------------------------------------------------------------------------

class AssembleTest : public SupportTest
{
protected:
    ActorComp* flag = nullptr;
    AssembleComp* assemble = nullptr;

    void SetUp() override
    {
        flag = SpawnAt("US_Rifle", 0, At(0, -8));
        assemble = flag->GetOrAttach<AssembleComp>();
    }
    // The flag's position plus the unit vector at the team's facing + degrees, times range.
    DVector2 Point(int32_t degrees, fixfloat range) const
    {
        return flag->Pos() +
               DVector2::AngleVector(BattleUtil::GetTeamDir(flag->Team()) + fixangle::degree(degrees)) *
                   range;
    }
};

// Riflemen (no weapon: range 0) are short-range for a front pivot of 1, gunners (range 3) long-range.
TEST_F(AssembleTest, ShortRangePartiesTakeTheFrontSlotsLongRangeOnesTheRearAndTheSeventhDrawsOnce)
{
    const fixfloat range = fixfloat(3);
    const fixfloat pivot = fixfloat::One;
    const struct
    {
        const char* unit;
        int32_t degrees;
    } order[] = {{"US_Rifle", 0},   {"US_Gunner", 180},  {"US_Rifle", 60},
                 {"US_Rifle", -60}, {"US_Gunner", -120}, {"US_Rifle", 120}};
    std::vector<ActorParty*> parties;
    for (const auto& o : order) {
        ActorParty* party = SpawnAt(o.unit, 0, At(4, -10))->Party();
        parties.push_back(party);
        const OstrelLib::LRandom::Inst before = bm->Random();
        EXPECT_EQ(assemble->GetAssemblePos(party, range, pivot), Point(o.degrees, range))
            << o.unit << o.degrees;
        EXPECT_TRUE(SameState(before, bm->Random())) << "a free slot draws nothing";
    }
    EXPECT_TRUE(assemble->Candidates().empty());

    ActorParty* seventh = SpawnAt("US_Rifle", 0, At(4, -10))->Party();
    OstrelLib::LRandom::Inst expected = bm->Random();
    const int32_t degrees = expected.RandInt(-180, 180);
    EXPECT_EQ(assemble->GetAssemblePos(seventh, range, pivot), Point(degrees, range));
    EXPECT_TRUE(SameState(expected, bm->Random())) << "one draw";

    // Known parties keep their points, whatever is asked, and draw nothing.
    EXPECT_EQ(assemble->GetAssemblePos(seventh, fixfloat(9), pivot), Point(degrees, range));
    EXPECT_EQ(assemble->GetAssemblePos(parties[1], fixfloat(9), fixfloat(9)), Point(180, range));
    EXPECT_TRUE(SameState(expected, bm->Random()));
}

TEST_F(AssembleTest, ThePartyLedByTheFlagsProducerScoutsAtMinus80DegreesAt2)
{
    ActorComp* producer = SpawnAt("US_Gunner", 0, At(3, -12));
    auto spawn = std::make_shared<SpawnData>(&Alice(), sheet->UnitData.at("US_Rifle").get(), 1, 1);
    spawn->SetSpawnPos(At(-2, -6));
    spawn->Producer = producer;
    flag = bm->Command().SpawnActor(spawn);
    assemble = flag->GetOrAttach<AssembleComp>();
    EXPECT_EQ(assemble->GetAssemblePos(producer->Party(), fixfloat(5), fixfloat(9)), Point(-80, fixfloat(2)));
    EXPECT_EQ(assemble->Candidates().size(), 6u) << "the scout takes no slot";
}

}  // namespace
}  // namespace Torka
