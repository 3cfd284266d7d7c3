// The quick deck chooser: its headers and deck panel, the refusals of a commander never set up and of a
// preset the chosen commander lacks, the apply action, and the rewarded ad's "ViewAdsChallengeMode".
#include "UI/Deck/DeckTabFixture.h"
#include "UI/ScriptedAds.h"

#include "Externals/OstrelLib/DateTime.h"
#include "Externals/OstrelLib/LDateTime.h"
#include "Scripts/Platform/Platform.h"
#include "Scripts/Share/GameDataContent.h"
#include "Scripts/System/Advertisement.h"
#include "Scripts/System/LobbyShell.h"
#include "Scripts/System/TorkaString.h"
#include "Scripts/UI/Deck/InstantDeckSelectorPopupUI.h"
#include "Scripts/UI/LobbyFunc.h"
#include "Server/AccountStore.h"
#include "Server/LobbyRules.h"

#include <string>
#include <utility>
#include <vector>

namespace TorkaTest {
namespace {

using Storage = Nimbra::NimbraValue::Storage;

// Drives the popup through its datayard: a test opens it with Open, invokes actions with Press and
// reads the result back with Key and PanelKey. What leaves the popup is caught in three places:
// the callback given to Init appends to applied, the scripted server handler appends to views, and
// the lobby shell records notices. SetUp prepares the account and the handler before it opens the
// lobby, so a test that changes the account has to do so before its own Open.
class InstantDeckSelectorTest : public DeckTabFixture
{
protected:
    void SetUp() override
    {
        DeckTabFixture::SetUp();
        ASSERT_TRUE(UseProjectStrings());
        // US_Cmdr: presets 0 and 1; US_Cmdr2 owned but never set up (no card list).
        auto second = std::make_shared<Torka::DeckData>(*Deck());
        // Only the copy's list is replaced, so preset 0 keeps its own deck. Preset 1 starts with
        // US_A and preset 0 with US_D0, which lets the single key "Card_1" tell which preset the
        // panel shows.
        second->Cards =
            std::vector<std::string>{"US_A", "US_B", "US_C", "US_E", "US_D0", "US_D1", "US_D2", "US_D3"};
        Us().CmdrData["US_Cmdr"]->SetDeckData(second, 1);
        auto unset = std::make_shared<Torka::DeckData>();
        unset->Category = "US_Cmdr2";
        Us().CmdrData["US_Cmdr2"] = std::make_shared<Torka::CmdrData>(unset);
        // The request is recorded before the answer is chosen, so views also counts requests that
        // are refused.
        server->SetHandler("ViewAdsChallengeMode", [this](const TorkaServer::ServedRequest& request,
                                                          const TorkaServer::Session*) {
            views.push_back(TorkaServer::ReadRecord<Torka::C_ViewAdsChallengeMode>(request));
            // errorCode is read when the request arrives, not when the handler is set, so a test
            // may still change it after SetUp. Zero and above is sent as an error with status 400.
            if (errorCode >= 0)
                return TorkaServer::ErrorCodeReply(400, errorCode);
            // 777 comes back as the account's TotalGold, a mark by which a test can see that the
            // returned account was applied.
            return AccountReply<Torka::S_ViewAdsChallengeMode>(777);
        });
        OpenLobby();
        // Drops whatever opening the lobby recorded, so that tests can compare the whole call list
        // with the notices they expect.
        Torka::LobbyShell::Reset();
    }
    Torka::InstantDeckSelectorPopupUI& Open(const std::string& category, int32_t preset,
                                            Torka::BattleModeBits bits = Torka::BattleModeBits::fixedLevel)
    {
        popup = manager->AddLayer<Torka::InstantDeckSelectorPopupUI>("Challenge_Troop_Popup");
        popup->Init(
            lobby->Datayard(), category, preset, {},
            [this](const std::string& cmdr, int32_t index) { applied.emplace_back(cmdr, index); }, bits,
            "ch_deck_week", false);
        Frames(2);
        return *popup;
    }
    // The popup has two datayards: its own, with headers, selection and actions, and the commander
    // panel's, with the cards of the shown deck. PanelKey reads the second.
    Storage Key(const std::string& key) const { return popup->Datayard()->Get(key).Value(); }
    Storage PanelKey(const std::string& key) const { return popup->CmdrDatayard()->Get(key).Value(); }
    void Press(const std::string& key, std::vector<Nimbra::NimbraValue> args = {})
    {
        const Nimbra::NimbraValue action = popup->Datayard()->Get(key);
        // A failed ASSERT leaves only this helper, not the calling test, which then goes on
        // without the action having run.
        ASSERT_NE(action.AsCallable(), nullptr) << key;
        action.AsCallable()->Invoke(args);
    }
    bool Closed()
    {
        // Ten frames give a started close time to finish, and for a popup expected to stay they
        // give a wrong close time to show. The popup member isn't cleared, so once this returns
        // true it must not be used until Open sets it again.
        Frames(10);
        return manager->GetLayer<Torka::InstantDeckSelectorPopupUI>() == nullptr;
    }
    static std::string Notice(const char* key)
    {
        // The text is looked up through the same string table as the message itself, so the
        // expectation follows the loaded project strings.
        return "ShowNotify: " + Torka::String()->SystemMessage(key) + " [fail]";
    }
    static int32_t Notices()
    {
        int32_t n = 0;
        // Each comparison adds 0 or 1, so plain notices and generic errors are counted together;
        // other shell calls are ignored.
        for (const std::string& call : Torka::LobbyShell::Calls())
            n += call.starts_with("ShowNotify: ") || call.starts_with("ShowGenericError: ");
        return n;
    }

    Torka::InstantDeckSelectorPopupUI* popup = nullptr;
    // One entry per run of the apply callback, so its size shows a missing run as well as a
    // doubled one.
    std::vector<std::pair<std::string, int32_t>> applied;
    std::vector<Torka::C_ViewAdsChallengeMode> views;
    int32_t errorCode = -1;  // below 0: success
};

TEST_F(InstantDeckSelectorTest, OpensOnTheCommandersDeckWithItsFactionsHeaders)
{
    Open("US_Cmdr", 1);
    EXPECT_EQ(Key("CurrentCategory"), Storage(std::string("US_Cmdr")));
    EXPECT_EQ(Key("CmdrPresetIndex"), Storage(1));
    EXPECT_EQ(Key("Faction"), Storage(std::string("US")));
    EXPECT_EQ(Key("ShowHeaders"), Storage(true));
    EXPECT_EQ(Key("friendlyBattle"), Storage(false));
    // The US commanders in table order; GE's is not among them.
    EXPECT_EQ(Key("Category_1"), Storage(std::string("US_Cmdr")));
    EXPECT_EQ(Key("Selected_1"), Storage(true));
    EXPECT_EQ(Key("Category_2"), Storage(std::string("US_Cmdr2")));
    EXPECT_EQ(Key("Selected_2"), Storage(false));
    EXPECT_EQ(Key("IsLocked_2"), Storage(false));
    // Looks into the stored items for the key itself: the header numbering ends at 2, for the two
    // US commanders.
    EXPECT_EQ(popup->Datayard()->Data()->GetItems().count("Category_3"), 0u);
    // Preset 1's deck at the fixed level 10.
    EXPECT_EQ(PanelKey("Card_1"), Storage(std::string("US_A")));
    EXPECT_EQ(PanelKey("Level_1"), Storage(10));
}

TEST_F(InstantDeckSelectorTest, FriendlyBitsArePublished)
{
    Open("US_Cmdr", 0, Torka::BattleModeBits::friendly);
    EXPECT_EQ(Key("friendlyBattle"), Storage(true));
}

TEST_F(InstantDeckSelectorTest, PresetOpenedFollowsTheFactionsOpeningRule)
{
    auto open = std::make_shared<Torka::ContentsOpenData>();
    open->category = Torka::ContentsOpenCategory::cmdrPreset;
    open->openCondition = Torka::ContentsOpenCondition::factionLevel;
    open->openConditionValue = 5;
    Torka::GetGameData()->ContentsOpenData[Torka::ContentsOpenData::Key(open->category, "")] = open;
    // Levels 4 and 5 stand on both sides of the condition value 5 and show that reaching the value
    // is enough.
    for (const auto& [level, opened] : {std::pair{4, false}, std::pair{5, true}}) {
        SCOPED_TRACE(level);
        // The level is set before Open so that the popup publishes PresetOpened from it.
        Us().FactionLevel.Level = level;
        Open("US_Cmdr", 0);
        EXPECT_EQ(Key("PresetOpened"), Storage(opened));
        // Each round adds a new layer, so the previous popup is closed first.
        popup->Close(true);
    }
}

TEST_F(InstantDeckSelectorTest, ACommanderNeverSetUpIsRefusedAndTheShownDeckStays)
{
    Open("US_Cmdr", 0);
    Press("SelectCategory", {Nimbra::NimbraValue(std::string("US_Cmdr2"))});
    // Comparing the full list proves there was exactly one notice and no other shell call.
    EXPECT_EQ(Torka::LobbyShell::Calls(), std::vector<std::string>{Notice("LockCmdrCategory")});
    EXPECT_EQ(popup->CmdrCategory(), "US_Cmdr");
    EXPECT_EQ(Key("CurrentCategory"), Storage(std::string("US_Cmdr")));
    EXPECT_EQ(Key("Selected_1"), Storage(true));
    EXPECT_EQ(PanelKey("Card_1"), Storage(std::string("US_D0")));
    // A commander the account does not own: nothing at all.
    Torka::LobbyShell::Reset();
    // Without the entry the commander is not owned at all, which is a different refusal from owned
    // but never set up: it is silent.
    Us().CmdrData.erase("US_Cmdr2");
    Press("SelectCategory", {Nimbra::NimbraValue(std::string("US_Cmdr2"))});
    EXPECT_TRUE(Torka::LobbyShell::Calls().empty());
    EXPECT_EQ(popup->CmdrCategory(), "US_Cmdr");
}

TEST_F(InstantDeckSelectorTest, PresetsAreCheckedAgainstTheChosenCommandersDecks)
{
    // The lobby's commander US_Cmdr has preset 1; the chosen US_Cmdr2 has only preset 0.
    Us().CmdrData["US_Cmdr2"]->GetDeckData(0)->Cards = kDeck;
    Open("US_Cmdr", 1);
    Press("SelectCategory", {Nimbra::NimbraValue(std::string("US_Cmdr2"))});
    // Falling back from preset 1 to preset 0 on a change of commander is not an error and shows no
    // notice.
    EXPECT_EQ(Notices(), 0);
    EXPECT_EQ(popup->CmdrCategory(), "US_Cmdr2");
    EXPECT_EQ(popup->PresetIndex(), 0) << "the new commander lacks preset 1";
    EXPECT_EQ(Key("CmdrPresetIndex"), Storage(0));
    EXPECT_EQ(Key("Selected_2"), Storage(true));
    EXPECT_EQ(Key("Selected_1"), Storage(false));

    // Preset 1 exists for US_Cmdr, the commander the popup was opened with, but not for US_Cmdr2.
    // A check against the wrong commander would let this through.
    Press("SelectPreset", {Nimbra::NimbraValue(1)});
    EXPECT_EQ(Torka::LobbyShell::Calls(), std::vector<std::string>{Notice("FriendlyBattleError_6")});
    EXPECT_EQ(popup->PresetIndex(), 0);

    // Back on US_Cmdr its preset 1 may be chosen; a commander that has the index keeps it.
    Press("SelectCategory", {Nimbra::NimbraValue(std::string("US_Cmdr"))});
    Press("SelectPreset", {Nimbra::NimbraValue(1)});
    EXPECT_EQ(popup->PresetIndex(), 1);
    EXPECT_EQ(PanelKey("Card_1"), Storage(std::string("US_A")));
    Press("Apply");
    EXPECT_EQ(applied, (std::vector<std::pair<std::string, int32_t>>{{"US_Cmdr", 1}}));
}

TEST_F(InstantDeckSelectorTest, AStartingPresetTheCommanderLacksOpensOnPresetZero)
{
    // US_Cmdr has presets 0 and 1, so 2 is the first index it lacks.
    Open("US_Cmdr", 2);
    EXPECT_EQ(popup->PresetIndex(), 0);
    EXPECT_EQ(Key("CmdrPresetIndex"), Storage(0));
    // Apply must hand over the corrected index 0, not the 2 passed to Init.
    Press("Apply");
    EXPECT_EQ(applied, (std::vector<std::pair<std::string, int32_t>>{{"US_Cmdr", 0}}));
}

TEST_F(InstantDeckSelectorTest, ApplyRunsTheActionOnceWithTheShownChoiceAndCloses)
{
    Open("US_Cmdr", 0);
    Press("SelectPreset", {Nimbra::NimbraValue(1)});
    Press("Apply");
    EXPECT_EQ(applied, (std::vector<std::pair<std::string, int32_t>>{{"US_Cmdr", 1}}));
    EXPECT_TRUE(Closed());
    // Checked again after Closed has run its ten frames, so a second run of the callback during
    // the close would be noticed.
    EXPECT_EQ(applied.size(), 1u);
    // The plain apply needs no server request; only the ad button leads to one.
    EXPECT_TRUE(views.empty());
}

TEST_F(InstantDeckSelectorTest, CloseLeavesWithoutApplying)
{
    Open("US_Cmdr", 0);
    Press("Close");
    EXPECT_TRUE(Closed());
    EXPECT_TRUE(applied.empty());
}

TEST_F(InstantDeckSelectorTest, AnAdNotWatchedDoesNothing)
{
    ScriptedAds::Next(Torka::AdvertiseZone::torkaads_challenge_mode, false);
    Open("US_Cmdr", 0);
    Press("ShowAdsButton");
    Frames(ScriptedAds::AdFrames);
    // The ad's frames and any request have to be over before the checks below, or the absence of a
    // request would prove nothing.
    RunUntilIdle();
    EXPECT_FALSE(Sent("/viewadschallengemode"));
    EXPECT_TRUE(views.empty());
    EXPECT_TRUE(applied.empty());
    EXPECT_FALSE(Closed());
}

TEST_F(InstantDeckSelectorTest, AWatchedAdAnsweredByAServerErrorShowsTheGenericErrorAndStaysOpen)
{
    ScriptedAds::Next(Torka::AdvertiseZone::torkaads_challenge_mode, true);
    errorCode = 3;
    Open("US_Cmdr", 0);
    Press("ShowAdsButton");
    Frames(ScriptedAds::AdFrames);
    RunUntilIdle();
    // Proves that the error shown is the server's answer to a request that was really sent.
    ASSERT_EQ(views.size(), 1u);
    EXPECT_TRUE(RecordedPrefix("ShowGenericError: "));
    EXPECT_EQ(Notices(), 1);
    EXPECT_TRUE(applied.empty());
    EXPECT_FALSE(Closed());
    EXPECT_FALSE(Torka::LobbyFunc::IsUIBlocked()) << "input is unblocked after the answer";
}

TEST_F(InstantDeckSelectorTest, AWatchedAdRewardedAppliesTheAccountThenTheChoiceAndCloses)
{
    ScriptedAds::Next(Torka::AdvertiseZone::torkaads_challenge_mode, true);
    Open("US_Cmdr", 0);
    Press("SelectPreset", {Nimbra::NimbraValue(1)});
    Press("ShowAdsButton");
    // The watched ad's answer sends the request.
    for (int i = 0; i < ScriptedAds::AdFrames && Torka::GetServerComm()->InFlight() == 0; ++i)
        Frames(1);
    // The loop above advances one frame at a time and stops as soon as a request is in flight.
    // Running on for the full ad time could let the answer arrive first, and the blocked state
    // would be missed.
    EXPECT_TRUE(Torka::LobbyFunc::IsUIBlocked()) << "input is blocked while the request runs";
    RunUntilIdle();
    EXPECT_FALSE(Torka::LobbyFunc::IsUIBlocked());
    ASSERT_EQ(views.size(), 1u);
    EXPECT_EQ(views[0].Faction, Torka::Faction::US);
    // The id is the one Open passes to Init.
    EXPECT_EQ(views[0].ChallengeId, "ch_deck_week");
    EXPECT_EQ(Torka::GetAccount()->TotalGold, 777) << "the returned account is applied";
    EXPECT_EQ(applied, (std::vector<std::pair<std::string, int32_t>>{{"US_Cmdr", 1}}));
    EXPECT_EQ(Notices(), 0);
    EXPECT_TRUE(Closed());
}

// The game server with its own lobby rules, on a Saturday inside the week's window of "ch_deck_week".
class InstantDeckAdRunTest : public InstantDeckSelectorTest
{
protected:
    void SetUp() override
    {
        InstantDeckSelectorTest::SetUp();
        // 9 March 2024 is a Saturday, the day after the rotation's refreshDay.
        time = std::make_shared<OstrelLib::LFixedTimeSource>(OstrelLib::DateTime(2024, 3, 9, 6, 0, 0));
        OstrelLib::LDateTime::SetTimeSource(time);
        auto& data = *Torka::GetGameData();
        auto challenge = std::make_shared<Torka::ChallengeData>();
        challenge->id = "ch_deck_week";
        challenge->mode = Torka::ChallengeMode::deck;
        data.ChallengeData[challenge->id] = challenge;
        data.ChallengeRotationData = std::make_shared<Torka::ChallengeRotationData>();
        data.ChallengeRotationData->id = "ch_deck_week";
        data.ChallengeRotationData->refreshDay = OstrelLib::DayOfWeek::Friday;
        data.ChallengeRotationData->openDuration = 72;

        // From here the lobby rules decide the answer instead of errorCode, which stays at -1: a
        // second ad is refused although no test asks for an error.
        ServeLobbyRules("instant");
    }
    void TearDown() override
    {
        InstantDeckSelectorTest::TearDown();
        // The time source is global, so the fixed clock would carry over into later tests. It is
        // removed after the base TearDown, which still runs under the fixed time.
        OstrelLib::LDateTime::SetTimeSource(nullptr);
    }
    // Reads the account anew at each call, so it sees what the last answer applied. A missing
    // faction, challenge record or entry for this challenge counts as no ad viewed.
    static bool ViewAds()
    {
        const auto& us = Torka::GetAccount()->Factions[Torka::Faction::US];
        if (us == nullptr || us->ChallengeInfo == nullptr)
            return false;
        const auto found = us->ChallengeInfo->ActiveMode.find("ch_deck_week");
        return found != us->ChallengeInfo->ActiveMode.end() && found->second.ViewAds;
    }

    std::shared_ptr<OstrelLib::LFixedTimeSource> time;
};

TEST_F(InstantDeckAdRunTest, TheRunsAdEntryIsGrantedOnceAndASecondKeepsThePopupOpen)
{
    ScriptedAds::Next(Torka::AdvertiseZone::torkaads_challenge_mode, true);
    Open("US_Cmdr", 0);
    Press("ShowAdsButton");
    Frames(ScriptedAds::AdFrames);
    RunUntilIdle();
    EXPECT_TRUE(ViewAds()) << "the server's account, with the run's ad entry, is applied";
    EXPECT_EQ(applied, (std::vector<std::pair<std::string, int32_t>>{{"US_Cmdr", 0}}));
    EXPECT_EQ(Notices(), 0);
    EXPECT_TRUE(Closed());

    // The second ad is watched to its end as well, so the refusal can only come from the server's
    // rules.
    ScriptedAds::Next(Torka::AdvertiseZone::torkaads_challenge_mode, true);
    Open("US_Cmdr", 0);
    Press("ShowAdsButton");
    Frames(ScriptedAds::AdFrames);
    RunUntilIdle();
    // The recorded calls are not reset between the runs, but Notices was 0 after the first, so
    // this error belongs to the second.
    EXPECT_TRUE(RecordedPrefix("ShowGenericError: ")) << "a second ad entry of the run is refused";
    // Still the single entry of the first run: the refused ad does not apply the choice.
    EXPECT_EQ(applied.size(), 1u);
    EXPECT_FALSE(Closed());
    EXPECT_FALSE(Torka::LobbyFunc::IsUIBlocked());
}

}  // namespace
}  // namespace TorkaTest
