// The challenge entry panel: the cost steps and their reward previews, the checks before entering, the
// choice between the tank-ace popup and the deck chooser, and the "MatchChallenge" request with its guard.
#include "UI/BattleTabFixture.h"

#include "Externals/OstrelLib/LDateTime.h"
#include "Host/Camera.h"
#include "Host/TouchInput.h"
#include "Scripts/Room/ClientBattleRoom.h"
#include "Scripts/Share/ChallengeErrors.h"
#include "Scripts/Share/GameDataContent.h"
#include "Scripts/Share/GameDataEconomy.h"
#include "Scripts/Share/MatchInfoSerializer.h"
#include "Scripts/System/LobbyShell.h"
#include "Scripts/System/Maintenance.h"
#include "Scripts/System/TorkaString.h"
#include "Scripts/UI/Challenge/ChallengeDozadiRidPopupUI.h"
#include "Scripts/UI/Challenge/ChallengeEnterUI.h"
#include "Scripts/UI/Challenge/ChallengeLobbyUI.h"
#include "Scripts/UI/Deck/InstantDeckSelectorPopupUI.h"
#include "Scripts/UI/LobbyFunc.h"

#include <algorithm>
#include <string>
#include <vector>

namespace TorkaTest {
namespace {

using Storage = Nimbra::NimbraValue::Storage;
using Torka::ChallengeMode;

// Drives the panel against invented crates, rewards and challenges, so the expected numbers are
// all set here. Panel() prepares one challenge, Press() and Step() work its actions, and the tests
// call OnApplyDeck() directly in place of a choice in the deck chooser. What the server answers is
// ruled by errorCode and joinable, read at the time of each request.
class ChallengeEnterUITest : public BattleTabFixture
{
protected:
    void SetUp() override
    {
        BattleTabFixture::SetUp();
        ASSERT_TRUE(UseProjectStrings());
        auto& data = *Torka::GetGameData();
        // The "low" crate has equal gold bounds and the "high" one a real range, which gives the
        // preview one case of each form.
        AddBox("low", 100, 100, 5);
        AddBox("high", 100, 150, 12);
        // The previews come from the first and the last value of a row: r_gold shows 300 and 900,
        // and its 500 does not appear. The last two rows each name one grade, "missing", for which
        // no crate is added.
        AddReward("r_box", "box", {"low", "", "high"});
        AddReward("r_gold", "gold", {"300", "500", "900"});
        AddReward("r_nolow", "box", {"missing", "high"});
        AddReward("r_nohigh", "box", {"low", "missing"});
        // Only challenges added by a test remain.
        data.ChallengeData.clear();
        Us().ChallengeInfo = std::make_shared<Torka::ChallengeInfo>();
        Us().ChallengeInfo->ChallengeMedal = 5;
        Us().ChallengeRotationInfo = std::make_shared<Torka::ChallengeRotationInfo>();
        Us().ChallengeRotationInfo->CloseDate = 1;  // open
        // Each request is recorded first, then answered with an error for any code from 0 up. The
        // gold of 4242 marks the reply's account, so that a test can see it applied even when the
        // room itself fails.
        server->SetHandler("MatchChallenge", [this](const TorkaServer::ServedRequest& request,
                                                    const TorkaServer::Session*) {
            matches.push_back(TorkaServer::ReadRecord<Torka::C_MatchChallenge>(request));
            if (errorCode >= 0)
                return TorkaServer::ErrorCodeReply(400, errorCode);
            Torka::S_MatchChallenge reply;
            reply.Account = std::make_shared<Torka::Account>(*Torka::GetAccount());
            reply.Account->TotalGold = 4242;
            reply.BattleRoom = std::make_shared<Torka::BattleRoomInfo>();
            reply.BattleRoom->RoomId = 4321;
            // The room id is sent either way. Without the address and the match data the reply
            // still succeeds, but the client cannot set up a battle room from it.
            if (joinable) {
                reply.BattleRoom->UdpAddr = Torka::UdpAddr::Compose("127.0.0.1", server->Port());
                reply.BattleRoom->MatchInfo.Data =
                    Torka::MatchInfoSerializer::Serialize(Match(), *Torka::GetGameData()->BattleDatasheet);
            }
            return TorkaServer::RecordReply(reply);
        });
        // The lobby opens only after the data and the account are prepared. The calls recorded
        // while it opens are then dropped, so each test starts with an empty list.
        OpenLobby();
        Torka::LobbyShell::Reset();
    }

    static void AddBox(const std::string& grade, int32_t min, int32_t max, int32_t cards)
    {
        auto box = std::make_shared<Torka::RewardBoxData>();
        box->arena = Torka::ArenaType::none;
        box->grade = grade;
        box->gold.min = min;
        box->gold.max = max;
        box->totalCardCount = cards;
        // The row yields its own key, so it is filled in before being stored. A second crate with
        // the same key would replace the first.
        Torka::GetGameData()->RewardBoxList[box->KeySelect()] = box;
    }
    // The type decides how the values are read: for "box" they name crate grades, for "gold" they
    // are amounts written as text.
    static void AddReward(const std::string& id, const std::string& type, std::vector<std::string> values)
    {
        auto row = std::make_shared<Torka::ChallengeRewardData>();
        row->rewardId = id;
        row->rewardType = type;
        row->rewardValue = std::move(values);
        Torka::GetGameData()->ChallengeRewardData[id] = row;
    }
    // Costs and reward ids are comma lists matched by position: with "1,2,3" and "r_box,r_gold"
    // the cost 2 goes with r_gold and the cost 3 has no reward. Reusing an id replaces the stored
    // row, which lets the cases of a loop share "ch_def".
    static std::shared_ptr<const Torka::ChallengeData>
    Challenge(const std::string& id, ChallengeMode mode, const std::string& costs, const std::string& rewards)
    {
        auto row = std::make_shared<Torka::ChallengeData>();
        row->id = id;
        row->mode = mode;
        row->enterCostChallengeMedal = costs;
        row->rewardId = rewards;
        Torka::GetGameData()->ChallengeData[id] = row;
        return row;
    }

    Torka::ChallengeEnterUI& Panel(std::shared_ptr<const Torka::ChallengeData> challenge)
    {
        // The component is created once, under the lobby, and later calls only run Init on it
        // again. Keys that the new challenge does not write can therefore remain from the previous
        // one; a test that needs none of them sets panel to null first.
        if (panel == nullptr) {
            Host::SceneObject& object = world->GetScene().CreateObject("ChallengeEnter", &lobby->Owner());
            panel = &object.AddComponent<Torka::ChallengeEnterUI>();
        }
        // The callback only counts. A test reads entered to see whether the panel reported a
        // started battle.
        panel->Init(lobby->Datayard(), std::move(challenge), [this] { ++entered; });
        return *panel;
    }
    Storage Key(const std::string& key) const { return panel->Datayard()->Get(key).Value(); }
    bool Has(const std::string& key) const { return panel->Datayard()->Data()->GetItems().count(key) != 0; }
    void Press(const std::string& key, std::vector<Nimbra::NimbraValue> args = {})
    {
        const Nimbra::NimbraValue action = panel->Datayard()->Get(key);
        // Ends only this helper when the action is missing, not the test that called it.
        ASSERT_NE(action.AsCallable(), nullptr) << key;
        action.AsCallable()->Invoke(args);
    }
    // The argument is a signed move through the cost list, 1 for the next cost and -1 for the
    // previous one, not the cost itself.
    void Step(int32_t step) { Press("OnChangeCostMedal", {Nimbra::NimbraValue(step)}); }
    static std::string Text(const char* key) { return Torka::TextOrId(key); }
    static std::vector<std::string> Notices()
    {
        // Picks out the two kinds of message and leaves other shell calls aside, so tests can
        // compare the whole result without depending on unrelated calls.
        std::vector<std::string> notices;
        for (const std::string& call : Torka::LobbyShell::Calls())
            if (call.starts_with("ShowNotify: ") || call.starts_with("ShowGenericError: "))
                notices.push_back(call);
        return notices;
    }

    Torka::ChallengeEnterUI* panel = nullptr;
    std::vector<Torka::C_MatchChallenge> matches;
    // A match of the US and GE commanders that the client can set its battle room up from.
    static Torka::MatchInfoData Match()
    {
        // Built from the same datasheet that the handler passes to the serializer, so the
        // commanders in the match exist for the client. A category missing from the sheet would
        // throw at the lookup below.
        const auto& sheet = Torka::GetGameData()->BattleDatasheet;
        Torka::MatchInfoData match;
        for (const char* category : {"US_Cmdr", "GE_Cmdr"}) {
            Torka::MatchInfoData::Player player;
            player.UserName = category;
            player.FactionLevel = 10;
            player.DeckData = std::make_shared<Torka::RunningDeckData>();
            player.DeckData->CmdrData = sheet->CmdrCategoryData.at(category);
            match.Players.push_back(player);
        }
        return match;
    }

    int32_t errorCode = -1;  // below 0: the match succeeds
    bool joinable = true;    // the reply's battle room can be set up
    int32_t entered = 0;
};

TEST_F(ChallengeEnterUITest, CostsStepWithinTheListAndTheFlagsFollow)
{
    Panel(Challenge("ch_def", ChallengeMode::defense, "1,2,3", "r_gold,r_gold,r_gold"));
    EXPECT_EQ(Key("ModeType"), Storage(std::string("Defense")));
    // The level belongs to the account the base fixture provides, not to the challenge.
    EXPECT_EQ(Key("FactionLevel"), Storage(10));
    struct Expect
    {
        int32_t step;
        const char* cost;
        bool decrease;
        // The two flags tell whether a step is possible in each direction: at the first cost only
        // an increase, at the last only a decrease, between them both.
        bool increase;
    };
    // Init at 1, two increases to 3, a third changes nothing, and a decrease goes back to 2.
    const Expect steps[] = {{0, "1", false, true},
                            {1, "2", true, true},
                            {1, "3", true, false},
                            {1, "3", true, false},
                            {-1, "2", true, true}};
    for (const Expect& e : steps) {
        SCOPED_TRACE(std::string("to ") + e.cost);
        // The first entry has step 0 and reads what Init alone has published.
        if (e.step != 0)
            Step(e.step);
        EXPECT_EQ(Key("Challenge_Cost"), Storage(std::string(e.cost)));
        EXPECT_EQ(Key("EnterCostChallengeMedal"), Storage("x" + std::string(e.cost)));
        EXPECT_EQ(Key("EnableDecreaseMedal"), Storage(e.decrease));
        EXPECT_EQ(Key("EnableIncreaseMedal"), Storage(e.increase));
    }
    // Init starts over at the first cost.
    Panel(Challenge("ch_def", ChallengeMode::defense, "1,2,3", "r_gold"));
    EXPECT_EQ(Key("Challenge_Cost"), Storage(std::string("1")));
}

TEST_F(ChallengeEnterUITest, RewardPreviews)
{
    // Gold rewards as numbers; a crate's gold range as one number or "min - max", its cards as "x{n}".
    Panel(Challenge("ch_gold", ChallengeMode::totalWar, "2", "r_gold"));
    // The type matters in these comparisons: a gold reward is published as a number, while the
    // crate below gives text under the same keys.
    EXPECT_EQ(Key("MinGold"), Storage(300));
    EXPECT_EQ(Key("MaxGold"), Storage(900));
    Panel(Challenge("ch_box", ChallengeMode::defense, "2", "r_box"));
    // The low crate runs from 100 to 100 and collapses to one number; the high one, from 100 to
    // 150, is written as a range.
    EXPECT_EQ(Key("MinGold"), Storage(std::string("100")));
    EXPECT_EQ(Key("MaxGold"), Storage(std::string("100 - 150")));
    EXPECT_EQ(Key("MinTotalCard"), Storage(std::string("x5")));
    EXPECT_EQ(Key("MaxTotalCard"), Storage(std::string("x12")));
}

TEST_F(ChallengeEnterUITest, AMissingCrateRowLeavesItsKeysOut)
{
    Panel(Challenge("ch_nolow", ChallengeMode::defense, "1", "r_nolow"));
    EXPECT_FALSE(Has("MinGold"));
    EXPECT_FALSE(Has("MinTotalCard"));
    // The crate that does exist is still shown in full: one missing row silences only its own side
    // of the preview.
    EXPECT_EQ(Key("MaxGold"), Storage(std::string("100 - 150")));
    EXPECT_EQ(Key("MaxTotalCard"), Storage(std::string("x12")));
    panel = nullptr;  // a fresh panel: no keys of the first
    Panel(Challenge("ch_nohigh", ChallengeMode::defense, "1", "r_nohigh"));
    EXPECT_EQ(Key("MinGold"), Storage(std::string("100")));
    EXPECT_FALSE(Has("MaxGold"));
    EXPECT_FALSE(Has("MaxTotalCard"));
}

TEST_F(ChallengeEnterUITest, AShorterRewardListKeepsThePreviousPreview)
{
    Panel(Challenge("ch_short", ChallengeMode::defense, "1,2,3", "r_box,r_gold"));
    Step(1);
    // The step from r_box to r_gold replaces the crate's text "100" with the number 300. The next
    // step finds no third reward id, so cost and preview part ways: the cost moves on to 3 and the
    // gold stays.
    EXPECT_EQ(Key("MinGold"), Storage(300));
    Step(1);
    EXPECT_EQ(Key("Challenge_Cost"), Storage(std::string("3")));
    EXPECT_EQ(Key("MinGold"), Storage(300)) << "no reward id for the third cost";
    EXPECT_EQ(Key("MaxGold"), Storage(900));
}

TEST_F(ChallengeEnterUITest, EnteringChecksMedalsFirstThenTheRotation)
{
    struct Case
    {
        const char* name;
        int32_t medals;
        bool open;
        const char* notice;  // none: the deck chooser opens
    };
    // The cost is 3 in each case. The second one fails both checks at once, and its medal notice
    // shows which check comes first.
    const Case cases[] = {
        {"exact medals", 3, true, nullptr},
        {"too few medals and closed", 2, false, "Challenge.SystemMessage.NotEnoughChallengeMedal"},
        {"too few medals", 2, true, "Challenge.SystemMessage.NotEnoughChallengeMedal"},
        {"closed", 3, false, "Challenge.EnterInfo.NotOpen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the notice of the previous case, as the comparison below expects exactly one.
        Torka::LobbyShell::Reset();
        Us().ChallengeInfo->ChallengeMedal = c.medals;
        Us().ChallengeRotationInfo->CloseDate = c.open ? 1 : 0;
        Panel(Challenge("ch_def", ChallengeMode::defense, "3", "r_gold"));
        // Published by Init, before the press, and set from the medals alone: the closed case with
        // 3 medals still has it true.
        EXPECT_EQ(Key("EnoughChallengeMedal"), Storage(c.medals >= 3));
        Press("OnEnter");
        auto* chooser = manager->GetLayer<Torka::InstantDeckSelectorPopupUI>();
        if (c.notice == nullptr) {
            EXPECT_TRUE(Notices().empty());
            ASSERT_NE(chooser, nullptr);
            EXPECT_EQ(chooser->ChallengeId(), "ch_def");
            // The chooser has to be gone before the next case, which expects to find none.
            chooser->Close(true);
            Frames(2);
        } else {
            EXPECT_EQ(Notices(), std::vector<std::string>{"ShowNotify: " + Text(c.notice) + " [fail]"});
            EXPECT_EQ(chooser, nullptr);
        }
    }
    // Entering only opens the chooser. The match request belongs to the later apply of a deck, so
    // none may have been sent here.
    EXPECT_TRUE(matches.empty());
}

TEST_F(ChallengeEnterUITest, TheTankAceIdOpensTheAcePopupWhateverItsMode)
{
    // The second mode is an ordinary one. The popup opens for it too, so the choice hangs on the
    // id and not on the mode.
    for (const ChallengeMode mode : {ChallengeMode::dozadiRid, ChallengeMode::defense}) {
        SCOPED_TRACE(static_cast<int32_t>(mode));
        Panel(Challenge("dozadiRid", mode, "2,4", "r_gold"));
        Step(1);
        Press("OnEnter");
        auto* popup = manager->GetLayer<Torka::ChallengeDozadiRidPopupUI>();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->ChallengeId(), "dozadiRid");
        // One step through "2,4" selects 4, and the popup has to receive that cost and not the
        // first.
        EXPECT_EQ(popup->EnterCost(), 4);
        EXPECT_EQ(popup->CurrFaction(), Torka::Faction::US);
        EXPECT_EQ(manager->GetLayer<Torka::InstantDeckSelectorPopupUI>(), nullptr);
        popup->Close(true);
        Frames(2);
    }
}

TEST_F(ChallengeEnterUITest, TwoAppliesSendOneMatchWhoseReplyStartsTheRoomAndEnters)
{
    Panel(Challenge("ch_def", ChallengeMode::defense, "1,3", "r_gold"));
    Step(1);
    panel->OnApplyDeck("US_Cmdr", 0);
    // The second apply comes while the first is still under way, so the guard has to be up as soon
    // as the first call returns.
    panel->OnApplyDeck("US_Cmdr", 0);
    // Checked before the work is drained: the block covers the wait for the reply and is gone
    // again below.
    EXPECT_TRUE(Torka::LobbyFunc::IsUIBlocked());
    RunUntilIdle();
    ASSERT_EQ(matches.size(), 1u);
    EXPECT_EQ(matches[0].Faction, Torka::Faction::US);
    EXPECT_EQ(matches[0].ChallengeId, "ch_def");
    // The medals sent are those of the selected step, the second entry of "1,3".
    EXPECT_EQ(matches[0].UseChallengeMedal, 3);
    EXPECT_EQ(matches[0].CmdrCategory, "US_Cmdr");
    EXPECT_EQ(matches[0].CorpsName, "");
    EXPECT_EQ(matches[0].CorpsBadge, 0);
    EXPECT_FALSE(Torka::LobbyFunc::IsUIBlocked());
    EXPECT_EQ(Torka::GetAccount()->TotalGold, 4242);
    ASSERT_NE(Torka::Room()->BattleRoom(), nullptr);
    EXPECT_EQ(Torka::Room()->BattleRoom()->RoomId(), 4321);
    EXPECT_EQ(entered, 1);
    EXPECT_TRUE(Notices().empty());
    // The guard holds until the battle is over.
    panel->OnApplyDeck("US_Cmdr", 0);
    // Runs any pending work, so a request let through by mistake would be counted on the next
    // line.
    RunUntilIdle();
    EXPECT_EQ(matches.size(), 1u);
}

TEST_F(ChallengeEnterUITest, ABattleRoomThatCannotBeJoinedIsReportedAndFreesTheEntry)
{
    // The server accepts the match here, and the failure comes only when the client tries to set
    // up the room. The account is kept by then, yet the guard and the UI block have to be released
    // as after a refused request.
    joinable = false;
    Panel(Challenge("ch_def", ChallengeMode::defense, "1", "r_gold"));
    panel->OnApplyDeck("US_Cmdr", 0);
    RunUntilIdle();
    ASSERT_EQ(matches.size(), 1u);
    EXPECT_EQ(Torka::GetAccount()->TotalGold, 4242) << "the paid entry's account is applied";
    EXPECT_EQ(Torka::Room()->BattleRoom(), nullptr);
    EXPECT_EQ(entered, 0);
    EXPECT_TRUE(RecordedPrefix("ShowGenericError: "));
    EXPECT_FALSE(panel->IsBattleStart());
    EXPECT_FALSE(Torka::LobbyFunc::IsUIBlocked());
}

TEST_F(ChallengeEnterUITest, MatchErrorsClearTheGuard)
{
    struct Case
    {
        int32_t code;
        bool refresh;
    };
    // Both codes show an error and free the entry; only the datasheet code also makes the client
    // ask for new data.
    for (const Case c : {Case{static_cast<int32_t>(Torka::E_Challenge::Datasheet), true},
                         Case{static_cast<int32_t>(Torka::E_Challenge::NotEnoughChallengeMedal), false}}) {
        SCOPED_TRACE(c.code);
        const auto refreshes = [this] {
            const auto paths = Requests();
            return std::count(paths.begin(), paths.end(), "refreshdatasheet");
        };
        // The request list spans both cases, so the refreshes are measured as a difference from
        // this count.
        const auto before = refreshes();
        Torka::LobbyShell::Reset();
        // Emptied for each case, so the two applies below give exactly 2.
        matches.clear();
        errorCode = c.code;
        Panel(Challenge("ch_def", ChallengeMode::defense, "1", "r_gold"));
        panel->OnApplyDeck("US_Cmdr", 0);
        RunUntilIdle();
        // Compared before the second apply, which meets the same error code and could ask for
        // another refresh.
        EXPECT_EQ(refreshes() - before, c.refresh ? 1 : 0);
        EXPECT_TRUE(RecordedPrefix("ShowGenericError: "));
        EXPECT_FALSE(panel->IsBattleStart());
        EXPECT_EQ(entered, 0);
        panel->OnApplyDeck("US_Cmdr", 0);
        RunUntilIdle();
        EXPECT_EQ(matches.size(), 2u) << "another apply is sent after the error";
    }
}

TEST_F(ChallengeEnterUITest, TheMaintenanceNoticeEndsTheApplyAndLetsALaterOneThrough)
{
    Panel(Challenge("ch_def", ChallengeMode::defense, "1", "r_gold"));
    // Sets a maintenance time ahead of now. The apply has to stop before anything is sent and also
    // take back the guard, or the later apply would be ignored.
    Torka::GetMaintenance()->SetMaintenanceTime(OstrelLib::LDateTime::Now() + 300);
    panel->OnApplyDeck("US_Cmdr", 0);
    RunUntilIdle();
    EXPECT_TRUE(matches.empty());
    EXPECT_FALSE(Notices().empty()) << "the maintenance notice";
    EXPECT_FALSE(panel->IsBattleStart());
    Torka::GetMaintenance()->DeleteMaintenanceTime();
    panel->OnApplyDeck("US_Cmdr", 0);
    RunUntilIdle();
    EXPECT_EQ(matches.size(), 1u);
}

TEST_F(ChallengeEnterUITest, RefreshBattleStartReopensTheEntryAndRechecksMedals)
{
    Panel(Challenge("ch_def", ChallengeMode::defense, "3", "r_gold"));
    panel->OnApplyDeck("US_Cmdr", 0);
    RunUntilIdle();
    // The battle room was set up, so the guard is still held after the reply; this is the state
    // that RefreshBattleStart() has to end.
    EXPECT_TRUE(panel->IsBattleStart());
    // One medal below the cost of 3, so the recheck has to turn the flag to false.
    Us().ChallengeInfo->ChallengeMedal = 2;
    panel->RefreshBattleStart();
    EXPECT_FALSE(panel->IsBattleStart());
    EXPECT_EQ(Key("EnoughChallengeMedal"), Storage(false));
}

TEST_F(ChallengeEnterUITest, TheTabsPanelStepsItsCostByItsButtons)
{
    Challenge("ch_def", ChallengeMode::defense, "1,2,3", "r_gold");
    // Chosen before the tab is opened, since the tab's panel takes its challenge from the
    // rotation.
    Us().ChallengeRotationInfo->CurrChallengeId = "ch_def";
    lobby->ChangeTab(Torka::LobbyTab::Challenge);
    Frames(20);
    auto* tab = lobby->GetTab<Torka::ChallengeLobbyUI>();
    ASSERT_NE(tab, nullptr);
    // From here on the helpers work on the tab's own panel instead of one made by Panel().
    panel = tab->GetChallengeEnterUI();
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel->ChallengeData(), nullptr);
    EXPECT_EQ(panel->ChallengeData()->id, "ch_def");
    const auto tap = [this](const char* path) {
        Host::SceneObject* button = panel->Owner().Find(path);
        ASSERT_NE(button, nullptr) << path;
        // Real touches need screen coordinates, so the button's world position goes through the UI
        // camera. The press and the release fall in different frames, which lets the UI see both.
        const Host::Vector3 at = manager->UICamera()->WorldToScreenPoint(button->GetTransform().Position());
        Host::TouchInput::Press(at.x, at.y);
        Frames(1);
        Host::TouchInput::Release(at.x, at.y);
        Frames(2);
    };
    // Two taps lead from 1 to 3 and one tap back to 2, so each tap has to count exactly once.
    tap("Cost/Increase");
    tap("Cost/Increase");
    EXPECT_EQ(Key("Challenge_Cost"), Storage(std::string("3")));
    tap("Cost/Decrease");
    EXPECT_EQ(Key("Challenge_Cost"), Storage(std::string("2")));
}

}  // namespace
}  // namespace TorkaTest
