// The featured replays over the battle tab: the top replay and the grid from the test's server
// ("FeaturedReplay"), the entries left out, the item-adding pauses, the watched set across openings, the
// deck average and the actions refused while a replay starts.
#include "UI/BattleTabFixture.h"

#include "Externals/OstrelLib/LDateTime.h"
#include "Externals/OstrelLib/LDebug.h"
#include "Scripts/Battle/BattleModeHelper.h"
#include "Scripts/Room/Simulator.h"
#include "Scripts/Share/DatasheetCook.h"
#include "Scripts/Share/MatchRecords.h"
#include "Scripts/Share/ReplayData.h"
#include "Scripts/Share/ReplayWriter.h"
#include "Scripts/Share/Social.h"
#include "Scripts/UI/BattleHistory/DetailBattleHistoryPopupUI.h"
#include "Scripts/UI/FeaturedReplay/FeaturedReplayItem.h"
#include "Scripts/UI/FeaturedReplay/FeaturedReplayPopupUI.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace TorkaTest {
namespace {

using Torka::FeaturedReplayItem;
using Torka::FeaturedReplayPopupUI;
using Torka::ReplayFeaturedInfo;

// Loaded on the first call and kept for the whole test process. The tests put its tables into the
// live game data by pointer, so a change made to one of them would carry over into later tests.
const std::shared_ptr<Torka::TorkaGameData>& FeaturedProjectData()
{
    static const auto data = Torka::DatasheetCook::LoadGameData(Torka::Test::kDataDir);
    return data;
}

// Returns a marker for a value of another type, so a wrong type fails the comparison with a
// readable message instead of throwing.
std::string FeaturedText(const Nimbra::NimbraDatayard& node, const std::string& key)
{
    const auto value = node.Get(key).Value();
    const auto* text = std::get_if<std::string>(&value);
    return text != nullptr ? *text : std::string("<not text>");
}

// A value that is not a bool also reads as false. An expectation of false therefore does not prove
// that the key was published as a bool.
bool FeaturedFlag(const Nimbra::NimbraDatayard& node, const std::string& key)
{
    const auto value = node.Get(key).Value();
    const auto* flag = std::get_if<bool>(&value);
    return flag != nullptr && *flag;
}

// Runs the battle tab against a fixed clock and a server that answers from reply. Tests fill reply
// first, then call OpenPopup, then look at the items and at the requests kept here.
class FeaturedReplayPopupUITest : public BattleTabFixture
{
protected:
    void SetUp() override
    {
        BattleTabFixture::SetUp();
        // From here the time stands still at noon and moves through Wait, so the timed behaviour
        // does not depend on how fast the test runs.
        time = std::make_shared<OstrelLib::LFixedTimeSource>(OstrelLib::DateTime(2026, 5, 2, 12, 0, 0));
        OstrelLib::LDateTime::SetTimeSource(time);
        // A failure here leaves SetUp at once, and the test body is then not run.
        ASSERT_TRUE(UseProjectStrings());
        Torka::GetGameData()->FeaturedReplayData = FeaturedProjectData()->FeaturedReplayData;
        // Replays watched in an earlier test would otherwise show as viewed in this one.
        Torka::GetLocalData()->CacheFeaturedReplayViewed.clear();
        // The answer is read from reply when the request arrives, so changes made after SetUp
        // count, and a second opening gets the same list again.
        server->SetHandler("FeaturedReplay",
                           [this](const TorkaServer::ServedRequest& request, const TorkaServer::Session*) {
                               requests.push_back(TorkaServer::ReadRecord<Torka::C_FeaturedReplay>(request));
                               return TorkaServer::RecordReply(reply);
                           });
        // Every view report succeeds with an empty answer; the tests check what was sent.
        server->SetHandler("ReplayFeaturedIncrementViews", [this](const TorkaServer::ServedRequest& request,
                                                                  const TorkaServer::Session*) {
            views.push_back(TorkaServer::ReadRecord<Torka::C_FeaturedReplayViewCount>(request));
            return TorkaServer::RecordReply(Torka::S_FeaturedReplayViewCount{});
        });
    }
    // The base teardown runs first, while the fixed clock is still set. Then the clock is removed,
    // so that it does not reach the tests that follow.
    void TearDown() override
    {
        BattleTabFixture::TearDown();
        OstrelLib::LDateTime::SetTimeSource(nullptr);
    }

    // A 1v1 of two predefined decks as the server writes it; `playable` false writes another data hash.
    std::vector<uint8_t> Blob(int32_t score1, int32_t score2, bool playable = true, int32_t finalTick = 100)
    {
        // The lobby opens on the fixture's tables first: the project's battle tables replace them.
        if (lobby == nullptr)
            OpenLobby();
        const auto& project = FeaturedProjectData();
        // Playability depends on the data hash, so the live tables must be the ones the replay is
        // written with. This has to follow the opening of the lobby.
        Torka::GetGameData()->BattleDatasheet = project->BattleDatasheet;
        const auto& decks = project->AIPredefinedDeckList;
        Torka::MatchInfoData info =
            Torka::Simulator::AIDeckMatchInfo(*project, {decks.at(0), decks.at(1)}, 3);
        // Fixed ids let Entry name a winner. Blue is the first player and owns score1, red is the
        // second and owns score2.
        info.Players[0].AccountId = "BLUE000001";
        info.Players[1].AccountId = "RED0000001";
        // Flipping the lowest bit gives a hash that is certain to differ from the tables' own; the
        // xor with 0 leaves it equal.
        const int64_t hash = project->BattleDatasheet->Hash ^ (playable ? 0 : 1);
        Torka::ReplayWriter writer(*project->BattleDatasheet, info, hash,
                                   Torka::BattleModeHelper::GetModeHash(info));
        Torka::ReplayResult result;
        result.Score1 = score1;
        result.Score2 = score2;
        result.BattleFinishTime = OstrelLib::LDateTime::Now();
        writer.SetResult(result);
        writer.SetFinalTick(finalTick);
        return writer.ToBytes();
    }
    ReplayFeaturedInfo Entry(std::vector<uint8_t> blob, const std::string& winner = "RED0000001",
                             int32_t views = 7)
    {
        // The winner is not checked against the blob, so a test can pair a good replay with an
        // unknown winner, or pass bytes that are no replay at all.
        ReplayFeaturedInfo info;
        info.ReplayData.Data = std::move(blob);
        info.WinnerAccountId = winner;
        info.Faction = Torka::Faction::US;
        info.WinnerRanking = 3;
        info.LoserRanking = 9;
        info.ViewsCount = views;
        return info;
    }
    // The popup as the battle tab's button opens it, its list answered and every row added.
    FeaturedReplayPopupUI* OpenPopup()
    {
        if (lobby == nullptr)
            OpenLobby();
        // Goes through the callable the tab publishes, so the test also covers the button's
        // binding. Without it the helper returns null, which the callers assert on.
        const Nimbra::NimbraCallable* button = tab->Datayard()->Get("ShowFeaturedReplay").AsCallable();
        EXPECT_NE(button, nullptr);
        if (button == nullptr)
            return nullptr;
        std::vector<Nimbra::NimbraValue> none;
        button->Invoke(none);
        RunUntilIdle();
        // Twenty steps of 0.05 seconds move the clock one second in all, with a frame after each,
        // so that rows added over time all arrive before the popup is returned.
        for (int i = 0; i < 20; ++i) {
            Wait(0.05);
            Frames(1);
        }
        return manager->GetLayer<FeaturedReplayPopupUI>();
    }
    // Moves the fixed clock only. It runs no frame, so anything that needs an update must be
    // followed by Frames.
    void Wait(double seconds)
    {
        time->Advance(
            static_cast<int64_t>(seconds * static_cast<double>(OstrelLib::DateTime::TicksPerSecond)));
    }

    // Kept here as well as in LDateTime, so that Wait can move the clock the code under test
    // reads.
    std::shared_ptr<OstrelLib::LFixedTimeSource> time;
    Torka::S_FeaturedReplay reply;
    std::vector<Torka::C_FeaturedReplay> requests;
    std::vector<Torka::C_FeaturedReplayViewCount> views;
};

TEST_F(FeaturedReplayPopupUITest, TheFirstPlayableEntryIsTheTopReplayAndTheEntriesPassedOverAreNotShown)
{
    reply.NoMore = true;
    reply.NextStart = 5;
    // Entries 0 and 1 are unplayable and come before the first playable one, entry 2, which
    // becomes the top replay. Entry 3 is unplayable too but comes after it, so it stays in the
    // grid along with entry 4.
    reply.ReplayList = {Entry(Blob(1, 0, false)), Entry(Blob(2, 0, false)), Entry(Blob(0, 3)),
                        Entry(Blob(1, 2, false)), Entry(Blob(2, 1))};
    FeaturedReplayPopupUI* popup = OpenPopup();
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].Start, 0);
    // The page size comes from the project's table, which SetUp put into the game data.
    EXPECT_EQ(requests[0].Count, Torka::GetGameData()->FeaturedReplayData->maxViewCount);
    EXPECT_EQ(requests[0].ClientDataHash, 0);
    ASSERT_NE(popup->TopItem(), nullptr);
    const Nimbra::NimbraDatayard& top = *popup->TopItem()->Datayard();
    EXPECT_EQ(top.Name, "TopReplayDatayard");
    // The winner is the red player: its score comes first.
    EXPECT_EQ(top.Get("PlayerScore").Value(), Nimbra::NimbraValue(3).Value());
    EXPECT_EQ(top.Get("EnemyScore").Value(), Nimbra::NimbraValue(0).Value());
    EXPECT_EQ(popup->TopItem()->Players().at(0).AccountId, "RED0000001");
    // The grid holds the two entries after the top one, the unplayable one without its view button.
    const std::vector<FeaturedReplayItem*> grid = popup->GridItems();
    // The five entries give one top item and two grid items; the two passed over appear in
    // neither.
    ASSERT_EQ(grid.size(), 2u);
    // 7 is the view count Entry gives by default; this item has not been watched, so nothing is
    // added.
    EXPECT_EQ(grid[0]->Info().ViewsCount, 7);
    EXPECT_FALSE(FeaturedFlag(*grid[0]->Datayard(), "IsShowButton"));
    EXPECT_TRUE(FeaturedFlag(*grid[1]->Datayard(), "IsShowButton"));
    // The top replay counts as an item: 1 + 2.
    EXPECT_EQ(popup->ReplayItemCount(), 3);
    const Nimbra::NimbraDatayard& node = *popup->Datayard();
    EXPECT_FALSE(FeaturedFlag(node, "IsEmpty"));
    EXPECT_TRUE(FeaturedFlag(node, "ShowTopReplay"));
    EXPECT_TRUE(FeaturedFlag(node, "InitFinished"));
    EXPECT_FALSE(FeaturedFlag(node, "IsLoading"));
    EXPECT_TRUE(popup->NoMoreHistory());
    // Opening the popup also records on the device that the feature has been clicked.
    EXPECT_TRUE(Torka::LocalBitFlagsExt::IsOn(*Torka::GetLocalData(),
                                              Torka::LocalBitFlags::Complete_FeaturedReplayClick));
}

TEST_F(FeaturedReplayPopupUITest, AListWithoutAPlayableEntryShowsIsEmpty)
{
    // With no top replay the unplayable entries do not fall through to the grid either, so both
    // places stay empty.
    reply.ReplayList = {Entry(Blob(1, 0, false)), Entry(Blob(2, 0, false))};
    FeaturedReplayPopupUI* popup = OpenPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->TopItem(), nullptr);
    EXPECT_TRUE(popup->GridItems().empty());
    EXPECT_TRUE(FeaturedFlag(*popup->Datayard(), "IsEmpty"));
    EXPECT_FALSE(FeaturedFlag(*popup->Datayard(), "ShowTopReplay"));
}

TEST_F(FeaturedReplayPopupUITest, FourteenEntriesPauseAfterPositionsSixAndTwelve)
{
    // The same bytes serve all fourteen entries, and all are shown: equal replays are not merged.
    const std::vector<uint8_t> blob = Blob(2, 1);
    for (int i = 0; i < 14; ++i)
        reply.ReplayList.push_back(Entry(blob, "BLUE000001"));
    FeaturedReplayPopupUI* popup = OpenPopup();
    ASSERT_NE(popup, nullptr);
    // The next multiple of six, 18, lies past the fourteen entries, so there are two pauses.
    EXPECT_EQ(popup->PausedAfter(), (std::vector<int32_t>{6, 12}));
    // One of the fourteen is the top replay, which leaves thirteen for the grid.
    EXPECT_EQ(popup->GridItems().size(), 13u);
    EXPECT_EQ(popup->ReplayItemCount(), 14);
}

TEST_F(FeaturedReplayPopupUITest, AnEntryWhoseWinnerIsNoneOfItsPlayersIsLeftOutAndLoggedOnce)
{
    // Entries 0 and 2 are playable but name a winner who is not among the players; entry 3 is
    // three bytes that hold no replay. Entry 1 becomes the top replay and entry 4 the only grid
    // item.
    reply.ReplayList = {Entry(Blob(2, 1), "NOBODY0001"), Entry(Blob(2, 1), "BLUE000001"),
                        Entry(Blob(2, 1), "NOBODY0002"), Entry({4, 1, 2}), Entry(Blob(1, 0), "BLUE000001")};
    std::vector<std::string> warnings;
    // The callback writes to a local vector, so it must be removed before the test returns.
    const auto token = OstrelLib::LDebug::AddLogCallback(
        [&warnings](OstrelLib::LDebug::LogLevel level, const std::string& line) {
            // Other code may log warnings during the opening, so only the popup's own lines are
            // counted.
            if (level == OstrelLib::LDebug::LogLevel::Warning && line.starts_with("FeaturedReplayPopupUI:"))
                warnings.push_back(line);
        });
    FeaturedReplayPopupUI* popup = OpenPopup();
    // Comes before the first assertion, because a failed ASSERT returns at once and would leave a
    // callback that refers to a dead vector.
    OstrelLib::LDebug::RemoveLogCallback(token);
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(popup->TopItem(), nullptr);
    EXPECT_EQ(popup->TopItem()->Info().WinnerAccountId, "BLUE000001");
    ASSERT_EQ(popup->GridItems().size(), 1u);
    EXPECT_EQ(popup->GridItems()[0]->Info().WinnerAccountId, "BLUE000001");
    ASSERT_EQ(warnings.size(), 3u);
    // The number is the entry's position in the server's list, entries left out included. The
    // trailing space keeps "entry 2 " from matching a longer number such as 20.
    EXPECT_NE(warnings[0].find("entry 0 "), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find("NOBODY0001"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[1].find("entry 2 "), std::string::npos) << warnings[1];
    EXPECT_NE(warnings[2].find("entry 3 "), std::string::npos) << warnings[2];
}

TEST_F(FeaturedReplayPopupUITest, AWatchedReplayShowsViewedAndItsCountPlusOneAlsoAfterReopening)
{
    const std::vector<uint8_t> blob = Blob(2, 1);
    // The two replays differ in score and so in their bytes, which lets the test watch one and
    // expect the other to stay unwatched.
    reply.ReplayList = {Entry(Blob(3, 0), "BLUE000001"), Entry(blob, "BLUE000001", 7)};
    FeaturedReplayPopupUI* popup = OpenPopup();
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->GridItems().size(), 1u);
    // The reference holds only while the popup is open; the hash is copied out before the close
    // below.
    FeaturedReplayItem& item = *popup->GridItems()[0];
    const std::string label = Torka::TextOrId("Replay.CorpsShare.CheckCount");
    EXPECT_FALSE(FeaturedFlag(*item.Datayard(), "Viewed"));
    EXPECT_EQ(FeaturedText(*item.Datayard(), "ReplayViewsCount"), label + " 7");
    item.OnViewButton();
    RunUntilIdle();
    EXPECT_TRUE(FeaturedFlag(*item.Datayard(), "Viewed"));
    // The 7 from the server plus the player's own view, added on the device without asking for the
    // list again.
    EXPECT_EQ(FeaturedText(*item.Datayard(), "ReplayViewsCount"), label + " 8");
    ASSERT_EQ(views.size(), 1u);
    // The server finds the replay by this hash of its bytes; the item holds the same value as a
    // number, compared as text below.
    EXPECT_EQ(views[0].ViewsFieldHash, Torka::FeaturedReplayUtil::GetViewsFieldHash(blob));
    EXPECT_FALSE(views[0].IsTeam);
    EXPECT_EQ(views[0].Faction, Torka::Faction::US);
    EXPECT_EQ(std::to_string(item.Hash()), views[0].ViewsFieldHash);
    // The item goes with the closed popup.
    const auto watched = item.Hash();
    popup->Close(true);
    Frames(2);
    // The watched hash has to be in the local data, since the reopening below relies on it alone.
    ASSERT_TRUE(Torka::GetLocalData()->CacheFeaturedReplayViewed.contains(watched));

    // The next opening reads the watched set from the device.
    Wait(2);
    // This set is static and outlives the popup. Emptying it leaves the local data as the only
    // source of the watched mark.
    FeaturedReplayPopupUI::CacheViewed.clear();
    popup = OpenPopup();
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->GridItems().size(), 1u);
    const Nimbra::NimbraDatayard& again = *popup->GridItems()[0]->Datayard();
    EXPECT_TRUE(FeaturedFlag(again, "Viewed"));
    // The server's answer still says 7, so the one view is added to it again: 8, not 9.
    EXPECT_EQ(FeaturedText(again, "ReplayViewsCount"), label + " 8");
    EXPECT_FALSE(FeaturedFlag(*popup->TopItem()->Datayard(), "Viewed"));
}

TEST_F(FeaturedReplayPopupUITest, AnUnplayableGridReplayIsRefusedWithItsNoticeAndCountsNoView)
{
    // The playable entry comes first and takes the top place, which puts the unplayable one in the
    // grid, where it can be pressed.
    reply.ReplayList = {Entry(Blob(3, 0), "BLUE000001"), Entry(Blob(2, 1, false), "BLUE000001")};
    FeaturedReplayPopupUI* popup = OpenPopup();
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->GridItems().size(), 1u);
    FeaturedReplayItem& item = *popup->GridItems()[0];
    item.OnViewButton();
    RunUntilIdle();
    EXPECT_TRUE(Recorded("ShowNotify: " + Torka::TextOrId("Replay.Play.CantShow") + " [fail]"));
    // The refusal comes before the view is reported, so neither the server nor the device counts
    // it.
    EXPECT_TRUE(views.empty());
    EXPECT_FALSE(FeaturedFlag(*item.Datayard(), "Viewed"));
    // A refused start does not set the playing state, so the other actions stay available.
    EXPECT_FALSE(popup->IsPlayingReplay());
}

TEST_F(FeaturedReplayPopupUITest, DetailAndShareDoNothingWhileAReplayStarts)
{
    // Set before the opening, because EnableShare depends on the account being in a corps.
    Us().CorpsId = "CORPS00001";
    reply.ReplayList = {Entry(Blob(3, 0), "BLUE000001"), Entry(Blob(2, 1), "BLUE000001")};
    FeaturedReplayPopupUI* popup = OpenPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(FeaturedFlag(*popup->Datayard(), "EnableShare"));
    ASSERT_EQ(popup->GridItems().size(), 1u);
    FeaturedReplayItem& item = *popup->GridItems()[0];
    item.OnViewButton();
    // Checked straight after the press, without RunUntilIdle: the state is set by the press
    // itself.
    EXPECT_TRUE(popup->IsPlayingReplay());
    item.OnShowDetailInfoPopup();
    item.OnShareFeaturedReplay();
    // The state belongs to the popup, so starting one replay blocks the other items as well.
    popup->TopItem()->OnShowDetailInfoPopup();
    EXPECT_EQ(manager->GetLayer<Torka::DetailBattleHistoryPopupUI>(), nullptr);
    EXPECT_FALSE(RecordedPrefix("CorpsSharePopupUI.Init"));
    // A second later both open.
    Wait(1.1);
    // Only the clock has moved, by 1.1 seconds, and no frame has run, so the state ends by time
    // alone.
    EXPECT_FALSE(popup->IsPlayingReplay());
    item.OnShowDetailInfoPopup();
    EXPECT_NE(manager->GetLayer<Torka::DetailBattleHistoryPopupUI>(), nullptr);
    item.OnShareFeaturedReplay();
    EXPECT_TRUE(Recorded("CorpsSharePopupUI.Init: featured 0"));
}

TEST_F(FeaturedReplayPopupUITest, SharingOutsideACorpsIsRefusedWithItsNotice)
{
    reply.ReplayList = {Entry(Blob(3, 0), "BLUE000001")};
    FeaturedReplayPopupUI* popup = OpenPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(FeaturedFlag(*popup->Datayard(), "EnableShare"));
    ASSERT_NE(popup->TopItem(), nullptr);
    // Calls the action directly although EnableShare is false: the action makes its own check and
    // gives the notice.
    popup->TopItem()->OnShareFeaturedReplay();
    EXPECT_TRUE(Recorded("ShowNotify: " + Torka::TextOrId("Replay.CombatResult.CorpsNotJoin") + " [fail]"));
    EXPECT_FALSE(RecordedPrefix("CorpsSharePopupUI.Init"));
}

TEST_F(FeaturedReplayPopupUITest, ADeckOfSixCardsStillDividesItsMpSumByEight)
{
    OpenLobby();
    auto replay = std::make_shared<Torka::ReplayData>();
    // Both players get a deck object, but only the first, the winner, gets cards.
    for (const char* id : {"WIN0000001", "LOSE000001"}) {
        Torka::MatchInfoData::Player player;
        player.AccountId = id;
        player.DeckData = std::make_shared<Torka::RunningDeckData>();
        replay->MatchInfo.Players.push_back(player);
    }
    // 3 + 4 + 2 + 5 + 3 + 4 = 21: 21 / 8 = 2.625 shows as 2.6.
    for (int32_t cost : {3, 4, 2, 5, 3, 4}) {
        auto card = std::make_shared<Torka::CardData>();
        // The id takes the deck's size before the card is added, so the ids run from US_Card0 to
        // US_Card5.
        card->id = "US_Card" + std::to_string(replay->MatchInfo.Players[0].DeckData->Cards.size());
        card->mpCost = cost;
        replay->MatchInfo.Players[0].DeckData->Cards.push_back(card);
        replay->MatchInfo.Players[0].DeckData->CardLevels.push_back(15);
    }
    Host::SceneObject& object = world->GetScene().CreateObject("Row");
    Nimbra::NimbraDatayard& node = Nimbra::NimbraDatayard::Install(object, Torka::NimbraRoot());
    auto item = std::make_shared<FeaturedReplayItem>();
    // The item is set up without a popup and with an empty blob, because the parsed replay is
    // handed over directly.
    item->Init(nullptr, &node, Entry({}, "WIN0000001"), replay, 1);
    // Dividing by the six cards present would give 3.5, so this value tells the two divisors
    // apart.
    EXPECT_EQ(FeaturedText(node, "AverageMp"), "2.6");
    // The published keys count from 1 and the ids from 0, so Card_1 holds US_Card0 and Card_6 the
    // last card.
    EXPECT_EQ(FeaturedText(node, "Card_1"), "US_Card0");
    EXPECT_EQ(FeaturedText(node, "Card_6"), "US_Card5");
    EXPECT_TRUE(FeaturedFlag(node, "IsMaxLevel_6"));
}

}  // namespace
}  // namespace TorkaTest
