// The party gauges in the demo battle as the blue player sees it: each drawn gauge stands on screen over
// its squad's near edge, lifted by its offset and held within 300 UI units of the centre; the glide ends
// on the placement of the last tick; the destroy stack sits under the gauge; the viewer's squads show
// their deploy line while the enemy's show none; a member's effect shows its icon and flash; and the
// recorded frame with gauges over squads and a shell in flight.
#include "Battle/ProjectFiles.h"

#include "Host/Camera.h"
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
#include "Scripts/Share/BattleDatasheet.h"
#include "Scripts/Share/CellParsers.h"
#include "Scripts/Share/DatasheetCook.h"
#include "Scripts/Share/TorkaGameData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>

namespace Torka::Test {
namespace {

// A tick of the demo battle with the blue riflemen's and the red grenadiers' gauges drawn.
constexpr int32_t kStackTick = 420;
// A tick of the shell battle with gauges over squads and a shell in the air.
constexpr int32_t kFrameTick = 546;

// The project's battle tables with the bazookas firing shells (the project data has no projectile
// weapon): one shell a shot at 5 field units a second, drawn as the howitzers' shell.
std::shared_ptr<const BattleDatasheet> ShellSheet()
{
    static const std::shared_ptr<const BattleDatasheet> sheet = [] {
        auto copy = std::make_shared<BattleDatasheet>(*ProjectData());
        for (const char* id : {"US_Bazooka_Gun", "GE_Faustman_Gun"}) {
            auto weapon = std::make_shared<WeaponData>(*copy->WeaponData.at(id));
            weapon->atkType = AtkType::highAngle;
            weapon->projectileCount = 1;
            weapon->projectileSpeed = 5;
            weapon->splashRange = {1.0f};
            weapon->splashAtkRate = {1.0f};
            weapon->fxId = "FX_Shell";
            copy->WeaponData[id] = weapon;
        }
        copy->ProcessDerivedFields();
        return copy;
    }();
    return sheet;
}

// The project's battle tables with the blue riflemen carrying a lasting effect that has an icon and a
// buff flash (the project's effects have neither).
std::shared_ptr<const BattleDatasheet> IconSheet()
{
    static const std::shared_ptr<const BattleDatasheet> sheet = [] {
        auto copy = std::make_shared<BattleDatasheet>(*ProjectData());
        auto effect = std::make_shared<EffectData>(*copy->EffectData.at("GO_Veterano_Grit"));
        effect->icon = "Icon_AtkUp";
        effect->flashType = GaugeFlashType::buff;
        copy->EffectData["GO_Veterano_Grit"] = effect;
        auto unit = std::make_shared<UnitData>(*copy->UnitData.at("US_Rifleman"));
        unit->effectIds = "GO_Veterano_Grit";
        copy->UnitData["US_Rifleman"] = unit;
        copy->ProcessDerivedFields();
        return copy;
    }();
    return sheet;
}

class GaugeFramesTest : public ::testing::Test
{
public:
    GaugeFramesTest()
    {
        static const auto gameData = DatasheetCook::LoadGameData(kDataDir);
        SetGameData(gameData);
    }
    ~GaugeFramesTest() override { SetGameData(nullptr); }
    static HeadlessBattle Demo()
    {
        return {ProjectData(), HeadlessMatch::Load(kDataDir / "demo_match.json", *ProjectData())};
    }
    static HeadlessBattle Shells()
    {
        return {ShellSheet(), HeadlessMatch::Load(kDataDir / "demo_match.json", *ShellSheet())};
    }
    static BattleFrames::Options Blue()
    {
        BattleFrames::Options o;
        o.Fps = 30;
        o.AssetRoot = kDataDir / "Assets";
        return o;
    }
};

// The screen point of the party's gauge anchor: the cluster's x at the members' minimum y (a blue viewer).
Host::Vector3 AnchorOnScreen(const ActorParty& party)
{
    float minY = static_cast<float>(party.ClusterPos().Y);
    bool first = true;
    for (const ActorComp* member : party.Members())
        if (member->IsAlive()) {
            const float y = static_cast<float>(member->Pos().Y);
            minY = first ? y : std::min(minY, y);
            first = false;
        }
    const OstrelLib::LVector3 w =
        MapConvert::ToWorld(OstrelLib::LVector2(static_cast<float>(party.ClusterPos().X), minY));
    return HudCoord::WorldCamera()->WorldToScreenPoint(Host::Vector3(w.X, w.Y, w.Z));
}

TEST_F(GaugeFramesTest, GaugesStandOverTheirSquadsAndTheViewersSquadsShowTheirDeployLine)
{
    HeadlessBattle battle = Demo();
    BattleFrames frames(battle, Blue());
    int32_t gauges = 0;
    int32_t deployLines = 0;
    int32_t stacks = 0;
    frames.SetOnTickFrames([&](int32_t tick) {
        const ClientBattleRenderer* renderer = frames.Renderer();
        const Host::Transform* container = renderer->Hud()->Icon()->mUIContainer;
        ASSERT_NE(container, nullptr);
        for (const auto& party : renderer->PartyInstances()) {
            UnitGaugeUI* gauge = party->Gauge();
            const ActorComp* leader = party->Party()->Leader();
            if (party->AimLine().Type() == AimLineType::Deploy)
                ++deployLines;
            if (!party->IsMyTeam()) {
                EXPECT_EQ(party->AimLine().Type(), AimLineType::None) << "tick " << tick;
            }
            if (gauge == nullptr || gauge->GaugeRoot() == nullptr || leader == nullptr || leader->IsDead())
                continue;
            ++gauges;
            const Host::Vector3 local = gauge->GaugeRoot()->GetTransform().LocalPosition();
            // The glide of the tick's frames has reached the placement made after the tick.
            EXPECT_NEAR(local.x, gauge->TargetPosition().x, 1e-3f) << "tick " << tick;
            EXPECT_NEAR(local.y, gauge->TargetPosition().y, 1e-3f) << "tick " << tick;
            EXPECT_LE(std::abs(local.x), 300.0f);
            // The gauge stands over the near edge of its squad, 10 UI units (pixels) up for the enemy and
            // at the edge itself for the viewer's own (both offsets are 0 in the data).
            const Host::Vector3 screen = HudCoord::TransformToScreen(*container, local);
            const Host::Vector3 anchor = AnchorOnScreen(*party->Party());
            if (std::abs(local.x) < 300) {
                EXPECT_NEAR(screen.x, anchor.x, 0.05f) << "tick " << tick;
                EXPECT_NEAR(screen.y - anchor.y, party->IsMyTeam() ? 0.0f : 10.0f, 0.05f) << "tick " << tick;
            }
            if (tick == kStackTick && stacks == 0) {
                // A destroy stack of three under the gauge: two filled; a report past the slots keeps it.
                gauge->UpdateOnDestroyStack(2, 3);
                ASSERT_NE(gauge->DestroyStack(), nullptr);
                EXPECT_EQ(gauge->DestroyStack()->Fills(), (std::vector<float>{1, 1, 0}));
                gauge->UpdateOnDestroyStack(4, 3);
                EXPECT_EQ(gauge->DestroyStack()->Fills(), (std::vector<float>{1, 1, 0}));
                const Host::Vector3 stackLocal = gauge->DestroyStack()->GaugeObj()->GetTransform().LocalPosition();
                EXPECT_NEAR(stackLocal.x, local.x, 0.5f);
                EXPECT_NEAR(stackLocal.y, local.y, 0.5f);
                gauge->Release();
                EXPECT_EQ(gauge->DestroyStack(), nullptr);
                ++stacks;
            }
        }
    });
    battle.Start();
    while (battle.Machine().CurrentTick() < kStackTick + 10 && battle.Step()) {
    }
    EXPECT_FALSE(frames.Renderer()->ExceptionOccurred());
    EXPECT_GT(gauges, 0);
    EXPECT_GT(deployLines, 0);
    EXPECT_EQ(stacks, 1);
}

TEST_F(GaugeFramesTest, TheMembersEffectShowsItsIconAndFlashOnTheGauge)
{
    HeadlessBattle battle{IconSheet(), HeadlessMatch::Load(kDataDir / "demo_match.json", *IconSheet())};
    BattleFrames frames(battle, Blue());
    std::set<const PartyInstance*> drawnBefore;
    int32_t checked = 0;
    frames.SetOnTickFrames([&](int32_t tick) {
        std::set<const PartyInstance*> drawn;
        for (const auto& party : frames.Renderer()->PartyInstances()) {
            UnitGaugeUI* gauge = party->Gauge();
            const ActorComp* leader = party->Party()->Leader();
            if (gauge == nullptr || gauge->GaugeRoot() == nullptr || leader == nullptr ||
                leader->UnitData()->id != "US_Rifleman")
                continue;
            drawn.insert(party.get());
            // Rebuilt after the first tick the gauge is drawn.
            if (!drawnBefore.contains(party.get()))
                continue;
            const auto& icons = gauge->FX().Icons();
            ASSERT_EQ(icons.size(), 1u) << "tick " << tick;
            EXPECT_EQ(icons[0].Icon, "Icon_AtkUp");
            ASSERT_NE(icons[0].IconObj, nullptr);
            EXPECT_TRUE(icons[0].IconObj->ActiveInHierarchy());
            EXPECT_EQ(gauge->FX().FlashBar(), "Buff_Symbol");
            EXPECT_TRUE(gauge->GaugeRoot()->Find("Buff_Symbol")->ActiveSelf());
            EXPECT_FALSE(gauge->GaugeRoot()->Find("Buff_Flat")->ActiveSelf());
            ++checked;
        }
        drawnBefore = std::move(drawn);
    });
    battle.Start();
    while (battle.Machine().CurrentTick() < 300 && battle.Step()) {
    }
    EXPECT_GT(checked, 0);
    EXPECT_FALSE(frames.Renderer()->ExceptionOccurred());
}

TEST_F(GaugeFramesTest, GaugesOverSquadsAndAShellInFlightMatchTheRecordedFrame)
{
    HeadlessBattle battle = Shells();
    BattleFrames frames(battle, Blue());
    bool drawn = false;
    frames.SetOnTickFrames([&](int32_t tick) {
        if (tick != kFrameTick)
            return;
        int32_t gauges = 0;
        for (const auto& party : frames.Renderer()->PartyInstances())
            if (party->Gauge() != nullptr && party->Gauge()->GaugeRoot() != nullptr)
                ++gauges;
        EXPECT_GE(gauges, 2);
        EXPECT_FALSE(frames.Renderer()->Projectiles().empty());
        const std::string name = "demo_gauges_tick" + std::to_string(tick);
        const std::filesystem::path file = kTraceDir / "Frames" / (name + ".png");
        const Host::RenderTarget target = frames.Draw(320, 180);
        if (std::getenv("TORKA_RECORD_FRAMES") != nullptr)
            Host::WritePng(file.string(), target.ColorBuffer());
        const Host::Texture recorded = Host::ReadPng(file.string());
        const auto result = Host::ImageCompare::CompareAndReport(
            recorded, target.ColorBuffer(), std::filesystem::path(::testing::TempDir()) / "torka-frames", name);
        EXPECT_TRUE(result.match) << name << ": " << result.message;
        drawn = true;
    });
    battle.Start();
    while (battle.Machine().CurrentTick() < kFrameTick && battle.Step()) {
    }
    EXPECT_TRUE(drawn);
    EXPECT_FALSE(frames.Renderer()->ExceptionOccurred());
}

}  // namespace
}  // namespace Torka::Test
