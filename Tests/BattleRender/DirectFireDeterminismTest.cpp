// Direct-fire hits run on battle time: the demo battle with its anti-tank guns and heavy cannons turned
// into direct-fire weapons gives one hash trace whatever is shown: no renderer, the client renderer without
// frames, frames at 20, 30 and 60 fps, frames drawn, and skip mode on for every tick.
#include "Battle/ProjectFiles.h"

#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/BattleStateDigest.h"
#include "Scripts/Battle/HeadlessBattle.h"
#include "Scripts/BattleRender/BattleFrames.h"
#include "Scripts/BattleRender/BattleSceneView.h"
#include "Scripts/BattleRender/ClientBattleRenderer.h"
#include "Scripts/BattleRender/IHud.h"
#include "Scripts/BattleRender/Projectile.h"
#include "Scripts/Share/DatasheetCook.h"
#include "Scripts/Share/TorkaGameData.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Torka::Test {
namespace {

constexpr int32_t kTicks = 900;

// The project's battle tables with the direct-fire weapons of this test.
std::shared_ptr<const BattleDatasheet> DirectFireSheet()
{
    static const std::shared_ptr<const BattleDatasheet> sheet = [] {
        auto copy = std::make_shared<BattleDatasheet>(*ProjectData());
        for (const char* id : {"US_Bazooka_Gun", "GE_Faustman_Gun", "US_Bulwark_Gun", "GE_Baer_Gun"}) {
            auto weapon = std::make_shared<WeaponData>(*copy->WeaponData.at(id));
            weapon->atkType = AtkType::projectile_Direct;
            weapon->projectileCount = 1;
            weapon->splashRange = {1.0f};
            weapon->splashAtkRate = {1.0f};
            copy->WeaponData[id] = weapon;
        }
        copy->ProcessDerivedFields();
        return copy;
    }();
    return sheet;
}

class DirectFireDeterminismTest : public ::testing::Test
{
public:
    DirectFireDeterminismTest()
    {
        static const auto gameData = DatasheetCook::LoadGameData(kDataDir);
        SetGameData(gameData);
    }
    ~DirectFireDeterminismTest() override { SetGameData(nullptr); }

    static HeadlessBattle Battle(BattleRenderer* renderer = nullptr)
    {
        return {DirectFireSheet(), HeadlessMatch::Load(kDataDir / "demo_match.json", *DirectFireSheet()),
                renderer};
    }
    // The state digest after every tick up to kTicks.
    static std::vector<uint64_t> Trace(HeadlessBattle& battle)
    {
        std::vector<uint64_t> trace;
        battle.Start();
        while (battle.Machine().CurrentTick() < kTicks && battle.Step())
            trace.push_back(BattleStateDigest(battle.Machine()));
        return trace;
    }
    struct Shown
    {
        int32_t fps;
        bool draw;
        bool skip;
    };
    static std::vector<uint64_t> TraceShown(const Shown& shown, int32_t& projectilesSeen)
    {
        HeadlessBattle battle = Battle();
        BattleFrames::Options options;
        options.Fps = shown.fps;
        options.AssetRoot = kDataDir / "Assets";
        BattleFrames frames(battle, options);
        frames.SetOnTickFrames([&](int32_t) {
            if (shown.skip)
                frames.Renderer()->SetSkipMode(true);
            if (shown.draw)
                frames.Draw(32, 18);
            projectilesSeen += static_cast<int32_t>(frames.Renderer()->Projectiles().size());
        });
        std::vector<uint64_t> trace;
        battle.Start();
        if (shown.skip)
            frames.Renderer()->SetSkipMode(true);
        while (battle.Machine().CurrentTick() < kTicks && battle.Step())
            trace.push_back(BattleStateDigest(battle.Machine()));
        EXPECT_FALSE(frames.Renderer()->ExceptionOccurred());
        return trace;
    }
};

TEST_F(DirectFireDeterminismTest, OneTraceAtEveryFrameRateInSkipModeAndWithoutFrames)
{
    // The renderer without any frame: the shots are stepped by the ticks alone.
    Host::World world;
    ClientBattleRenderer* headless = nullptr;
    std::unique_ptr<ClientBattleRenderer> renderer;
    HeadlessBattle bare = Battle();
    bare.SetBeforeStart([&](BattleMachine& bm) {
        renderer = std::make_unique<ClientBattleRenderer>(&bm);
        bm.SetRenderer(renderer.get());
        renderer->SetPlayer(bm.Players().front().get());
        headless = renderer.get();
    });
    const std::vector<uint64_t> reference = Trace(bare);
    ASSERT_NE(headless, nullptr);
    ASSERT_EQ(reference.size(), static_cast<std::size_t>(kTicks));

    // Without the client renderer the machine flies the shots all the same.
    HeadlessBattle unseen = Battle();
    EXPECT_EQ(Trace(unseen), reference);

    for (const Shown shown :
         {Shown{20, false, false}, Shown{30, true, false}, Shown{60, false, false}, Shown{30, false, true}}) {
        int32_t projectilesSeen = 0;
        EXPECT_EQ(TraceShown(shown, projectilesSeen), reference)
            << shown.fps << " fps, drawn " << shown.draw << ", skip " << shown.skip;
        // Shells are drawn unless skipping.
        EXPECT_EQ(projectilesSeen > 0, !shown.skip) << shown.fps << " fps";
    }
    renderer.reset();
}

}  // namespace
}  // namespace Torka::Test
