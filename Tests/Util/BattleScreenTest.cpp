// The battle screen in a hand-stepped host world: the battle's HUD is the main HUD layer, drawn over the
// battle, and the match flow's HUD calls (show, intro, start and end messages, outro, hide) come in the
// flow's order.
#include "BattleRender/RecordedFrame.h"
#include "Room/RoomTestFixture.h"

#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/BattleRender/ClientBattleRenderer.h"
#include "Scripts/BattleRender/IHud.h"
#include "Scripts/Room/MatchUIHandler.h"
#include "Scripts/Room/Simulator.h"
#include "Scripts/System/Torka.h"
#include "Scripts/UI/Hud/HudUI.h"
#include "Scripts/Util/BattleScreen.h"
#include "Scripts/Util/ScreenRunner.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace Torka::Test {
namespace {

TEST(BattleScreenTest, MatchFlowsHudCallsReachTheBattlesHud)
{
    Host::World world;
    SetGameData(ProjectGameData());
    SetCurrentAccount(MakeAccount());
    std::vector<std::string> calls;
    {
        ScreenRunner runner(world, 320, 180);
        ScreenArgs args;
        args.Seed = 3;
        args.Frames.AssetRoot = std::filesystem::path(TORKA_SOURCE_DIR) / "Data" / "Assets";
        runner.Open("battle", std::make_unique<BattleScreen>(args));
        runner.RunUntil(4);
        ASSERT_NE(GetSimulator(), nullptr);
        const auto* renderer = dynamic_cast<const ClientBattleRenderer*>(GetSimulator()->BM()->Renderer());
        ASSERT_NE(renderer, nullptr);
        // The battle's HUD is the main HUD layer installed in the slot, shown once the battle started.
        auto* hud = dynamic_cast<HudUI*>(renderer->Hud());
        ASSERT_NE(hud, nullptr);
        EXPECT_EQ(static_cast<IHudUI*>(hud), Hud());
        EXPECT_TRUE(hud->GameStarted());
        EXPECT_TRUE(hud->RootObj()->ActiveSelf());
        // The HUD over the battle as the player sees it: time, scores, panels and the start message.
        const std::optional<Host::RenderTarget> frame = runner.Screen()->Draw(320, 180);
        ASSERT_TRUE(frame.has_value());
        ExpectRecordedFrame(frame->ColorBuffer(), "hud_training_4s");
        const auto screens = std::dynamic_pointer_cast<HeadlessMatchScreens>(MatchUIHandler::SharedScreens());
        ASSERT_NE(screens, nullptr);
        static_cast<BattleScreen*>(runner.Screen())->Finish();
        // Hidden by the match flow at its end.
        EXPECT_FALSE(hud->RootObj()->ActiveSelf());
        calls = screens->Calls.Calls();
    }
    SetCurrentAccount(nullptr);
    SetGameData(nullptr);

    // The match flow's HUD calls, in order.
    const std::vector<std::string> flow = {"HudShow",
                                           "HudIntro",
                                           "SystemMessage Battle.Intro.BattleStart",
                                           "HudOutro",
                                           "SystemMessage Battle.Result.BattleEnd",
                                           "HideHud"};
    std::vector<std::string> seen;
    for (const std::string& call : calls)
        if (std::find(flow.begin(), flow.end(), call) != flow.end())
            seen.push_back(call);
    EXPECT_EQ(seen, flow) << ::testing::PrintToString(calls);
}

}  // namespace
}  // namespace Torka::Test
