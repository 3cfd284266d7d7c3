// The corps box: the panel's waiting crate and level gauge, taking the crate, the change of week, the
// medal popup's ranking of this and the last season, and the crate list of every level and step.
#include "UI/Social/CorpsTabFixture.h"

#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Externals/OstrelLib/LDateTime.h"
#include "Scripts/Render/RewardBoxUI.h"
#include "Scripts/System/TorkaString.h"
#include "Scripts/UI/LobbyFunc.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Nimbra/NimbraLayoutWidgets.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace TorkaTest {
namespace {

using Torka::CorpsBoxInfoPopupUI;
using Torka::CorpsMedalInfoPopupUI;
using Torka::ESeasonCorpsBoxInfo;

class CorpsBoxPanelTest : public CorpsTabFixture
{
protected:
    void SetUp() override
    {
        CorpsTabFixture::SetUp();
        server->SetHandler(
            "TakeCorpsBox", [this](const TorkaServer::ServedRequest& request, const TorkaServer::Session*) {
                takeFactions.push_back(TorkaServer::ReadRecord<Torka::C_TakeCorpsBox>(request).Faction);
                if (takeError >= 0)
                    return TorkaServer::ErrorCodeReply(400, takeError);
                Torka::S_TakeCorpsBox reply;
                reply.Account = std::make_shared<Torka::Account>(*Torka::GetAccount());
                reply.Account->TotalGold = 4321;
                reply.TakeResult = std::make_shared<Torka::RewardBoxTakeResult>();
                reply.TakeResult->UniqueId = 77;
                reply.TakeResult->Faction = Torka::Faction::US;
                reply.TakeResult->Key = "arena_1_corps_gold";
                return TorkaServer::RecordReply(reply);
            });
    }
    Torka::CorpsBoxPanel& Panel() { return *AnyInfoTab()->CorpsBoxPanel(); }
    void Invoke(const char* key) const
    {
        std::vector<Nimbra::NimbraValue> none;
        AnyInfoTab()->CorpsBoxPanel()->Datayard()->Get(key).AsCallable()->Invoke(none);
    }
    static void Invoke(Nimbra::NimbraDatayard* node, const char* key)
    {
        std::vector<Nimbra::NimbraValue> none;
        node->Get(key).AsCallable()->Invoke(none);
    }
    // Whether the node itself holds the key (not an ancestor or the text table).
    static bool Holds(const Nimbra::NimbraDatayard& node, const char* key)
    {
        return node.Data()->GetItems().contains(key);
    }
    float Fill() const { return std::get<float>(PanelValue("LevelAchievedAmount")); }
    // A member of the corps document: medals this and last season (negative: crate taken), joined when.
    void AddMember(const std::string& id, const std::string& name, int32_t medal, int32_t prevMedal,
                   int32_t registerTime, Torka::CorpsMemberRole role = Torka::CorpsMemberRole::member)
    {
        if (corpsData.CoreInfo == nullptr) {
            corpsData.CoreInfo = std::make_shared<Torka::CorpsCoreInfo>();
            corpsData.CoreInfo->Id = kCorps;
            corpsData.CoreInfo->Faction = Torka::Faction::US;
            corpsData.MedalInfo = std::make_shared<Torka::CorpsMedalInfo>();
            corpsData.MedalInfo->SeasonNum = Torka::CorpsMedalUtil::GetSeasonNum();
            corpsData.MedalInfo->CurrSeason = std::make_shared<Torka::CorpsMedalInfo::SeasonInfo>();
            corpsData.MedalInfo->PrevSeason = std::make_shared<Torka::CorpsMedalInfo::SeasonInfo>();
            corpsData.SessionInfo = std::make_shared<Torka::CorpsSessionInfo>();
        }
        auto member = std::make_shared<Torka::CorpsCoreInfo::Member>();
        member->UserName = name;
        member->Role = role;
        member->RegisterTime = registerTime;
        corpsData.CoreInfo->Members[id] = member;
        corpsData.MedalInfo->CurrSeason->MemberMedal[id] = medal;
        corpsData.MedalInfo->PrevSeason->MemberMedal[id] = prevMedal;
    }
    int32_t SeasonStart() const
    {
        return OstrelLib::LDateTime::WeeksToSec(Torka::CorpsMedalUtil::GetSeasonNum());
    }
    CorpsMedalInfoPopupUI& OpenMedals()
    {
        Invoke("ShowCorpsMedalPopup");
        RunUntilIdle();
        auto* popup = manager->GetLayer<CorpsMedalInfoPopupUI>();
        EXPECT_NE(popup, nullptr);
        return *popup;
    }
    struct Ranked
    {
        std::string name;
        int32_t ranking;
        int32_t medal;
        bool operator==(const Ranked&) const = default;
    };
    static std::vector<Ranked> Ranking(const CorpsMedalInfoPopupUI& popup)
    {
        std::vector<Ranked> rows;
        for (const auto& row : popup.Rows())
            rows.push_back({row.Name, row.Ranking, row.Medal});
        return rows;
    }

    std::vector<Torka::Faction> takeFactions;
    int32_t takeError = -1;
};

TEST_F(CorpsBoxPanelTest, AReachedLevelFillsTheGaugeToItsThreshold)
{
    struct Case
    {
        int32_t total;
        int32_t level;
        float fill;
    };
    // Levels at 100, 500, 1000 and 2000 medals, the gauge divided by 2000.
    const Case cases[] = {{0, 0, 0.0f},    {99, 0, 0.0f},   {100, 1, 0.05f}, {499, 1, 0.05f},
                          {500, 2, 0.25f}, {1000, 3, 0.5f}, {2000, 4, 1.0f}, {9000, 4, 1.0f}};
    OpenCorps();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.total);
        AnswerMedals(c.total, 0, 0, 0);
        EXPECT_EQ(PanelValue("CorpsBoxLevel"), Of(c.level));
        EXPECT_FLOAT_EQ(Fill(), c.fill);
        EXPECT_EQ(PanelValue("IsCorpsBoxMaxLevel"), Of(c.level == 4));
        EXPECT_EQ(PanelValue("MaxCorpsMedalCount"), Of(2000));
        EXPECT_EQ(PanelValue("CorpsMedalAccumulation"), Of(c.total));
        EXPECT_EQ(PanelValue("TotalCorpsMedal"), Of("Corps medals: " + std::to_string(c.total)));
    }
}

TEST_F(CorpsBoxPanelTest, ALastSeasonTotalOfZeroNeverOffersACrate)
{
    struct Case
    {
        int32_t prevTotal;
        int32_t prevMine;
        bool offered;
    };
    const Case cases[] = {{0, 60, false},    {600, 0, false}, {-600, 60, false},
                          {600, -60, false}, {99, 60, false}, {600, 60, true}};
    OpenCorps();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.prevTotal << " " << c.prevMine);
        AnswerMedals(150, c.prevTotal, 5, c.prevMine);
        EXPECT_EQ(PanelValue("EnableGetReward"), Of(c.offered));
        // The gauge shows the last season while its crate waits, else this season.
        EXPECT_EQ(PanelValue("CorpsMedalAccumulation"), Of(c.offered ? c.prevTotal : 150));
    }
    // 600 corps medals and 60 of the player's: level 2 of the 50-medal step.
    EXPECT_EQ(Panel().WaitingBoxGrade(), std::optional<std::string>("corps_gold"));
    ASSERT_NE(Panel().BoxModel(), nullptr);
    EXPECT_EQ(Panel().BoxModel()->OpenStatus(), "Opened");
}

TEST_F(CorpsBoxPanelTest, TakingTheCrateShowsThisSeasonAndQueuesTheCrate)
{
    OpenCorps();
    AnswerMedals(150, 600, 5, 60);
    ASSERT_EQ(PanelValue("EnableGetReward"), Of(true));
    Invoke("GetCorpsBoxReward");
    RunUntilIdle();
    EXPECT_EQ(takeFactions, std::vector<Torka::Faction>{Torka::Faction::US});
    EXPECT_EQ(PanelValue("EnableGetReward"), Of(false));
    EXPECT_EQ(PanelValue("CorpsMedalAccumulation"), Of(150));
    EXPECT_EQ(PanelValue("CorpsBoxLevel"), Of(1));
    EXPECT_LT(Panel().PrevTotalCorpsMedalCount(), 0);
    EXPECT_EQ(Torka::GetAccount()->TotalGold, 4321);
    EXPECT_EQ(CountSent("confirmreward"), 1) << "the crate is confirmed as every take confirms it";
    EXPECT_FALSE(Torka::LobbyFunc::IsUIBlocked());
    // The crate's show is queued on the lobby.
    for (int i = 0; i < 50 && !RecordedPrefix("RewardBoxEnvironment.Init: 77"); ++i)
        Frames(1);
    EXPECT_TRUE(RecordedPrefix("RewardBoxEnvironment.Init: 77"));
    // Pressed again (the button is hidden now), nothing is sent.
    Invoke("GetCorpsBoxReward");
    RunUntilIdle();
    EXPECT_EQ(takeFactions.size(), 1u);
}

TEST_F(CorpsBoxPanelTest, ARefusedTakeLeavesTheCrateWaiting)
{
    takeError = static_cast<int32_t>(Torka::E_CorpsBox::AlreadyTaken);
    OpenCorps();
    AnswerMedals(150, 600, 5, 60);
    Invoke("GetCorpsBoxReward");
    RunUntilIdle();
    EXPECT_EQ(PanelValue("EnableGetReward"), Of(true));
    EXPECT_EQ(CountSince(0, GenericError()), 1);
    EXPECT_FALSE(Torka::LobbyFunc::IsUIBlocked());
}

TEST_F(CorpsBoxPanelTest, AWeekChangeRedrawsAtTheNextHeartbeat)
{
    OpenCorps();
    AnswerMedals(150, 600, 5, 60);
    ASSERT_EQ(PanelValue("EnableGetReward"), Of(true));
    // The panel is told the crate was taken elsewhere through its next redraw: a new week redraws at
    // once, before any new reply; here the stored counts stay, so the redraw shows the same crate and the
    // season's time left starts again from a full week.
    const int32_t season = Panel().SeasonNum();
    const int32_t toNextWeek = Torka::CorpsMedalUtil::GetSeasonEndSec() - Now();
    Advance(toNextWeek);
    AnyInfoTab()->CorpsBoxPanel()->Datayard()->Set("CorpsBoxLevel", -1);
    AnyInfoTab()->DoHeartBeat();
    EXPECT_EQ(Panel().SeasonNum(), season + 1);
    EXPECT_EQ(PanelValue("CorpsBoxLevel"), Of(2)) << "redrawn";
    EXPECT_EQ(PanelValue("RemainTime"), Of(Torka::RemainTimeText(7 * 86400)));
    // Within the week a beat does not redraw.
    AnyInfoTab()->CorpsBoxPanel()->Datayard()->Set("CorpsBoxLevel", -1);
    Advance(10);
    AnyInfoTab()->DoHeartBeat();
    EXPECT_EQ(PanelValue("CorpsBoxLevel"), Of(-1));
}

TEST_F(CorpsBoxPanelTest, TheLastSeasonRankingLeavesOutThisSeasonsJoinersAndShowsTheShortfall)
{
    const int32_t before = SeasonStart() - 86400;
    AddMember("PLAYERA001", "Tester", 30, 40, before);
    AddMember("MEMBER0001", "[b]Bold[/b]", 50, -70, before, Torka::CorpsMemberRole::leader);
    AddMember("MEMBER0002", "Equal", 30, 0, before);
    AddMember("MEMBER0003", "Newcomer", 10, 0, SeasonStart() + 60);
    corpsData.MedalInfo->CurrSeason->TotalMedal = 120;  // the listed sum: nobody left this season
    corpsData.MedalInfo->PrevSeason->TotalMedal = 150;  // 40 of members who left
    OpenCorps();
    CorpsMedalInfoPopupUI& popup = OpenMedals();
    EXPECT_EQ(popup.SelectedSeason(), ESeasonCorpsBoxInfo::ThisSeasonCorpsBoxInfo);
    // Equal counts keep the document's order.
    EXPECT_EQ(Ranking(popup),
              (std::vector<Ranked>{
                  {"[b]Bold[/b]", 1, 50}, {"Tester", 2, 30}, {"Equal", 3, 30}, {"Newcomer", 4, 10}}));
    EXPECT_EQ(Of(popup.Datayard()->Get("MyCorpsMedalCount")), Of(30));
    EXPECT_EQ(Of(popup.Datayard()->Get("SeasonLabel")), Of(std::string("ThisSeasonCorpsBoxInfo")));

    std::vector<Nimbra::NimbraValue> none;
    popup.Datayard()->Get("ChangeSeason").AsCallable()->Invoke(none);
    EXPECT_EQ(popup.SelectedSeason(), ESeasonCorpsBoxInfo::LastSeasonCorpsBoxInfo);
    const std::string left = Text("Corps.Text.KickedMembers");
    EXPECT_EQ(
        Ranking(popup),
        (std::vector<Ranked>{{"[b]Bold[/b]", 1, 70}, {"Tester", 2, 40}, {"Equal", 3, 0}, {left, -1, 40}}));
    EXPECT_EQ(Of(popup.Datayard()->Get("MyCorpsMedalCount")), Of(40));
    EXPECT_EQ(Of(popup.Datayard()->Get("SeasonLabel")), Of(std::string("LastSeasonCorpsBoxInfo")));
    EXPECT_EQ(Of(popup.Datayard()->Get("TotalCorpsMedalCount")), Of(150));

    // Twice switched: this season again.
    popup.Datayard()->Get("ChangeSeason").AsCallable()->Invoke(none);
    EXPECT_EQ(popup.SelectedSeason(), ESeasonCorpsBoxInfo::ThisSeasonCorpsBoxInfo);
    EXPECT_EQ(Ranking(popup),
              (std::vector<Ranked>{
                  {"[b]Bold[/b]", 1, 50}, {"Tester", 2, 30}, {"Equal", 3, 30}, {"Newcomer", 4, 10}}));

    // A name shows as typed; the player's own row is marked.
    ASSERT_NE(popup.Rows()[0].Datayard.Get(), nullptr);
    EXPECT_EQ(Of(popup.Rows()[0].Datayard->Get("MemberName")), Of(Host::Label::EscapeMarkup("[b]Bold[/b]")));
    EXPECT_EQ(Of(popup.Rows()[1].Datayard->Get("Mine")), Of(true));
    EXPECT_EQ(Of(popup.Rows()[0].Datayard->Get("MemberRole")), Of(Text("Corps.Text.leader")));

    // A member kicked from a profile leaves the ranking; their medals join those of the members who left.
    popup.OnKickMember("MEMBER0002");
    EXPECT_EQ(Ranking(popup),
              (std::vector<Ranked>{
                  {"[b]Bold[/b]", 1, 50}, {"Tester", 2, 30}, {"Newcomer", 3, 10}, {left, -1, 30}}));
}

TEST_F(CorpsBoxPanelTest, TheMedalPopupsGaugesFillToTheReachedThresholds)
{
    AddMember("PLAYERA001", "Tester", 60, 0, 0);
    corpsData.MedalInfo->CurrSeason->TotalMedal = 700;
    OpenCorps();
    CorpsMedalInfoPopupUI& popup = OpenMedals();
    EXPECT_EQ(Of(popup.Datayard()->Get("CorpsBoxLevel")), Of(2));
    EXPECT_FLOAT_EQ(std::get<float>(Of(popup.Datayard()->Get("LevelAchievedAmount"))), 0.25f);
    // 60 medals: step 2 of 3, its threshold 50 of the last 150.
    EXPECT_EQ(Of(popup.Datayard()->Get("MaxUserMedalCount")), Of(150));
    EXPECT_FLOAT_EQ(std::get<float>(Of(popup.Datayard()->Get("StepAchievedAmount"))), 50.0f / 150.0f);
    ASSERT_EQ(popup.StepDatayards().size(), 3u);
    std::vector<bool> cleared;
    for (const auto& mark : popup.StepDatayards())
        cleared.push_back(std::get<bool>(Of(mark->Get("ClearStep"))));
    EXPECT_EQ(cleared, (std::vector<bool>{true, true, false}));
}

TEST_F(CorpsBoxPanelTest, TheCrateListShowsEveryLevelAndStepAndLeavesMissingOnesUnset)
{
    auto& data = *Torka::GetGameData();
    // The last step's row has only three levels, and the epic crate is missing in the arena.
    data.CorpsRewardBoxData.at(150)->corpsMedal.erase(2000);
    data.RewardBoxList.erase(Torka::RewardBoxData::Key(Torka::ArenaType::arena_1, "corps_epic"));
    AddMember("PLAYERA001", "Tester", 60, 0, 0);
    corpsData.MedalInfo->CurrSeason->TotalMedal = 700;
    OpenCorps();
    CorpsMedalInfoPopupUI& medals = OpenMedals();
    std::vector<Nimbra::NimbraValue> none;
    medals.Datayard()->Get("ShowCorpsBoxInfoPopup").AsCallable()->Invoke(none);
    auto* popup = manager->GetLayer<CorpsBoxInfoPopupUI>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(Of(popup->Datayard()->Get("MyBoxLevel")), Of(2));
    EXPECT_EQ(Of(popup->Datayard()->Get("ArenaName")), Of(Text("System.Text.Arena") + " 1"));
    const auto& rows = popup->LevelRows();
    ASSERT_EQ(rows.size(), 5u);
    std::vector<int32_t> levels;
    std::vector<bool> mine;
    for (const auto& row : rows) {
        levels.push_back(std::get<int32_t>(Of(row->Get("CorpsBoxLevel"))));
        mine.push_back(std::get<bool>(Of(row->Get("MyBox"))));
    }
    EXPECT_EQ(levels, (std::vector<int32_t>{4, 3, 2, 1, 0}));
    EXPECT_EQ(mine, (std::vector<bool>{false, false, true, false, false}));
    // Level 2 (500 medals): silver for step 1 (200-250 gold, 20 cards), gold for steps 2 and 3; the
    // player's step is the 50-medal one.
    const auto& level2 = rows[2];
    EXPECT_EQ(Of(level2->Get("TargetCoprsMedal")), Of(std::string("+500")));
    EXPECT_EQ(Of(level2->Get("IsShowTargetCorpsMedal")), Of(true));
    EXPECT_EQ(Of(level2->Get("BoxGold_0")), Of(std::string("200 - 250")));
    EXPECT_EQ(Of(level2->Get("BoxTotalCard_0")), Of(std::string("x20")));
    EXPECT_EQ(Of(level2->Get("BoxGold_1")), Of(std::string("300 - 350")));
    EXPECT_EQ(Of(level2->Get("IsSelect_0")), Of(false));
    EXPECT_EQ(Of(level2->Get("IsSelect_1")), Of(true));
    EXPECT_EQ(Of(level2->Get("IsSelect_2")), Of(false));
    // Level 4: gold for step 1; the epic crate of step 2 is missing and step 3 has no fourth level: unset.
    const auto& level4 = rows[0];
    EXPECT_EQ(Of(level4->Get("BoxGold_0")), Of(std::string("300 - 350")));
    EXPECT_FALSE(Holds(*level4.Get(), "BoxGold_1"));
    EXPECT_FALSE(Holds(*level4.Get(), "BoxGold_2"));
    EXPECT_FALSE(Holds(*level4.Get(), "IsSelect_2"));
    EXPECT_EQ(Of(rows[4]->Get("TargetCoprsMedal")), Of(0));
}

}  // namespace
}  // namespace TorkaTest
