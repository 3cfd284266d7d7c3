// The tank-ace entry popup over the project's aces: the slots it publishes, the preselection, the choice
// of an ace, the entry with medals or through an ad ("EnterDozadiRid") and the run it starts.
#include "Room/RoomTestFixture.h"
#include "UI/BattleTabFixture.h"
#include "UI/ScriptedAds.h"

#include "Scripts/DozadiRid/ClientDozadiRid.h"
#include "Scripts/DozadiRid/DozadiRidManager.h"
#include "Scripts/Platform/Platform.h"
#include "Scripts/Share/AccountCards.h"
#include "Scripts/Share/ArcadePlayerData.h"
#include "Scripts/Share/GameDataContent.h"
#include "Scripts/System/Advertisement.h"
#include "Scripts/System/LobbyShell.h"
#include "Scripts/System/TorkaString.h"
#include "Scripts/UI/Challenge/ChallengeDozadiRidPopupUI.h"
#include "Scripts/UI/DetailInfo/DetailInfoSkillUI.h"
#include "Scripts/UI/LobbyFunc.h"

#include <string>
#include <vector>

namespace TorkaTest {
namespace {

using Storage = Nimbra::NimbraValue::Storage;
using Torka::ChallengeDozadiRidPopupUI;

// The project's US aces, in table order, and their cards.
const char* const kAces[] = {"arcade_US_1", "arcade_US_2", "arcade_US_3"};
// Parallel to kAces: the same index names the same ace in both arrays. Own() takes these
// zero-based slots, while the popup's keys count from one, so slot 1 here is "Icon_2" and
// "OnSelect2".
const char* const kCards[] = {"US_Bulwark", "US_Greyhound", "US_Halftrack"};

// Plays the server and the player around one popup. The handler reads the switches below when a
// request arrives, so a test may set them at any time before it presses an entry button. Cards are
// given with Own() before Open(), because the preselection is already made when Open() returns.
class ChallengeDozadiRidPopupUITest : public BattleTabFixture
{
protected:
    void SetUp() override
    {
        BattleTabFixture::SetUp();
        ASSERT_TRUE(UseProjectStrings());
        // Set for each test before the popup reads it; the slots test writes a skin row into this
        // data.
        Torka::SetGameData(Torka::Test::GameDataCopy());
        screens = std::make_shared<Torka::HeadlessMatchScreens>();
        Torka::MatchUIHandler::SetScreens(screens);
        Us().SkinInven = std::make_shared<Torka::SkinInven>();
        // The request is recorded before the error branch, so refused entries count in enters too.
        // Any code from 0 up gives an error reply; only a negative one reaches the successful
        // reply.
        server->SetHandler("EnterDozadiRid",
                           [this](const TorkaServer::ServedRequest& request, const TorkaServer::Session*) {
                               enters.push_back(TorkaServer::ReadRecord<Torka::C_EnterDozadiRid>(request));
                               if (errorCode >= 0)
                                   return TorkaServer::ErrorCodeReply(400, errorCode);
                               Torka::S_EnterDozadiRid reply;
                               // The reply carries a copy of the current account. The changed gold
                               // is a marker: a test that later reads 999 from GetAccount() knows
                               // that the reply's account was applied.
                               reply.Account = std::make_shared<Torka::Account>(*Torka::GetAccount());
                               reply.Account->TotalGold = 999;
                               if (dropCards) {
                                   // The faction is copied before its cards are cleared. The
                                   // client's own account thus still owns the card when the entry
                                   // is pressed, and the loss shows only once the reply is in.
                                   auto us = std::make_shared<Torka::AccountFaction>(Us());
                                   us->CardInven.clear();
                                   reply.Account->Factions[Torka::Faction::US] = us;
                               }
                               reply.WatchAd = replyWatchAd;
                               return TorkaServer::RecordReply(reply);
                           });
    }
    void TearDown() override
    {
        // A successful entry leaves a run behind, other tests leave none, hence the null check.
        // The run is cleared and given a frame before the base fixture is torn down.
        if (Torka::ClientDozadiRid* host = Torka::GetClientDozadiRid())
            host->Clear();
        Frames(1);
        BattleTabFixture::TearDown();
    }

    // Slots index kCards unchecked, so only 0 to 2 are valid. The level comes back as "Level_n" in
    // the popup and as the run's player level.
    void Own(std::initializer_list<int32_t> slots, int32_t level = 5)
    {
        for (const int32_t slot : slots)
            Us().SetCardInvenInfo(kCards[slot], Torka::CardInvenInfo(level, 1));
    }
    ChallengeDozadiRidPopupUI& Open(int32_t cost = 3, bool withCallback = true)
    {
        // The pointer is kept for Key(), Has() and Press() and is not reset when the popup closes.
        // Those helpers must not be used after Closed() has returned true.
        popup = manager->AddLayer<ChallengeDozadiRidPopupUI>("Challenge_DozadiRid_Popup");
        popup->Init(Torka::Faction::US, cost,
                    withCallback ? std::function<void()>([this] { ++entered; }) : nullptr, "dozadiRid");
        Frames(2);
        return *popup;
    }
    Storage Key(const std::string& key) const { return popup->Datayard()->Get(key).Value(); }
    // Looks in the item table itself, so a key that was never published is told apart from one
    // that holds an empty value.
    bool Has(const std::string& key) const { return popup->Datayard()->Data()->GetItems().count(key) != 0; }
    void Press(const std::string& key)
    {
        const Nimbra::NimbraValue action = popup->Datayard()->Get(key);
        // A fatal check in a helper leaves only the helper: after a missing action the calling
        // test runs on with its next line.
        ASSERT_NE(action.AsCallable(), nullptr) << key;
        std::vector<Nimbra::NimbraValue> args;
        action.AsCallable()->Invoke(args);
    }
    bool Closed()
    {
        // Gives a requested close ten frames to finish, then asks the manager by type instead of
        // touching the stored pointer. A false result means that the popup survived those frames.
        Frames(10);
        return manager->GetLayer<ChallengeDozadiRidPopupUI>() == nullptr;
    }
    static std::string NotFound()
    {
        return "ShowNotify: " + Torka::TextOrId("Challenge.DozadiRidError.NotFound") + " [fail]";
    }

    ChallengeDozadiRidPopupUI* popup = nullptr;
    std::shared_ptr<Torka::HeadlessMatchScreens> screens;
    std::vector<Torka::C_EnterDozadiRid> enters;
    int32_t errorCode = -1;  // below 0: the entry succeeds
    bool replyWatchAd = false;
    bool dropCards = false;  // the reply's account owns none of the aces' cards
    int32_t entered = 0;
};

TEST_F(ChallengeDozadiRidPopupUITest, TheSlotsShowTheFactionsAcesTheirCardsAndSkills)
{
    // Slot 2 is left without a card, so the loop below sees both kinds of slot.
    Own({0, 1}, 1);
    auto skin = std::make_shared<Torka::SkinData>();
    skin->id = 77;
    skin->cardId = kCards[1];
    skin->asset = "US_Greyhound_Winter";
    // The skin is entered twice: its row goes into the game data and its id into the account's
    // inventory. Slot 0 gets none and serves as the normal look.
    Torka::GetGameData()->SkinData[skin->id] = skin;
    Us().SkinInven->AddSkin(77, true);
    Open(4);
    EXPECT_EQ(popup->PlayerDataList().size(), 3u);
    EXPECT_EQ(popup->DozadiRidList().size(), 3u);
    EXPECT_EQ(Key("EnterCost"), Storage(4));
    EXPECT_EQ(Key("AdStartMp"), Storage(5));
    const auto& sheet = *Torka::GetGameData()->BattleDatasheet;
    for (int32_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(kAces[i]);
        const std::string n = std::to_string(i + 1);
        EXPECT_EQ(Key("Icon_" + n), Storage(sheet.CardData.at(kCards[i])->image));
        EXPECT_EQ(Key("HaveCard_" + n), Storage(i < 2));
        EXPECT_EQ(Has("Level_" + n), i < 2) << "owned aces only";
        const auto& skills = Torka::GetGameData()->ArcadePlayerData.at(kAces[i])->skillId;
        // Two skills for each ace share one running number: ace 0 has icons 1 and 2, ace 1 has 3
        // and 4, ace 2 has 5 and 6.
        for (int32_t j = 0; j < 2; ++j)
            EXPECT_EQ(Key("Skill_Icon_" + std::to_string(2 * i + 1 + j)),
                      Storage(sheet.CmdrSkillData.at(skills[static_cast<size_t>(j)])->icon));
    }
    // Level 1 below playerMinLv (3) shows 3.
    EXPECT_EQ(Key("Level_1"), Storage(3));
    EXPECT_EQ(Key("Grade_2"), Storage(std::string(OstrelLib::LEnum<Torka::CardRarity>::ToString(
                                  sheet.CardData.at(kCards[1])->rarity))));
    // The normal look and an active skin.
    EXPECT_EQ(Key("IsNormalSkin_1"), Storage(true));
    EXPECT_EQ(Key("Skin_1"), Storage(std::string()));
    EXPECT_EQ(Key("IsNormalSkin_2"), Storage(false));
    // The sprite name is the skin's asset without its faction prefix and with "_Icon2" added:
    // "US_Greyhound_Winter" becomes "Greyhound_Winter_Icon2".
    EXPECT_EQ(Key("Skin_2"), Storage(std::string("Greyhound_Winter_Icon2")));
}

TEST_F(ChallengeDozadiRidPopupUITest, AceTwoIsPreselectedElseTheFirstOwnedElseNone)
{
    struct Case
    {
        std::vector<int32_t> owned;
        int32_t selected;
    };
    // Index 1 wins when it is owned. Without it the lowest owned index is taken, so {0, 2} gives 0
    // and {2} gives 2; -1 stands for no selection.
    const Case cases[] = {{{0, 1, 2}, 1}, {{2}, 2}, {{0, 2}, 0}, {{}, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selected);
        // All cases run on one account, so the cards of the previous case have to go first.
        Us().CardInven.clear();
        for (const int32_t slot : c.owned)
            Own({slot});
        Open();
        EXPECT_EQ(popup->CurrentSelect(), c.selected);
        if (c.selected >= 0) {
            EXPECT_EQ(Key("CurrentIndex"), Storage(c.selected));
            EXPECT_EQ(Key("Id"), Storage(std::string(kCards[c.selected])));
        } else {
            EXPECT_FALSE(Has("CurrentIndex"));
            // Tries the button's action and then the entry method directly, so the missing
            // selection has to stop both ways in.
            Press("OnBattle");
            popup->DozadiRidEnterProcess(false);
            RunUntilIdle();
            EXPECT_TRUE(enters.empty()) << "no entry without a selection";
        }
        // The popup is removed before the next case opens its own, which then starts without this
        // one's keys.
        popup->Close(true);
        Frames(2);
    }
}

TEST_F(ChallengeDozadiRidPopupUITest, SelectingTheSameAceDoesNothingAndAnAceNotOwnedIsRefused)
{
    Own({0, 1});
    Open();
    // With slots 0 and 1 owned, index 1 is preselected, so "OnSelect2" below names the current
    // ace.
    const size_t heard = sounds.size();
    Press("OnSelect2");
    EXPECT_EQ(sounds.size(), heard) << "no sound for the ace already selected";
    EXPECT_TRUE(Torka::LobbyShell::Calls().empty());
    Press("OnSelect3");
    // The whole call list is compared, so this also shows that the press on the current ace added
    // no notice.
    EXPECT_EQ(Torka::LobbyShell::Calls(), std::vector<std::string>{NotFound()});
    EXPECT_EQ(popup->CurrentSelect(), 1);
    Press("OnSelect1");
    EXPECT_EQ(popup->CurrentSelect(), 0);
    EXPECT_EQ(Key("Id"), Storage(std::string(kCards[0])));
    EXPECT_GT(sounds.size(), heard);
}

TEST_F(ChallengeDozadiRidPopupUITest, AnEntryThroughAnAdStartsTheRunWithTheRepliesAdFlag)
{
    Own({1}, 6);
    ScriptedAds::Next(Torka::AdvertiseZone::torkaads_challenge_mode, true);
    // Set against the request's flag, which is true here, so the run's IsAd() tells which of the
    // two was used.
    replyWatchAd = false;  // the server's word, not the local flag, reaches the run
    Open(3);
    Press("OnShowAdsButton");
    // The ad has to play out first, as the entry is sent only after it. Then the request and its
    // reply are run to the end.
    Frames(ScriptedAds::AdFrames);
    RunUntilIdle();
    ASSERT_EQ(enters.size(), 1u);
    EXPECT_TRUE(enters[0].WatchAd);
    EXPECT_EQ(enters[0].Faction, Torka::Faction::US);
    EXPECT_EQ(enters[0].ChallengeId, "dozadiRid");
    EXPECT_EQ(enters[0].UseChallengeMedal, 3);
    // The request names the ace by its card, while the run started below holds the ace's own id
    // from kAces.
    EXPECT_EQ(enters[0].UnitId, kCards[1]);
    EXPECT_EQ(Torka::GetAccount()->TotalGold, 999);
    const Torka::ClientDozadiRid* host = Torka::GetClientDozadiRid();
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->PlayerData()->id, kAces[1]);
    EXPECT_EQ(host->PlayerLevel(), 6);
    EXPECT_EQ(host->ChallengeId(), "dozadiRid");
    ASSERT_NE(host->Manager(), nullptr);
    EXPECT_FALSE(host->Manager()->IsAd());
    EXPECT_EQ(entered, 1);
    EXPECT_FALSE(Torka::LobbyFunc::IsUIBlocked());
    EXPECT_TRUE(Closed());
}

TEST_F(ChallengeDozadiRidPopupUITest, AMedalEntryWithoutCallbackTakesTheRepliesAdFlagToo)
{
    Own({0});
    replyWatchAd = true;
    // Passes an empty function as the callback. Calling it would throw, so the popup has to test
    // it before use. The ad flags are the reverse of the previous test: false in the request, true
    // in the reply.
    Open(100, false);
    Press("OnBattle");
    RunUntilIdle();
    ASSERT_EQ(enters.size(), 1u);
    EXPECT_FALSE(enters[0].WatchAd);
    const Torka::ClientDozadiRid* host = Torka::GetClientDozadiRid();
    ASSERT_NE(host, nullptr);
    ASSERT_NE(host->Manager(), nullptr);
    EXPECT_TRUE(host->Manager()->IsAd());
    EXPECT_TRUE(Closed());
}

TEST_F(ChallengeDozadiRidPopupUITest, AnAdNotWatchedSendsNothing)
{
    Own({1});
    ScriptedAds::Next(Torka::AdvertiseZone::torkaads_challenge_mode, false);
    Open();
    Press("OnShowAdsButton");
    Frames(ScriptedAds::AdFrames);
    // Pending work is drained before the check, otherwise a request still on its way would go
    // unnoticed.
    RunUntilIdle();
    EXPECT_TRUE(enters.empty());
    EXPECT_FALSE(Closed());
}

TEST_F(ChallengeDozadiRidPopupUITest, AReplyWithoutTheAcesCardShowsTheNoticeTextAndStartsNothing)
{
    Own({1});
    // The server accepts this entry. It is the client that finds no card for the ace in the
    // replied account, and it then gives the notice, skips the callback and closes.
    dropCards = true;
    Open();
    Press("OnBattle");
    RunUntilIdle();
    ASSERT_EQ(enters.size(), 1u);
    EXPECT_EQ(Torka::GetClientDozadiRid(), nullptr);
    EXPECT_EQ(entered, 0);
    EXPECT_EQ(Torka::LobbyShell::Calls(), std::vector<std::string>{NotFound()});
    EXPECT_TRUE(Closed());
}

TEST_F(ChallengeDozadiRidPopupUITest, AServerErrorShowsTheGenericErrorAndThePopupStays)
{
    Own({1});
    errorCode = 2;
    Open();
    Press("OnBattle");
    RunUntilIdle();
    EXPECT_EQ(enters.size(), 1u);
    EXPECT_TRUE(RecordedPrefix("ShowGenericError: "));
    EXPECT_EQ(Torka::GetClientDozadiRid(), nullptr);
    // The block on the UI has to be lifted on failure as well, since the popup stays open for
    // another try.
    EXPECT_FALSE(Torka::LobbyFunc::IsUIBlocked());
    EXPECT_FALSE(Closed());
}

TEST_F(ChallengeDozadiRidPopupUITest, OnlyAnActiveSkillOpensItsDetail)
{
    Own({1});
    Open();
    auto passive = std::make_shared<Torka::CmdrSkillData>();
    passive->id = "US_Test_P_Supply";
    passive->kind = Torka::CmdrSkillKind::passive;
    // The passive skill goes first: once the active one has opened the detail layer, the lookup by
    // type could no longer show that the passive one opened nothing.
    popup->OnSelectActiveSkill(passive);
    EXPECT_EQ(manager->GetLayer<Torka::DetailInfoSkillUI>(), nullptr);
    Press("OnSkillDetailInfo_3");
    auto* detail = manager->GetLayer<Torka::DetailInfoSkillUI>();
    ASSERT_NE(detail, nullptr);
}

}  // namespace
}  // namespace TorkaTest
