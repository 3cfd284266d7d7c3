// The support battle (SU against GO): a training camp, a rallying flag, engineers that rebuild fallen
// vehicles, a tractor that retreats when badly hit, raiders that rush once free and an ace that keeps
// with its infantry.
#include "BattleTestFixture.h"
#include "ProjectFiles.h"

#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/Component/ActorComp.h"
#include "Scripts/Battle/Component/ActorParty.h"
#include "Scripts/Battle/Component/EffectInst.h"
#include "Scripts/Battle/HeadlessBattle.h"
#include "Scripts/Battle/SpawnData.h"
#include "Scripts/Share/BattleDataLoader.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace Torka {
namespace {

namespace fs = std::filesystem;
using OstrelLib::DVector2;
using OstrelLib::fixfloat;

using namespace Torka::Test;

class SupportRenderer : public Test::RecordingRenderer
{
public:
    std::set<std::string> seen;
    // Per camp (by field key): the squads it trained, each with the tick it came and its unit.
    std::map<int32_t, std::vector<std::pair<int32_t, std::string>>> trained;
    // Where the retreating units stood when their arrive effect came.
    std::map<std::string, DVector2> arrivedAt;
    // The rebuilt units with the work's time, raw.
    std::vector<std::pair<std::string, int32_t>> rebuilt;
    std::set<const ActorParty*> squads;

    void OnActorCreated(ActorComp* actor) override
    {
        const ActorParty* party = actor->Party();
        const ActorComp* producer = party && party->mSpawnData ? party->mSpawnData->Producer : nullptr;
        if (producer && producer->UnitData()->id == "SU_Lager" && squads.insert(party).second)
            trained[producer->FieldKey].emplace_back(actor->BM().CurrentTick(), actor->UnitData()->id);
    }
    void OnActorRebuild(ActorComp* actor, ActorComp* rebuilder, fixfloat duration) override
    {
        if (actor) {
            seen.insert(fmt::format("Rebuild by {}", rebuilder->UnitData()->id));
            rebuilt.emplace_back(actor->UnitData()->id, duration.RawValue());
        } else {
            seen.insert("RebuildDone by " + rebuilder->UnitData()->id);
        }
    }
    void OnActorEffectAttach(ActorComp* actor, EffectInst* effect) override
    {
        const std::string& id = effect->Data().id;
        const ActorComp* attacker = effect->Param().Attacker;
        seen.insert(fmt::format("Attach {} {}", id, attacker ? attacker->UnitData()->id : "-"));
        if (id == "SU_Tyagach_Repair" || id == "GO_As_Repair")
            arrivedAt.emplace(id, actor->Pos());
    }
};

TEST(SupportBattle, ShowsEachFeature)
{
    const auto sheet = ProjectData();
    SupportRenderer renderer;
    HeadlessBattle battle(sheet, HeadlessMatch::Load(kDataDir / "support_match.json", *sheet), &renderer);
    battle.Run();
    const std::string& log = battle.Machine().Debug().GetMsg(BattleDebug::Type::Normal);
    EXPECT_EQ(log.find("Exception"), std::string::npos);
    EXPECT_EQ(battle.RefusedCommands(), 0);
    ExpectSeen(renderer.seen,
               {
                   "Attach SU_Assemble SU_Znamya",    // the flag's call sends the wounded to its points
                   "Attach SU_Wreck_Coma SU_Sapyor",  // the engineers keep the vehicles from dying
                   "Attach P_Rebuild_Start SU_Sapyor", "Rebuild by SU_Sapyor", "RebuildDone by SU_Sapyor",
                   "Attach SU_Rebuilt -",
                   "Attach SU_Tyagach_Repair -",  // the tractor reached the retreat point
                   "Attach GO_As_Repair -",       // so did the ace, left alone
               });

    // The work takes 1 s per point of the card's cost.
    ASSERT_FALSE(renderer.rebuilt.empty());
    for (const auto& [unit, duration] : renderer.rebuilt)
        EXPECT_EQ(duration, sheet->CardData.at(unit)->mpCost * 65536) << unit;

    // Blue retreats to the map's point (0, -14), red to its mirror (0, 14); a point goal counts as reached
    // within 3, farther where a base's box stands in the way.
    for (const auto& [id, point] : {std::pair{"SU_Tyagach_Repair", DVector2(fixfloat::Zero, fixfloat(-14))},
                                    std::pair{"GO_As_Repair", DVector2(fixfloat::Zero, fixfloat(14))}}) {
        ASSERT_TRUE(renderer.arrivedAt.contains(id)) << id;
        EXPECT_LT((renderer.arrivedAt[id] - point).Length(), fixfloat(6)) << id;
    }

    // Each camp (until it falls) trains its first squad as it appears, the next 101 ticks later and then
    // every 100 ticks (10 s, the remainder carried), cycling through its three entries in order.
    ASSERT_FALSE(renderer.trained.empty());
    const std::vector<std::string> cycle = {"SU_Strelok", "SU_Sapyor", "SU_Maxim"};
    EXPECT_TRUE(std::any_of(renderer.trained.begin(), renderer.trained.end(),
                            [](const auto& camp) { return camp.second.size() >= 3; }));
    for (const auto& [camp, squads] : renderer.trained) {
        const auto start = std::find(cycle.begin(), cycle.end(), squads[0].second) - cycle.begin();
        for (std::size_t i = 0; i < squads.size(); ++i) {
            EXPECT_EQ(squads[i].second, cycle[(start + i) % 3]) << camp << " squad " << i;
            if (i > 0) {
                EXPECT_EQ(squads[i].first - squads[i - 1].first, i == 1 ? 101 : 100)
                    << camp << " squad " << i;
            }
        }
    }
}

// The digest sees every position, heading, target and draw of the battle's generator: the renderer and a
// second run change none of them.
TEST(SupportBattle, IsTheSameWithARendererAndAgain)
{
    const auto sheet = ProjectData();
    const auto digests = [&](BattleRenderer* renderer) {
        HeadlessBattle battle(sheet, HeadlessMatch::Load(kDataDir / "support_match.json", *sheet), renderer);
        return battle.RunToText(false, true);
    };
    SupportRenderer renderer;
    const std::string first = digests(nullptr);
    EXPECT_EQ(digests(&renderer), first);
    EXPECT_EQ(digests(nullptr), first);
}

}  // namespace
}  // namespace Torka
