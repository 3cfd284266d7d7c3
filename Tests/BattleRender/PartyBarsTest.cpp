// The party bars in battles as the blue player sees them: the heat bar of the machine gunners in the
// weapons battle and the production bar of the training camp in the support battle stand over their
// units, filled at the reported ratio, and go back to the pool with their party; and the recorded frame
// with a production bar.
#include "Battle/ProjectFiles.h"
#include "BattleRender/RecordedFrame.h"

#include "Host/ImageCompare.h"
#include "Host/SceneObject.h"
#include "Host/Transform.h"
#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/Component/ActorComp.h"
#include "Scripts/Battle/Component/ActorParty.h"
#include "Scripts/Battle/HeadlessBattle.h"
#include "Scripts/BattleRender/BattleFrames.h"
#include "Scripts/BattleRender/ClientBattleRenderer.h"
#include "Scripts/BattleRender/IHud.h"
#include "Scripts/BattleRender/PartyInstance.h"
#include "Scripts/BattleRender/ProgressGauges.h"
#include "Scripts/Share/DatasheetCook.h"
#include "Scripts/Share/TorkaGameData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>

namespace Torka::Test {
namespace {

// A tick of the support battle with the training camp's bar at four fifths.
constexpr int32_t kProductionFrameTick = 540;

class PartyBarsTest : public ::testing::Test
{
public:
    PartyBarsTest()
    {
        static const auto gameData = DatasheetCook::LoadGameData(kDataDir);
        SetGameData(gameData);
    }
    ~PartyBarsTest() override { SetGameData(nullptr); }
    static BattleFrames::Options Blue()
    {
        BattleFrames::Options o;
        o.Fps = 10;
        o.AssetRoot = kDataDir / "Assets";
        return o;
    }
};

TEST_F(PartyBarsTest, HeatAndProductionBarsStandOverTheirUnitsAtTheReportedFillAndLeaveWithTheirParty)
{
    struct Case
    {
        const char* match;
        const char* unit;
        bool heat;  // else production
        int32_t untilTick;
    };
    for (const Case& c : {Case{"weapons_match.json", "SU_Pulemet", true, 800},
                          Case{"support_match.json", "SU_Lager", false, 700}}) {
        SCOPED_TRACE(c.match);
        HeadlessBattle battle{ProjectData(), HeadlessMatch::Load(kDataDir / c.match, *ProjectData())};
        BattleFrames frames(battle, Blue());
        int32_t shown = 0;
        int32_t left = 0;
        // The bar widget of each party view seen at the last tick.
        std::map<const PartyInstance*, Host::SceneObject*> last;
        frames.SetOnTickFrames([&](int32_t tick) {
            const ClientBattleRenderer* renderer = frames.Renderer();
            const HudIcon& icon = *renderer->Hud()->Icon();
            std::map<const PartyInstance*, Host::SceneObject*> now;
            std::set<const Host::SceneObject*> held;
            for (const auto& party : renderer->PartyInstances())
                for (const ProgressBarGauge* bar :
                     {party->OnProduceGauge(), party->HeatGauge(), party->SpawnOnArriveGauge()})
                    if (bar != nullptr && bar->GaugeObj() != nullptr)
                        held.insert(bar->GaugeObj());
            for (const auto& party : renderer->PartyInstances()) {
                const ActorComp* leader = party->Party()->Leader();
                const ProgressBarGauge* bar = c.heat ? party->HeatGauge() : party->OnProduceGauge();
                if (leader == nullptr || leader->UnitData()->id != c.unit || bar == nullptr ||
                    bar->GaugeObj() == nullptr)
                    continue;
                now[party.get()] = bar->GaugeObj();
                EXPECT_TRUE(bar->GaugeObj()->ActiveInHierarchy()) << "tick " << tick;
                EXPECT_EQ(bar->GetType(),
                          c.heat ? ProgressBarGauge::Type::Heat : ProgressBarGauge::Type::Bar);
                EXPECT_NEAR(bar->Fill(), std::clamp(bar->Elapsed() / bar->Total(), 0.0f, 1.0f), 1e-6f)
                    << "tick " << tick;
                // Over the unit: under its HP gauge, or at the leader while the unit draws none.
                const OstrelLib::LVector2 under = HudCoord::FieldUnder(icon, bar->GaugeObj()->GetTransform());
                const Host::SceneObject* hp =
                    party->Gauge() != nullptr ? party->Gauge()->GaugeRoot() : nullptr;
                const OstrelLib::LVector2 expected = hp != nullptr
                                                         ? HudCoord::FieldUnder(icon, hp->GetTransform())
                                                         : OstrelLib::LVector2(leader->Pos());
                EXPECT_NEAR(under.X, expected.X, 0.05f) << "tick " << tick;
                EXPECT_NEAR(under.Y, expected.Y, 0.05f) << "tick " << tick;
                ++shown;
            }
            // A party gone from the view gave its bar back to the pool.
            for (const auto& [party, obj] : last)
                if (!now.contains(party) && !held.contains(obj)) {
                    EXPECT_FALSE(obj->ActiveSelf()) << "tick " << tick;
                    ++left;
                }
            last = std::move(now);
        });
        battle.Start();
        while (battle.Machine().CurrentTick() < c.untilTick && battle.Step()) {
        }
        EXPECT_GT(shown, 50);
        EXPECT_FALSE(frames.Renderer()->ExceptionOccurred());
        if (c.heat) {
            EXPECT_GE(left, 1);  // the machine gunners fall before tick 780
        }
    }
}

TEST_F(PartyBarsTest, TheTrainingCampsProductionBarMatchesTheRecordedFrame)
{
    HeadlessBattle battle{ProjectData(),
                          HeadlessMatch::Load(kDataDir / "support_match.json", *ProjectData())};
    BattleFrames frames(battle, Blue());
    bool drawn = false;
    frames.SetOnTickFrames([&](int32_t tick) {
        if (tick != kProductionFrameTick)
            return;
        const auto& parties = frames.Renderer()->PartyInstances();
        EXPECT_TRUE(std::any_of(parties.begin(), parties.end(), [](const auto& p) {
            return p->OnProduceGauge() != nullptr && p->OnProduceGauge()->GaugeObj() != nullptr;
        }));
        const std::string name = "support_production_tick" + std::to_string(tick);
        ExpectRecordedFrame(frames.Draw(640, 360).ColorBuffer(), name);
        drawn = true;
    });
    battle.Start();
    while (battle.Machine().CurrentTick() < kProductionFrameTick && battle.Step()) {
    }
    EXPECT_TRUE(drawn);
}

}  // namespace
}  // namespace Torka::Test
