// The demo battle shown as a player sees it: the recorded 160 x 90 frames at ticks 100 and 600 from both
// sides, the battle's trace and generator untouched at any frame rate, and the battle-level messages and
// music of double-MP time.
#include "Battle/ProjectFiles.h"
#include "BattleRender/RecordedFrame.h"

#include "Host/ImageCompare.h"
#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/BattleStateDigest.h"
#include "Scripts/Battle/HeadlessBattle.h"
#include "Scripts/BattleRender/BGMSound.h"
#include "Scripts/BattleRender/BattleFrames.h"
#include "Scripts/BattleRender/ClientBattleRenderer.h"
#include "Scripts/BattleRender/IHud.h"
#include "Scripts/BattleRender/RenderServices.h"
#include "Scripts/Share/DatasheetCook.h"
#include "Scripts/Share/TorkaGameData.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>

namespace Torka::Test {
namespace {

// Runs the recorded demo match headless with a BattleFrames attached. In each test the frames
// object is built on the battle before the battle starts, and is declared after it so that it is
// destroyed first.
class BattleFramesTest : public ::testing::Test
{
public:
    BattleFramesTest()
    {
        // Static, so the datasheets are loaded once and shared; the constructor still has to
        // install them for each test because the destructor takes them out again.
        static const auto gameData = DatasheetCook::LoadGameData(kDataDir);
        SetGameData(gameData);
    }
    // Game data and the music switch are global to the process, so a value left behind would
    // change the tests that run next.
    ~BattleFramesTest() override
    {
        SetGameData(nullptr);
        RenderServices::SetNoBgm(nullptr);
    }
    // Each call loads the match again and gives an independent battle, which lets one test run two
    // copies side by side.
    static HeadlessBattle Demo()
    {
        return {ProjectData(), HeadlessMatch::Load(kDataDir / "demo_match.json", *ProjectData())};
    }
    static BattleFrames::Options At(int32_t fps, bool red)
    {
        BattleFrames::Options o;
        o.Fps = fps;
        o.RedView = red;
        o.AssetRoot = kDataDir / "Assets";
        return o;
    }
};

TEST_F(BattleFramesTest, TheDemoBattleAtTicks100And600FromBothSidesMatchesTheRecordedFrames)
{
    for (const bool red : {false, true}) {
        HeadlessBattle battle = Demo();
        BattleFrames frames(battle, At(30, red));
        // The hook fires as the battle steps, so the picture is drawn at the wanted tick while the
        // loop below is still running.
        frames.SetOnTickFrames([&](int32_t tick) {
            if (tick != 100 && tick != 600)
                return;
            const std::string name = fmt::format("demo_tick{}_{}", tick, red ? "red" : "blue");
            ExpectRecordedFrame(frames.Draw(160, 90).ColorBuffer(), name);
        });
        battle.Start();
        // Step does the work inside the condition. The loop also ends if the battle finishes
        // early, and then the frame count below fails.
        while (battle.Machine().CurrentTick() < 600 && battle.Step()) {
        }
        EXPECT_FALSE(frames.Renderer()->ExceptionOccurred());
        // 600 ticks at ten ticks a second are 60 s, and 60 x 30 = 1800.
        EXPECT_EQ(frames.FramesRun(), 1800);  // three frames a tick at 30 fps
    }
}

TEST_F(BattleFramesTest, AtEveryFrameRateTheBattleKeepsItsStateAndGenerator)
{
    for (const int32_t fps : {20, 60}) {
        HeadlessBattle shown = Demo();
        BattleFrames frames(shown, At(fps, false));
        shown.Start();
        // The reference has no frames attached, so a difference between the two battles can come
        // only from showing one of them.
        HeadlessBattle reference = Demo();
        reference.Start();
        while (shown.Step()) {
            ASSERT_TRUE(reference.Step());
            // Compared after each step, so a failure names the first tick at which the battles
            // part.
            ASSERT_EQ(BattleStateDigest(reference.Machine()), BattleStateDigest(shown.Machine()))
                << fps << " fps, tick " << shown.Machine().CurrentTick();
            // auto makes a copy of the generator. Drawing from the copy compares the generator
            // states without advancing the sequence that either battle goes on with.
            auto a = reference.Machine().Random();
            auto b = shown.Machine().Random();
            ASSERT_EQ(a.RandUInt64(), b.RandUInt64())
                << fps << " fps, tick " << shown.Machine().CurrentTick();
        }
        // The shown battle has just ended, and the reference must end at the same step.
        EXPECT_FALSE(reference.Step());
        // Ten ticks make a second: at 20 fps that is two frames a tick, at 60 fps six.
        EXPECT_EQ(frames.FramesRun(), shown.Machine().CurrentTick() * fps / 10);
    }
}

TEST_F(BattleFramesTest, DoubleMPTimeShowsBothBonusMessagesAndPlaysTheBonusMusicUnlessSwitchedOff)
{
    for (const bool noBgm : {false, true}) {
        // Installed before the battle runs, so it governs the opening music as well as the bonus
        // music. The flag is captured by value and stays valid after the loop variable is gone.
        RenderServices::SetNoBgm([noBgm] { return noBgm; });
        // The current music is static state; stopping it keeps the first pass from leaking into
        // the second.
        BGMSound::Stop();
        HeadlessBattle battle = Demo();
        BattleFrames frames(battle, At(10, false));
        std::vector<std::string> calls;
        std::string musicBefore;
        // Samples the music early, before double-MP time replaces it; the final track is read
        // after the run.
        frames.SetOnTickFrames([&](int32_t tick) {
            if (tick == 10)
                musicBefore = BGMSound::Current();
        });
        battle.Run();
        // The HUD is fetched after the run, since it is the battle's start that sets it up.
        const auto* hud = dynamic_cast<RecordingBattleHud*>(frames.Renderer()->Hud());
        ASSERT_NE(hud, nullptr);
        std::vector<std::string> bonus;
        // The filter keeps the order of the calls, so the comparison also requires both messages
        // to come before ShowDoubleMP, and each of the three to come once.
        std::copy_if(hud->Calls.begin(), hud->Calls.end(), std::back_inserter(bonus),
                     [](const std::string& c) {
                         return c.find("BonusTime") != std::string::npos || c.starts_with("ShowDoubleMP");
                     });
        EXPECT_EQ(bonus, (std::vector<std::string>{
                             "ShowSystemMessage System.Message.BonusTime1 doubleTime=60 0",
                             "ShowSystemMessage System.Message.BonusTime2 doubleSpeed=2 icon 0",
                             "ShowDoubleMP true"}));
        EXPECT_EQ(musicBefore, noBgm ? "" : "BGM/Battle01");
        EXPECT_EQ(BGMSound::Current(), noBgm ? "" : "BGM/BattleBonus01");
        EXPECT_EQ(hud->TickCount, battle.Machine().CurrentTick());
    }
}

}  // namespace
}  // namespace Torka::Test
