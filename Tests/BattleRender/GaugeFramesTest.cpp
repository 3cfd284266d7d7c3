// The party gauges in the demo battle as the blue player sees it: each drawn gauge stands on screen over
// its squad's near edge, lifted by its offset and held within 300 UI units of the centre; the glide ends
// on the placement of the last tick; the destroy stack sits under the gauge; the viewer's squads show
// their deploy line while the enemy's show none; a member's effect shows its icon and flash; an effect's
// text floats as its label's tweens say and hides after the longest; and the recorded frame with gauges
// over squads and a shell in flight.
#include "Battle/ProjectFiles.h"
#include "BattleRender/RecordedFrame.h"

#include "Host/Camera.h"
#include "Host/ImageCompare.h"
#include "Host/SceneObject.h"
#include "Host/Transform.h"
#include "Host/UIWidgets.h"
#include "Host/World.h"
#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/Component/ActorComp.h"
#include "Scripts/Battle/Component/ActorParty.h"
#include "Scripts/Battle/Component/EffectComp.h"
#include "Scripts/Battle/Component/EffectInst.h"
#include "Scripts/Battle/HeadlessBattle.h"
#include "Scripts/BattleRender/BattleFrames.h"
#include "Scripts/BattleRender/ClientBattleRenderer.h"
#include "Scripts/BattleRender/IHud.h"
#include "Scripts/BattleRender/PartyInstance.h"
#include "Scripts/BattleRender/ProgressGauges.h"
#include "Scripts/Share/BattleDatasheet.h"
#include "Scripts/Share/CellParsers.h"
#include "Scripts/Share/DatasheetCook.h"
#include "Scripts/Share/GameDataRender.h"
#include "Scripts/Share/TorkaGameData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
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

// The project's battle tables with the blue riflemen carrying a lasting effect changed by `edit`.
std::shared_ptr<const BattleDatasheet> RiflemenEffectSheet(void (*edit)(EffectData&))
{
    auto copy = std::make_shared<BattleDatasheet>(*ProjectData());
    auto effect = std::make_shared<EffectData>(*copy->EffectData.at("GO_Veterano_Grit"));
    edit(*effect);
    copy->EffectData["GO_Veterano_Grit"] = effect;
    auto unit = std::make_shared<UnitData>(*copy->UnitData.at("US_Rifleman"));
    unit->effectIds = "GO_Veterano_Grit";
    copy->UnitData["US_Rifleman"] = unit;
    copy->ProcessDerivedFields();
    return copy;
}

// The riflemen's effect with an icon and a buff flash (the project's effects have neither).
std::shared_ptr<const BattleDatasheet> IconSheet()
{
    static const std::shared_ptr<const BattleDatasheet> sheet = RiflemenEffectSheet([](EffectData& effect) {
        effect.icon = "Icon_AtkUp";
        effect.flashType = GaugeFlashType::buff;
    });
    return sheet;
}

// The riflemen's effect with a text shown when it takes effect (the project's effects have none).
std::shared_ptr<const BattleDatasheet> TextSheet()
{
    static const std::shared_ptr<const BattleDatasheet> sheet =
        RiflemenEffectSheet([](EffectData& effect) { effect.applyTextId = "Grit"; });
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

// The screen point of the party's gauge anchor: the cluster's x at its cluster box's minimum y (a blue
// viewer); the box itself is checked against the clustering rule in the party's own tests.
Host::Vector3 AnchorOnScreen(const ActorParty& party)
{
    const float minY = party.ClusterBox().Min.Y;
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
            // The bar is the HP bar row's length with a tick every unitValue of the party's total.
            const HpBarData& bar = *GetGameData()->HpGaugeSizeData.at(leader->UnitData()->hpBarId);
            EXPECT_EQ(gauge->GaugeRoot()->Find("HP_Gauge/Gauge")->GetComponent<Host::Sprite>()->Width,
                      static_cast<float>(bar.hpBarLength));
            EXPECT_EQ(
                gauge->TickObjectCount(),
                static_cast<std::size_t>(bar.unitValue > 0 ? party->Party()->TotalHP() / bar.unitValue : 0))
                << leader->UnitData()->id;
            const Host::Vector3 local = gauge->GaugeRoot()->GetTransform().LocalPosition();
            // The glide of the tick's frames has reached the placement made after the tick.
            EXPECT_NEAR(local.x, gauge->TargetPosition().x, 1e-3f) << "tick " << tick;
            EXPECT_NEAR(local.y, gauge->TargetPosition().y, 1e-3f) << "tick " << tick;
            EXPECT_LE(std::abs(local.x), 300.0f);
            // The gauge stands over the near edge of its squad, 10 UI units (pixels) up for the enemy and
            // at the edge itself for the viewer's own, 93 up over the viewer's main base (every offset
            // is 0 in the data).
            const Host::Vector3 screen = HudCoord::TransformToScreen(*container, local);
            const Host::Vector3 anchor = AnchorOnScreen(*party->Party());
            const float lift = !party->IsMyTeam() ? 10.0f : leader->IsMainBase() ? 93.0f : 0.0f;
            if (std::abs(local.x) < 300) {
                EXPECT_NEAR(screen.x, anchor.x, 0.05f) << "tick " << tick;
                EXPECT_NEAR(screen.y - anchor.y, lift, 0.05f) << "tick " << tick;
            }
            if (tick == kStackTick && stacks == 0) {
                // A destroy stack of three under the gauge: two filled; a report past the slots keeps it.
                gauge->UpdateOnDestroyStack(2, 3);
                ASSERT_NE(gauge->DestroyStack(), nullptr);
                EXPECT_EQ(gauge->DestroyStack()->Fills(), (std::vector<float>{1, 1, 0}));
                gauge->UpdateOnDestroyStack(4, 3);
                EXPECT_EQ(gauge->DestroyStack()->Fills(), (std::vector<float>{1, 1, 0}));
                const Host::Vector3 stackLocal =
                    gauge->DestroyStack()->GaugeObj()->GetTransform().LocalPosition();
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
    std::map<const PartyInstance*, int32_t> ages;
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
            // Added with the gauge's first rebuild, the icon fades in over 0.3 s, a third a tick (0.1 s):
            // two thirds at the first check here, in full from the second on; the fade's routine takes its
            // first step one frame (a ninth of the fade) after it starts.
            const float alpha = UnitGaugeFX::IconAlphaOf(icons[0].IconObj);
            const int32_t ticksShown = ++ages[party.get()] + 1;
            EXPECT_NEAR(alpha, std::min(1.0f, static_cast<float>(ticksShown) / 3), 1.0f / 9 + 0.01f)
                << "tick " << tick;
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

TEST_F(GaugeFramesTest, AnEffectTextFloatsByItsLabelsTweensAndHidesAfterTheLongest)
{
    // The unit gauge's "Effect_Label_Ally" rises from y 18 to 28 in 0.8 s and fades to alpha 0 in 1.5 s
    // (Widgets/HP_Gauge_Unit): it hides 1.5 s after the text shows.
    constexpr float kRise = 0.8f;
    constexpr float kFade = 1.5f;
    constexpr float kFrame = 1.0f / 30;
    HeadlessBattle battle{TextSheet(), HeadlessMatch::Load(kDataDir / "demo_match.json", *TextSheet())};
    BattleFrames frames(battle, Blue());
    const PartyInstance* shown = nullptr;
    double shownAt = 0;
    int32_t activeAfterOneSecond = 0;
    int32_t hiddenChecks = 0;
    frames.SetOnTickFrames([&](int32_t tick) {
        const double now = Host::World::Current().Time();
        if (shown == nullptr) {
            for (const auto& party : frames.Renderer()->PartyInstances()) {
                ActorComp* leader = party->Party()->Leader();
                if (party->Gauge() == nullptr || party->Gauge()->GaugeRoot() == nullptr ||
                    leader == nullptr || leader->UnitData()->id != "US_Rifleman")
                    continue;
                for (EffectInst* inst : leader->EffectComp()->GetAttachedEffects())
                    if (inst->Data().id == "GO_Veterano_Grit") {
                        frames.Renderer()->OnActorEffectApply(leader, inst);
                        shown = party.get();
                        shownAt = now;
                    }
                if (shown != nullptr)
                    break;
            }
            return;
        }
        const UnitGaugeUI* gauge = shown->Gauge();
        ASSERT_TRUE(gauge != nullptr && gauge->GaugeRoot() != nullptr) << "tick " << tick;
        const Host::SceneObject* label = gauge->GaugeRoot()->Find("Effect_Label_Ally");
        ASSERT_NE(label, nullptr);
        const float elapsed = static_cast<float>(now - shownAt);
        if (elapsed < kFade - kFrame) {
            EXPECT_TRUE(label->ActiveSelf()) << elapsed << " s after the text";
            EXPECT_NEAR(label->GetTransform().LocalPosition().y, 18 + 10 * std::min(1.0f, elapsed / kRise),
                        0.5f);
            EXPECT_NEAR(label->GetComponent<Host::Label>()->GetAlpha(), 1 - elapsed / kFade, 0.05f);
            if (elapsed > 1 + kFrame)
                ++activeAfterOneSecond;
        } else if (elapsed > kFade + kFrame && elapsed < kFade + 1) {
            EXPECT_FALSE(label->ActiveSelf()) << elapsed << " s after the text";
            ++hiddenChecks;
        }
    });
    battle.Start();
    while (battle.Machine().CurrentTick() < 400 && (shown == nullptr || hiddenChecks < 3) && battle.Step()) {
    }
    ASSERT_NE(shown, nullptr);
    EXPECT_GT(activeAfterOneSecond, 0);
    EXPECT_GT(hiddenChecks, 0);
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
        ExpectRecordedFrame(frames.Draw(320, 180).ColorBuffer(), name);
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
