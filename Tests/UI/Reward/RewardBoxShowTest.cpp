// The whole crate opening show through the lobby's crate queue, from the drop to the end of the result
// screen, on the hand-stepped clock of the screen runner (30 frames a second): the layers it opens and
// closes with their depths and what its steps record, in order, with the screen time of each line.
#include "UI/BattleTabFixture.h"
#include "UI/Reward/RewardBoxResultClose.h"

#include "Host/TouchInput.h"
#include "Scripts/Share/DatasheetCook.h"
#include "Scripts/Share/GameDataRender.h"
#include "Scripts/Share/RewardBox.h"
#include "Scripts/Share/RewardRecords.h"
#include "Scripts/UI/LobbyMotion.h"
#include "Scripts/Util/ScreenRunner.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace TorkaTest {
namespace {

using ::testing::ElementsAre;

// One told line and the screen time at which it was told.
struct Line
{
    double at = 0;
    std::string text;
};

class RewardBoxShowTest : public BattleTabFixture
{
public:
    void SetUp() override
    {
        BattleTabFixture::SetUp();
        // The project's crate, effect, shake and skin tables.
        const std::shared_ptr<Torka::TorkaGameData> project =
            Torka::DatasheetCook::GameDataFromBag(Torka::DatasheetCook::Cook(Torka::Test::kDataDir));
        auto& data = *Torka::GetGameData();
        data.RewardBoxList = project->RewardBoxList;
        data.BoxGradeData = project->BoxGradeData;
        data.RewardBoxFxData = project->RewardBoxFxData;
        data.CameraShakeData = project->CameraShakeData;
        data.SkinData = project->SkinData;
        data.UISoundData = project->UISoundData;
        Torka::GetAccount()->TotalGold = 1150;
        Torka::GetAccount()->TotalGem = 170;
        OpenLobby();
        runner = std::make_unique<Torka::ScreenRunner>(*world, 640, 360);
        runner->SetSay([this](const std::string& line) { told.push_back({runner->Time(), line}); });
        told.clear();
    }
    void TearDown() override
    {
        Host::TouchInput::Reset();
        runner.reset();
        BattleTabFixture::TearDown();
    }

    static std::shared_ptr<Torka::RewardBoxTakeResult> Crate(uint32_t id, int32_t gold)
    {
        auto crate = std::make_shared<Torka::RewardBoxTakeResult>();
        crate->UniqueId = id;
        crate->Faction = Torka::Faction::US;
        crate->Key = "arena_1_rare";
        crate->Gold = gold;
        return crate;
    }
    // Queues the crate's show as the lobby does and runs frames until the queue has ended its run, at
    // most `seconds`; whether it ended.
    bool Show(std::shared_ptr<Torka::RewardBoxTakeResult> crate, double seconds)
    {
        Torka::LobbyMotion* motion = Torka::GetLobbyMotion();
        motion->QueueRewardBox(std::move(crate), false);
        const double until = runner->Time() + seconds;
        runner->Frame();
        while (motion->GetRewardBoxQueue().Serving() && runner->Time() < until) {
            runner->Frame();
            CloseRewardBoxResult(*manager);
        }
        // The frame in which the closed layers are told.
        runner->Frame();
        return !motion->GetRewardBoxQueue().Serving();
    }
    // The show's lines: its layers and what its steps record, without the lobby's own.
    std::vector<std::string> ShowLines() const
    {
        std::vector<std::string> lines;
        for (const Line& line : told)
            if (IsShowLine(line.text))
                lines.push_back(line.text);
        return lines;
    }
    // The first line after the line `after` (from the first line without it) that starts with
    // `prefix`; none without one.
    const Line* Find(const std::string& prefix, const Line* after = nullptr) const
    {
        for (auto it = after != nullptr ? told.begin() + (after - told.data()) + 1 : told.begin();
             it != told.end(); ++it)
            if (it->text.starts_with(prefix))
                return &*it;
        return nullptr;
    }
    // The server answers the queue's fetch of the next pending crate with that crate, none pending after.
    void ServeNext(std::shared_ptr<Torka::RewardBoxTakeResult> crate)
    {
        server->SetHandler("FetchReward",
                           [crate](const TorkaServer::ServedRequest&, const TorkaServer::Session*) {
                               Torka::S_FetchReward reply;
                               reply.Account = std::make_shared<Torka::Account>(*Torka::GetAccount());
                               reply.Account->PendingRewardBox.emplace();
                               reply.TakeResult = crate;
                               return TorkaServer::RecordReply(reply);
                           });
        Torka::GetAccount()->PendingRewardBox = std::vector{crate};
    }
    // A finger down on the screen, held until the test ends.
    static void HoldFinger() { Host::TouchInput::Press(600, 20); }

    std::unique_ptr<Torka::ScreenRunner> runner;
    std::vector<Line> told;

private:
    static bool IsShowLine(const std::string& text)
    {
        for (const char* prefix : {"open ", "close ", "count ", "card ", "skin ", "RewardBox"})
            if (text.starts_with(prefix))
                return text != "open Lobby 1" && text != "close Lobby";
        return false;
    }
};

TEST_F(RewardBoxShowTest, AGoldOnlyCrateOpensOneGoodsLayerThenTheCardsAndTheResult)
{
    HoldFinger();
    ASSERT_TRUE(Show(Crate(7, 150), 5)) << ::testing::PrintToString(ShowLines());
    // The challenge-medal and gem steps add nothing, so they open no layer.
    EXPECT_THAT(ShowLines(),
                ElementsAre("RewardBoxEnvironment.Init: 7", "open SkipUI 100", "open RewardBox_GoodsUI 102",
                            "count Gold 1000 -> 1150", "close RewardBox_GoodsUI", "open RewardBoxResult 103",
                            "RewardBoxResultUI.Init: 7", "close SkipUI", "close RewardBoxResult"));
}

TEST_F(RewardBoxShowTest, AHeldFingerRunsTheWholeShowByItselfAndThePlainWaitsKeepTheirLength)
{
    // Medals, gold, gems and a new skin, with another crate pending: every layer of the show.
    auto crate = Crate(8, 150);
    crate->ChallengeMedal = 3;
    crate->Gem = 20;
    crate->SkinId = 1;
    crate->Cards = {{"US_Rifleman", 4}, {"US_Sherman", 2}};
    Us().ChallengeInfo = std::make_shared<Torka::ChallengeInfo>();
    Us().ChallengeInfo->ChallengeMedal = 13;
    auto pending = Crate(9, 30);
    Torka::GetAccount()->PendingRewardBox = std::vector{pending};
    // The server answers the pending crate's fetch with none, which ends the queue's run.
    server->SetHandler("FetchReward", [](const TorkaServer::ServedRequest&, const TorkaServer::Session*) {
        return TorkaServer::RecordReply(Torka::S_FetchReward{});
    });
    HoldFinger();
    const double start = runner->Time();
    ASSERT_TRUE(Show(crate, 10)) << "no skip press is needed";
    EXPECT_THAT(ShowLines(),
                ElementsAre("RewardBoxEnvironment.Init: 8", "open SkipUI 100", "open RewardBox_List 101",
                            "open RewardBox_GoodsUI 102", "count ChallengeMedal 10 -> 13",
                            "close RewardBox_GoodsUI", "open RewardBox_GoodsUI 102",
                            "count Gold 1000 -> 1150", "close RewardBox_GoodsUI",
                            "open RewardBox_GoodsUI 102", "count Gem 150 -> 170", "close RewardBox_GoodsUI",
                            "open RewardBox_UnitUI 102", "card US_Rifleman x4 no card data",
                            "card US_Sherman x2 no card data", "close RewardBox_UnitUI",
                            "open RewardBox_SkinUI 102", "skin 1 card=US_Rifleman gem=0",
                            "close RewardBox_SkinUI", "open RewardBoxResult 103", "RewardBoxResultUI.Init: 8",
                            "close SkipUI", "close RewardBox_List", "close RewardBoxResult"));
    // The start's 0.5 s and the strip's 0.5 s hold, then every clip and count ends at once and each
    // next-step wait ends 0.2 s after it begins; the skin's 1.5 s holds too.
    const double frame = 1.0 / Torka::ScreenRunner::FramesPerSecond;
    const Line* firstGoods = Find("open RewardBox_GoodsUI");
    const Line* firstGoodsClosed = Find("close RewardBox_GoodsUI", firstGoods);
    ASSERT_TRUE(firstGoods && firstGoodsClosed);
    EXPECT_GE(firstGoods->at - start, 1.0 - frame);
    EXPECT_LE(firstGoods->at - start, 1.0 + 3 * frame);
    EXPECT_GE(firstGoodsClosed->at - firstGoods->at, 0.2 - frame);
    EXPECT_LE(firstGoodsClosed->at - firstGoods->at, 0.2 + 3 * frame);
    const Line* skinOpen = Find("open RewardBox_SkinUI");
    const Line* skinClosed = Find("close RewardBox_SkinUI", skinOpen);
    ASSERT_TRUE(skinOpen && skinClosed);
    EXPECT_GE(skinClosed->at - skinOpen->at, 1.5 + 0.2 - frame);
    EXPECT_LE(skinClosed->at - skinOpen->at, 1.5 + 0.2 + 3 * frame);
}

TEST_F(RewardBoxShowTest, TheStripShowsAfterAnotherShowAndNotForAReopen)
{
    auto next = Crate(12, 40);
    ServeNext(next);
    HoldFinger();
    ASSERT_TRUE(Show(Crate(11, 150), 20));
    // The first show lists itself and the pending crate and keeps the strip; the next one, just after
    // it with nothing else pending, lists one crate, pops it and closes the strip after its 0.5 s.
    const Line* first = Find("RewardBoxEnvironment.Init: 11");
    const Line* firstStrip = Find("open RewardBox_List 101", first);
    const Line* firstResult = Find("RewardBoxResultUI.Init: 11", first);
    const Line* second = Find("RewardBoxEnvironment.Init: 12 after another");
    ASSERT_TRUE(first && firstStrip && firstResult && second) << ::testing::PrintToString(ShowLines());
    EXPECT_LT(firstResult, Find("close RewardBox_List", firstStrip)) << "the first strip stays to the end";
    const Line* stripOpen = Find("open RewardBox_List 101", second);
    const Line* goods = Find("open RewardBox_GoodsUI", second);
    const Line* stripClosed = Find("close RewardBox_List", second);
    ASSERT_TRUE(stripOpen && goods && stripClosed) << ::testing::PrintToString(ShowLines());
    EXPECT_GE(stripClosed->at - second->at, 1.0 - 1e-6) << "the start's and the strip's 0.5 s";
    EXPECT_LT(stripClosed, goods) << "the strip closes before the goods begin";

    // A re-open of a crate shown in the same run passes false: its strip depends on the pending crates.
    told.clear();
    ServeNext(Crate(13, 50));
    Torka::LobbyMotion* motion = Torka::GetLobbyMotion();
    motion->QueueRewardBox(Crate(14, 60), false);
    while (Find("open RewardBox_GoodsUI") == nullptr && runner->Time() < 60)
        runner->Frame();
    motion->GetRewardBoxQueue().CheckPendingBox(true);
    for (int i = 0; i < 5 * Torka::ScreenRunner::FramesPerSecond && motion->GetRewardBoxQueue().Serving();
         ++i)
        runner->Frame();
    const Line* reopen = Find("RewardBoxEnvironment.Init: 13");
    ASSERT_TRUE(reopen) << ::testing::PrintToString(ShowLines());
    EXPECT_EQ(reopen->text, "RewardBoxEnvironment.Init: 13") << "not after another";
    EXPECT_EQ(Find("open RewardBox_List", reopen), nullptr) << ::testing::PrintToString(ShowLines());
}

}  // namespace
}  // namespace TorkaTest
