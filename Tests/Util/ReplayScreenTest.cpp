// The replay screen in a hand-stepped host world: an AI battle's replay in the simulator's replay mode,
// its speed stepped by the replay HUD's speed button, drawn with the replay HUD.
#include "BattleRender/RecordedFrame.h"
#include "Room/RoomTestFixture.h"

#include "Host/World.h"
#include "Scripts/BattleRender/IHud.h"
#include "Scripts/Room/Simulator.h"
#include "Scripts/Room/SimulatorRun.h"
#include "Scripts/Share/PacketStream.h"
#include "Scripts/Share/ReplayData.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/System/Torka.h"
#include "Scripts/Util/ReplayScreen.h"
#include "Scripts/Util/ScreenRunner.h"

#include <gtest/gtest.h>

namespace Torka::Test {
namespace {

TEST(ReplayScreenTest, TheSpeedButtonStepsTheReplayToX4AndTheReplayHudShowsIt)
{
    SetGameData(ProjectGameData());
    const auto& data = *ProjectGameData();
    const auto blue = SimulatorRun::FindDeck(data, "", nullptr);
    const SimulatorRun::Outcome battle =
        SimulatorRun::RunAIBattle(blue, SimulatorRun::FindDeck(data, "", blue), 1, false);
    const std::shared_ptr<ReplayData> replay = PacketStream::ReadReplayData(
        SimulatorRun::ReplayBytes(battle, *data.BattleDatasheet), *data.BattleDatasheet);
    ASSERT_TRUE(replay);

    Host::World world;
    SetCurrentAccount(MakeAccount());
    {
        ScreenRunner runner(world, 320, 180);
        ScreenArgs args;
        args.Replay = replay;
        args.Frames.AssetRoot = std::filesystem::path(TORKA_SOURCE_DIR) / "Data" / "Assets";
        runner.Open("replay", std::make_unique<ReplayScreen>(args));
        runner.Do(ReplayScreen::SpeedAction);
        runner.Do(ReplayScreen::SpeedAction);
        runner.RunUntil(6);
        const boost::json::object values = runner.Screen()->Values();
        ASSERT_EQ(values.at("started"), true) << SortedJson(values);
        EXPECT_EQ(values.at("replay"), true);
        EXPECT_EQ(values.at("timeScale").to_number<double>(), 4.0);
        // Four times as many ticks as seconds of screen time since the start, give or take the intro.
        EXPECT_GT(values.at("tick").to_number<int64_t>(), 100);
        const std::optional<Host::RenderTarget> frame = runner.Screen()->Draw(320, 180);
        ASSERT_TRUE(frame.has_value());
        ExpectRecordedFrame(frame->ColorBuffer(), "hud_replay_x4");
        static_cast<ReplayScreen*>(runner.Screen())->Finish();
        EXPECT_EQ(GetSimulator(), nullptr) << "the return to the lobby clears the replay";
    }
    HudContext::SetHooks({});
    SetHud(nullptr);
    SetCurrentAccount(nullptr);
    SetGameData(nullptr);
}

}  // namespace
}  // namespace Torka::Test
