// The rankings over the battle tab, their lists from the test's server ("Ranking2"): the requests of each
// tab and filter, the own rank, the rows' factions, pass marks and watch buttons, the previous season's
// top three and the my-rank badge cleared once a day.
#include "UI/BattleTabFixture.h"

#include "Externals/OstrelLib/LDateTime.h"
#include "Scripts/Share/League.h"
#include "Scripts/Share/SocialRecords.h"
#include "Scripts/System/LocalData.h"
#include "Scripts/UI/LobbyPopups.h"
#include "Scripts/UI/Nimbra/NimbraLayoutWidgets.h"
#include "Scripts/UI/Ranking/ExSeasonRankingInfoUI.h"
#include "Scripts/UI/Ranking/RankingTabs.h"
#include "Scripts/UI/Ranking/RankingUI.h"
#include "Scripts/UI/Ranking/RankingUnit.h"
#include "Scripts/UI/UIHighlight.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace TorkaTest {
namespace {

using Torka::Faction;
using Torka::RankingUI;

// A missing node gives a default value instead of a crash, so the comparison in the test reports
// the failure.
Nimbra::NimbraValue::Storage RankingKey(const Nimbra::NimbraDatayard* node, const std::string& key)
{
    return node != nullptr ? node->Get(key).Value() : Nimbra::NimbraValue::Storage{};
}

// The id is the full row id with its prefix, such as US_ for a player's faction or CC_ for a
// corps. The rows take their faction from it.
Torka::RankerItem Ranker(const std::string& id, int32_t score, const std::string& name)
{
    Torka::RankerItem item;
    item.Id = id;
    item.Score = score;
    item.Info.Name = name;
    return item;
}

// Answers the ranking requests from one reply record and keeps each request for inspection. Tests
// fill the reply before opening, because the handler reads it when a request arrives.
class RankingUITest : public BattleTabFixture
{
protected:
    void SetUp() override
    {
        BattleTabFixture::SetUp();
        ASSERT_TRUE(UseProjectStrings());
        // A fixed clock keeps the pass end times and the day number of the badge exact. It moves
        // only when a test advances it.
        time = std::make_shared<OstrelLib::LFixedTimeSource>(OstrelLib::DateTime(2026, 5, 2, 12, 0, 0));
        OstrelLib::LDateTime::SetTimeSource(time);
        server->SetHandler("Ranking2",
                           [this](const TorkaServer::ServedRequest& request, const TorkaServer::Session*) {
                               // The request is stored before the refusal is looked at, so refused
                               // requests are in the list too.
                               asked.push_back(TorkaServer::ReadRecord<Torka::C_Ranking2>(request));
                               // Tests whether a code is set, not its value: a refusal with code 0
                               // is still a refusal.
                               if (refusal)
                                   return TorkaServer::ErrorCodeReply(400, *refusal);
                               return TorkaServer::RecordReply(reply);
                           });
    }
    void TearDown() override
    {
        // The base fixture is torn down while the fixed clock is still in place. The time source
        // is global, so it is reset afterwards to keep it out of later tests.
        BattleTabFixture::TearDown();
        OstrelLib::LDateTime::SetTimeSource(nullptr);
    }

    // The rankings as the battle tab's button opens them, the first request answered.
    RankingUI* Open()
    {
        // Opens the lobby only the first time, so a test can open and close the rankings
        // repeatedly over the same lobby.
        if (lobby == nullptr)
            OpenLobby();
        const Nimbra::NimbraCallable* button = tab->Datayard()->Get("ShowRanking").AsCallable();
        // The fatal assertions can only be used in functions that return void. The failure is
        // therefore recorded here and the null return below lets the caller stop.
        EXPECT_NE(button, nullptr);
        if (button == nullptr)
            return nullptr;
        std::vector<Nimbra::NimbraValue> none;
        button->Invoke(none);
        RunUntilIdle();
        return RankingUI::Find();
    }
    // Does nothing to the layer if no rankings are open. The frames afterwards give the closing
    // time to finish before the next opening.
    void CloseRankings()
    {
        if (RankingUI* rankings = RankingUI::Find())
            rankings->Close(true);
        Frames(2, 0.02f);
    }
    Torka::PerFactionData& UsLocal() { return *Torka::GetLocalData()->CurrFactData(Faction::US); }
    // Reads the counter through the lobby, so a lobby has to be open before this is called.
    int32_t HighlightRefreshes() const { return lobby->GetUIHighlight()->RefreshCount(); }

    std::shared_ptr<OstrelLib::LFixedTimeSource> time;
    std::vector<Torka::C_Ranking2> asked;
    Torka::S_Ranking2 reply;
    std::optional<int32_t> refusal;
};

// The rank type is the tab index times ten plus the filter index. The filter runs from all through
// US, GE, SU and GO and then back to all, and it is kept when the tab changes.
TEST_F(RankingUITest, EachTabAndFilterSendsItsRankType)
{
    RankingUI* rankings = Open();
    ASSERT_NE(rankings, nullptr);
    EXPECT_EQ(RankingKey(rankings->Datayard(), "VisibleFaction"),
              Nimbra::NimbraValue::Storage(Torka::TextOrId("Rank.Button.allRank")));
    // Tab, then filter presses before it; the expected rank type and user faction.
    const struct
    {
        int32_t tab;
        int32_t filterPresses;
        int32_t rankType;
        Faction userFaction;
        const char* filterKey;
    } steps[] = {
        {1, 0, 10, Faction::US, "Rank.Button.allRank"},   {1, 3, 13, Faction::SU, "Rank.Button.onlySURank"},
        {0, 0, 3, Faction::SU, "Rank.Button.onlySURank"}, {0, 1, 4, Faction::GO, "Rank.Button.onlyGORank"},
        {0, 1, 0, Faction::US, "Rank.Button.allRank"},    {1, 1, 11, Faction::US, "Rank.Button.onlyUSRank"}};
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.back().RankType, 0);
    EXPECT_EQ(asked.back().UserFaction, Faction::US);
    EXPECT_EQ(asked.back().Version, 45);
    EXPECT_FALSE(asked.back().PrevSeason);
    // The steps continue from each other. Three presses on tab 1 lead to SU and type 13; tab 0
    // without a press keeps SU as type 3; one press gives GO as 4, and the next wraps round to all
    // as 0.
    for (const auto& step : steps) {
        // Some steps stay on the tab of the step before, so the button is pressed only for a real
        // change.
        if (rankings->ActiveTab() != rankings->AllTabs()[static_cast<std::size_t>(step.tab)].get())
            rankings->OnSelectTabButton(step.tab);
        RunUntilIdle();
        for (int32_t i = 0; i < step.filterPresses; ++i) {
            rankings->OnRankingVisible();
            // Each press is answered before the next one, so the last stored request belongs to
            // the last press.
            RunUntilIdle();
        }
        ASSERT_FALSE(asked.empty());
        EXPECT_EQ(asked.back().RankType, step.rankType) << step.filterKey;
        // The all filter has no faction of its own; the request then carries US, the viewer's
        // faction.
        EXPECT_EQ(asked.back().UserFaction, step.userFaction) << step.filterKey;
        EXPECT_EQ(RankingKey(rankings->Datayard(), "VisibleFaction"),
                  Nimbra::NimbraValue::Storage(Torka::TextOrId(step.filterKey)));
    }
    // A tab index outside 0..1 changes nothing.
    const std::size_t sent = asked.size();
    rankings->OnSelectTabButton(2);
    RunUntilIdle();
    EXPECT_EQ(asked.size(), sent);
    // The last step ended on tab 1, and the invalid index must leave that value standing.
    EXPECT_EQ(RankingKey(rankings->Datayard(), "TabIndex"), Nimbra::NimbraValue::Storage(1));
}

// Zero and negative ranks both show as -1 on the two tabs, while 7 shows as it is.
TEST_F(RankingUITest, AnUnrankedViewerShowsMinusOneAndTheRankIsKept)
{
    for (const auto& [myRank, shown] : std::vector<std::pair<int32_t, int32_t>>{{0, -1}, {-4, -1}, {7, 7}}) {
        reply.MyRank = myRank;
        RankingUI* rankings = Open();
        ASSERT_NE(rankings, nullptr);
        const Nimbra::NimbraDatayard* node = rankings->GetOrCreateTab<Torka::PlayerRankingTab>().Datayard();
        EXPECT_EQ(RankingKey(node, "MyRankNum"), Nimbra::NimbraValue::Storage(shown)) << myRank;
        EXPECT_EQ(RankingKey(node, "IsShowMyRanking"), Nimbra::NimbraValue::Storage(true));
        // The local data keeps the number as the server sent it, so -4 is stored as -4 although
        // the tab shows -1.
        EXPECT_EQ(UsLocal().MyRank, myRank);
        rankings->OnSelectTabButton(1);
        RunUntilIdle();
        EXPECT_EQ(RankingKey(rankings->GetOrCreateTab<Torka::CorpsRankingTab>().Datayard(), "MyRankNum"),
                  Nimbra::NimbraValue::Storage(shown))
            << myRank;
        // Closing makes the next round open the rankings anew and ask again, which brings in the
        // changed rank.
        CloseRankings();
    }
}

// A row's faction comes from the two letters in front of its id, while the battle and pass lists
// use the id without that prefix. An unknown prefix gives no faction, but the row still shows its
// letters.
TEST_F(RankingUITest, RowsTakeTheirFactionFromTheIdAndWatchOnlyTheirOwnFactionsBattle)
{
    // Taken from the fixed clock, so one second before and 100 seconds after it are exact pass
    // limits.
    const int32_t now = OstrelLib::LDateTime::Now();
    reply.Rankers = {Ranker("US_AAA0000001", 2000, "Ann"), Ranker("XX_BBB0000002", 1900, "Bob"),
                     Ranker("GE_CCC0000003", 1800, "Cat"), Ranker("US_PLAYERA001", 1700, "Tester")};
    reply.Top3 = {Ranker("XX_BBB0000002", 2500, "Bob"), Ranker("GE_CCC0000003", 2400, "Cat")};
    // Ann's row is US but she fights as GE, so her row has no watch button. Bob's two factions are
    // both none, which doesn't count as a match. Only Cat has GE on both sides.
    reply.RankersInBattle = {
        {"AAA0000001", Faction::GE}, {"BBB0000002", Faction::none}, {"CCC0000003", Faction::GE}};
    // An end of 0 and one already past give no pass, and the fourth row has no entry at all. Only
    // Cat's end lies ahead.
    reply.TorkaPassEndSec = {{"AAA0000001", 0}, {"BBB0000002", now - 1}, {"CCC0000003", now + 100}};
    RankingUI* rankings = Open();
    ASSERT_NE(rankings, nullptr);
    // This local name hides the fixture's battle tab for the rest of the test. The reference is
    // kept so that the rows can be counted again after the refused refresh.
    const auto& tab = rankings->GetOrCreateTab<Torka::PlayerRankingTab>();
    ASSERT_EQ(tab.RankingUnits().size(), 4u);
    const struct
    {
        Faction faction;
        const char* factionText;
        bool watch;
        bool pass;
        bool mine;
    } rows[] = {{Faction::US, "US", false, false, false},
                {Faction::none, "XX", false, false, false},
                {Faction::GE, "GE", true, true, false},
                {Faction::US, "US", false, false, true}};
    for (std::size_t i = 0; i < 4; ++i) {
        const Torka::RankingUnit& unit = *tab.RankingUnits()[i];
        const Nimbra::NimbraDatayard* node = unit.Datayard();
        EXPECT_EQ(unit.RowFaction(), rows[i].faction) << i;
        EXPECT_EQ(RankingKey(node, "Faction"), Nimbra::NimbraValue::Storage(std::string(rows[i].factionText)))
            << i;
        EXPECT_EQ(RankingKey(node, "ShowWatchButton"), Nimbra::NimbraValue::Storage(rows[i].watch)) << i;
        EXPECT_EQ(RankingKey(node, "HaveTorkaPass"), Nimbra::NimbraValue::Storage(rows[i].pass)) << i;
        EXPECT_EQ(RankingKey(node, "Mine"), Nimbra::NimbraValue::Storage(rows[i].mine)) << i;
        EXPECT_EQ(RankingKey(node, "RankNum"), Nimbra::NimbraValue::Storage(static_cast<int32_t>(i + 1)))
            << i;
    }
    // The top three show an unknown prefix as none, whereas the list row of the same player shows
    // XX.
    EXPECT_EQ(RankingKey(tab.Datayard(), "Top1_Faction"), Nimbra::NimbraValue::Storage(std::string("none")));
    EXPECT_EQ(RankingKey(tab.Datayard(), "Top1_HaveTorkaPass"), Nimbra::NimbraValue::Storage(false));
    EXPECT_EQ(RankingKey(tab.Datayard(), "Top2_Faction"), Nimbra::NimbraValue::Storage(std::string("GE")));
    EXPECT_EQ(RankingKey(tab.Datayard(), "Top2_HaveTorkaPass"), Nimbra::NimbraValue::Storage(true));
    // The pass ends at its end second.
    time->Advance(int64_t{100} * OstrelLib::DateTime::TicksPerSecond);
    // The clock now stands exactly on the end second, so a pass counts as active only while its
    // end is still greater than the time.
    EXPECT_FALSE(Torka::RankingUnit::IsTorkaPassActive(reply.TorkaPassEndSec, "CCC0000003"));
    // A refused refresh keeps the rows.
    refusal = 0;
    // The refusal is set to code 0 at this point, so the filter press sends a request that fails
    // with an error message and brings no new list.
    rankings->OnRankingVisible();
    RunUntilIdle();
    EXPECT_EQ(tab.RankingUnits().size(), 4u);
    EXPECT_TRUE(RecordedPrefix("ShowGenericError"));
}

TEST_F(RankingUITest, ARefusedWatchHidesTheButtonAndTheRankingsStayOpen)
{
    reply.Rankers = {Ranker("US_AAA0000001", 2000, "Ann")};
    // The battle's faction matches the row's US prefix, which is what makes the watch button
    // appear.
    reply.RankersInBattle = {{"AAA0000001", Faction::US}};
    server->SetHandler("EnterWatchRoom", [](const TorkaServer::ServedRequest&, const TorkaServer::Session*) {
        return TorkaServer::ErrorCodeReply(400, 1);
    });
    RankingUI* rankings = Open();
    ASSERT_NE(rankings, nullptr);
    const auto& tab = rankings->GetOrCreateTab<Torka::PlayerRankingTab>();
    ASSERT_EQ(tab.RankingUnits().size(), 1u);
    // The same row is read again after the refusal, so the button has to vanish from the existing
    // row and not through a rebuilt list.
    Nimbra::NimbraDatayard* row = tab.RankingUnits()[0]->Datayard();
    ASSERT_EQ(RankingKey(row, "ShowWatchButton"), Nimbra::NimbraValue::Storage(true));
    const Nimbra::NimbraCallable* watch = row->Get("WatchBattle").AsCallable();
    ASSERT_NE(watch, nullptr);
    std::vector<Nimbra::NimbraValue> none;
    watch->Invoke(none);
    // Watching asks for confirmation first; the request goes out after Yes is pressed.
    ASSERT_NE(Torka::YesNoPopupUI::Top(), nullptr);
    EXPECT_EQ(Torka::YesNoPopupUI::Top()->Title(), Torka::TextOrId("Watch.ReturnMenu.Title"));
    Torka::YesNoPopupUI::PressTop(Torka::YesNoPopupUI::Button::Yes);
    RunUntilIdle();
    EXPECT_TRUE(Sent("enterwatchroom"));
    EXPECT_EQ(RankingKey(row, "ShowWatchButton"), Nimbra::NimbraValue::Storage(false));
    // Compares pointers, so closing and reopening the rankings would not pass.
    EXPECT_EQ(RankingUI::Find(), rankings);
}

TEST_F(RankingUITest, CorpsRowsTakeTheirFactionFromTheCorpsId)
{
    // The account keeps the corps id without the CC_ prefix, and the request sends it in the same
    // form. A row is the viewer's own when the part behind its prefix equals this id.
    Torka::GetAccount()->GetFactionData(Faction::US)->CorpsId = "1000777";
    reply.Rankers = {Ranker("CC_3000001", 1500, "Red"), Ranker("CC_1000777", 1400, "Mine"),
                     Ranker("CC_", 1300, "?")};
    reply.MyRank = 2;
    reply.CorpsScore = 1400;
    RankingUI* rankings = Open();
    ASSERT_NE(rankings, nullptr);
    rankings->OnSelectTabButton(1);
    RunUntilIdle();
    EXPECT_EQ(asked.back().UserCorps, "1000777");
    const Nimbra::NimbraDatayard* node = rankings->GetOrCreateTab<Torka::CorpsRankingTab>().Datayard();
    EXPECT_EQ(RankingKey(node, "MyRankNum"), Nimbra::NimbraValue::Storage(2));
    EXPECT_EQ(RankingKey(node, "MyRankScore"), Nimbra::NimbraValue::Storage(1400));
    Nimbra::NimbraGrid* grid = Nimbra::NimbraDatayardExt::FindGrid(*node, "CorpsRankingGrid");
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->AddedItems().size(), 3u);
    // The corps number decides the faction: 3000001 gives SU and 1000777 gives US. A row with
    // nothing behind its prefix gives none and isn't the viewer's own.
    const std::vector<std::pair<std::string, bool>> rows = {{"SU", false}, {"US", true}, {"none", false}};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Nimbra::NimbraDatayard* row = grid->AddedItems()[i].Get();
        EXPECT_EQ(RankingKey(row, "Faction"), Nimbra::NimbraValue::Storage(rows[i].first)) << i;
        EXPECT_EQ(RankingKey(row, "Mine"), Nimbra::NimbraValue::Storage(rows[i].second)) << i;
        EXPECT_EQ(RankingKey(row, "LeagueLevel"), Nimbra::NimbraValue::Storage(std::string("none"))) << i;
    }
}

// The popup has its own filter beside that of the rankings. Two presses take it from all over US
// to GE, and the rankings below must stay on all.
TEST_F(RankingUITest, ThePreviousSeasonAsksForItsOwnFilter)
{
    reply.Rankers = {Ranker("SU_AAA0000001", 2000, "Ann")};
    RankingUI* rankings = Open();
    ASSERT_NE(rankings, nullptr);
    const Nimbra::NimbraCallable* button = rankings->GetOrCreateTab<Torka::PlayerRankingTab>()
                                               .Datayard()
                                               ->Get("ShowExLeagueRanking")
                                               .AsCallable();
    ASSERT_NE(button, nullptr);
    std::vector<Nimbra::NimbraValue> none;
    button->Invoke(none);
    RunUntilIdle();
    auto* popup = manager->GetLayer<Torka::ExSeasonRankingInfoUI>();
    ASSERT_NE(popup, nullptr);
    // Opening the popup sends a request of its own, marked for the previous season and starting
    // with the all filter.
    EXPECT_TRUE(asked.back().PrevSeason);
    EXPECT_EQ(asked.back().RankType, 0);
    ASSERT_EQ(popup->Rows().size(), 1u);
    EXPECT_EQ(popup->Rows()[0]->RowFaction(), Faction::SU);
    popup->OnRankingVisible();
    RunUntilIdle();
    popup->OnRankingVisible();
    RunUntilIdle();
    EXPECT_EQ(asked.back().RankType, 2);
    EXPECT_EQ(asked.back().UserFaction, Faction::GE);
    // The popup's presses must not reach the filter of the layer below it, for which none means
    // all factions.
    EXPECT_EQ(rankings->SelectedFaction(), Faction::none);
}

TEST_F(RankingUITest, TheFirstOpeningAfterARankChangeClearsTheBadgeOnce)
{
    // The lobby has to exist before the refresh counter is read, and that reading has to come
    // before the rankings open.
    OpenLobby();
    UsLocal().IsShowMyRankHighlight = true;
    // A day number earlier than the clock's makes this opening the first of its day.
    UsLocal().LastCheckMyRankDateNum = 20260401;
    const int32_t before = HighlightRefreshes();
    ASSERT_NE(Open(), nullptr);
    EXPECT_FALSE(UsLocal().IsShowMyRankHighlight);
    EXPECT_EQ(UsLocal().LastCheckMyRankDateNum, 20260502);
    // Clearing the badge refreshes the lobby's highlights exactly once.
    EXPECT_EQ(HighlightRefreshes(), before + 1);
    CloseRankings();
    ASSERT_NE(Open(), nullptr);
    EXPECT_FALSE(UsLocal().IsShowMyRankHighlight);
    EXPECT_EQ(UsLocal().LastCheckMyRankDateNum, 20260502);
    // The second opening falls on the day already stored, so the counter stays where the first one
    // left it.
    EXPECT_EQ(HighlightRefreshes(), before + 1);
}

}  // namespace
}  // namespace TorkaTest
