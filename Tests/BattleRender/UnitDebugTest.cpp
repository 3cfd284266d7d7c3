// The unit debug overlay: nothing without the switch or a selected actor, fans full and partial, timed
// shapes counted down in scaled time, units damaged in this tick in red, and the recorded frame of the
// demo battle with the overlay on.
#include "Battle/ProjectFiles.h"
#include "Tests/BattleRender/UnitViewFixture.h"

#include "Host/ImageCompare.h"
#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/Component/ActorComp.h"
#include "Scripts/Battle/HeadlessBattle.h"
#include "Scripts/BattleRender/BattleFrames.h"
#include "Scripts/BattleRender/UnitDebug.h"
#include "Scripts/Share/DatasheetCook.h"
#include "Scripts/System/DevCommand.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace Torka::Test {
namespace {

using Segment = DebugLineDrawable::Segment;

class UnitDebugTest : public UnitViewFixture
{
public:
    UnitDebugTest() { Write("Misc/DebugLineMat.mat.json", R"({"shader": "Unlit", "queue": 3100})"); }
    ~UnitDebugTest() override { DevCommand::SetDebugBattle(false); }
    UnitDebug& Debug() { return *renderer.GetUnitDebug(); }
    static void ExpectAt(Host::Vector3 p, float fieldX, float fieldY, const char* what)
    {
        EXPECT_NEAR(p.x, fieldX * 0.6666667f, 1e-4f) << what;
        EXPECT_NEAR(p.z, fieldY * 0.6666667f, 1e-4f) << what;
    }
};

TEST_F(UnitDebugTest, WithTheSwitchOffOnlySelectedActorsAreDrawn)
{
    ActorComp& tank = Actor("Tank", UnitType::heavy);
    Show(tank);
    Debug().Show();
    EXPECT_TRUE(Debug().Batch().empty());
    tank.DebugSelected = true;
    Debug().Show();
    // A diamond and the hit circle (36 steps): white, as the unit was not hit in this tick.
    ASSERT_GE(Debug().Batch().size(), 4u + 72u);
    for (const Segment& s : Debug().Batch())
        EXPECT_EQ(s.color, (Host::Color{1, 1, 1, 1}));
}

TEST_F(UnitDebugTest, AFanOfLimitZeroIsAFullCircleAndOfLimitThirtyAnArcWithBothEdges)
{
    Debug().BeginDraw();
    Debug().Fan({0, 0}, 0, 3, 0, 0, Host::Color{1, 0, 0, 1});
    // A full circle is a fan of limit 360: from -360 to 360 degrees in steps of ten.
    ASSERT_EQ(Debug().Batch().size(), 72u);
    ExpectAt(Debug().Batch().front().from, 0, 3, "it starts straight ahead");
    ExpectAt(Debug().Batch()[8].to, 3, 0, "a quarter on, at -270 degrees");
    ExpectAt(Debug().Batch().back().to, 0, 3, "and closes there");

    Debug().BeginDraw();
    Debug().Fan({1, 1}, 0, 3, 0, 30, Host::Color{1, 0, 0, 1});
    const auto& b = Debug().Batch();
    ASSERT_EQ(b.size(), 6u + 2u);  // six arc steps, then the edge at -30 first and the edge at 30 last
    const float s = 3 * std::sin(30 * 3.1415927f / 180), c = 3 * std::cos(30 * 3.1415927f / 180);
    ExpectAt(b[0].from, 1 - s, 1 + c, "the arc starts at -30 degrees");
    ExpectAt(b[1].from, 1 - s, 1 + c, "the edge at -30 degrees leaves the outer point");
    ExpectAt(b[1].to, 1, 1, "and ends at the centre");
    ExpectAt(b.back().from, 1 + s, 1 + c, "the edge at 30 degrees");
    Debug().EndDraw();
}

TEST_F(UnitDebugTest, ATimedShapeIsDrawnUntilItsTimeHasPassedWhileTheSwitchIsOn)
{
    auto splash = std::make_unique<UnitDebug::Splash>();
    splash->Radius = 1;
    splash->AngleLimit = 30;
    splash->RemainSec = 0.5f;
    Debug().AddWidget(std::move(splash));
    Debug().Show();  // switched off: not drawn, not counted down
    EXPECT_TRUE(Debug().Batch().empty());
    EXPECT_EQ(Debug().WidgetCount(), 1u);
    DevCommand::SetDebugBattle(true);
    world.SetTimeScale(2);
    std::vector<std::size_t> drawn;
    for (int i = 0; i < 4; ++i) {
        world.Frame(0.1f);  // 0.2 s of scaled time; the overlay is drawn at the frame's end
        drawn.push_back(Debug().Batch().size());
    }
    EXPECT_EQ(drawn, (std::vector<std::size_t>{8, 8, 8, 0}));
    EXPECT_EQ(Debug().WidgetCount(), 0u);
}

TEST(UnitDebugBattleTest, AUnitDamagedInThisTickIsRedAndTheOverlaidDemoFrameMatchesTheRecording)
{
    static const auto gameData = DatasheetCook::LoadGameData(kDataDir);
    SetGameData(gameData);
    DevCommand::SetDebugBattle(true);
    HeadlessBattle battle(ProjectData(), HeadlessMatch::Load(kDataDir / "demo_match.json", *ProjectData()));
    BattleFrames::Options o;
    o.Fps = 10;
    o.AssetRoot = kDataDir / "Assets";
    BattleFrames frames(battle, o);
    int32_t redChecked = 0;
    Host::RenderTarget picture(160, 90);
    frames.SetOnTickFrames([&](int32_t tick) {
        UnitDebug& debug = *frames.Renderer()->GetUnitDebug();
        for (const auto& inst : frames.Renderer()->UnitInstances()) {
            const ActorComp* actor = inst->Actor();
            if (actor == nullptr || actor->IsDead() ||
                actor->LastDamageTick() != battle.Machine().CurrentTick())
                continue;
            // The hit circle of that unit is red; the overlay was drawn at the end of the frame.
            const float x = static_cast<float>(actor->Pos().X) * 0.6666667f;
            const float z = static_cast<float>(actor->Pos().Y) * 0.6666667f;
            bool red = false;
            for (const Segment& s : debug.Batch())
                red |= s.color == Host::Color{1, 0, 0, 1} && std::abs(s.from.x - x) < 1.5f &&
                       std::abs(s.from.z - z) < 1.5f;
            EXPECT_TRUE(red) << "tick " << tick;
            ++redChecked;
        }
        if (tick == 300)
            picture = frames.Draw(160, 90);
    });
    battle.Start();
    while (battle.Machine().CurrentTick() < 300 && battle.Step()) {
    }
    DevCommand::SetDebugBattle(false);
    SetGameData(nullptr);
    EXPECT_GT(redChecked, 0);
    const std::filesystem::path recorded = kTraceDir / "Frames" / "demo_debug_tick300.png";
    if (std::getenv("TORKA_RECORD_FRAMES") != nullptr)
        Host::WritePng(recorded.string(), picture.ColorBuffer());
    const auto result = Host::ImageCompare::CompareAndReport(
        Host::ReadPng(recorded.string()), picture.ColorBuffer(),
        std::filesystem::path(::testing::TempDir()) / "torka-frames", "demo_debug_tick300");
    EXPECT_TRUE(result.match) << result.message;
}

}  // namespace
}  // namespace Torka::Test
