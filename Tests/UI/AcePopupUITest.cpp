// The Ace refresh gate: when it sends "AceRefresh", the order of its callbacks around the answer, and a
// banned card the server keeps not sent for again in the same season. The Ace popup opened from the deck
// tab: the additional slots and their refusals, the season's last minute, the refresh at opening and at
// a season change, the choice list, the low menu's scroll, the reselect refusal and the tab flag.
#include "UI/Deck/DeckTabFixture.h"

#include "Externals/OstrelLib/LDateTime.h"
#include "Host/SceneObject.h"
#include "Scripts/Render/SmoothMove.h"
#include "Scripts/Share/GameDataSocial.h"
#include "Scripts/Share/RewardRecords.h"
#include "Scripts/UI/AceMiniPopupUI.h"
#include "Scripts/UI/AcePopupTabs.h"
#include "Scripts/UI/Deck/ContextMenu.h"
#include "Scripts/UI/DetailInfo/DetailInfoUnitUI.h"
#include "Scripts/UI/Nimbra/NimbraTag.h"

#include <ctime>

namespace TorkaTest {
namespace {

using Torka::AcePopupUI;

// Tests the refresh gate by itself, without an open Ace popup. The static helpers replace the
// global game data, and each test decides when to do so.
class AcePopupUITest : public BattleTabFixture
{
protected:
    // Seasons of one day from 2020-01-01: the current season is far above 1.
    static void DailySeasons()
    {
        Torka::GetGameData()->AceData = std::make_shared<Torka::AceData>();
        Torka::GetGameData()->AceData->startDate = 20200101;
        Torka::GetGameData()->AceData->rotationDate = 1;
    }
    // Replaces the whole ignore data, so a single card is banned and the other ignore lists are
    // back at their defaults.
    static void BanCard(const std::string& id)
    {
        Torka::GetGameData()->AceIgnoreData = std::make_shared<Torka::AceIgnoreData>();
        Torka::GetGameData()->AceIgnoreData->banCardDataIds = {id};
    }
};

TEST_F(AcePopupUITest, TheGateSendsForAStaleSeasonOrABannedCardOnlyWhenAceIsOpen)
{
    OpenLobby();
    DailySeasons();
    BanCard("US_Banned");
    // Taken after DailySeasons, because the number follows from the start date and the length set
    // there.
    const int32_t now = Torka::AceInfo::GetSeason();
    // Keeps now - 1 above 0, since the stored season 0 is the closed case below.
    ASSERT_GT(now, 1);
    struct Case
    {
        const char* name;
        int32_t season;
        std::vector<std::string> cards;
        bool sent;
    };
    // A season behind the clock or a banned rotation card is enough by itself to send. With season
    // 0 the banned card does not count, because Ace is not open for the faction.
    const Case cases[] = {
        {"current", now, {"US_Tank"}, false},
        {"stale", now - 1, {"US_Tank"}, true},
        {"banned", now, {"US_Banned"}, true},
        {"closed: no season, no open rule", 0, {"US_Banned"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Us().AceInfo.Season = c.season;
        Us().AceInfo.RotationCards = c.cards;
        // Clears what the gate remembers, as a banned card already sent for in a season is not
        // sent for again.
        AcePopupUI::Reset();
        int finished = 0;
        // The server keeps requests from the lobby's opening and earlier cases, so only the
        // difference is checked.
        const std::size_t before = server->Requests().size();
        // The return value tells the caller whether to wait. The first two callbacks may be empty;
        // the third runs in both cases, at once or after the answer.
        EXPECT_EQ(AcePopupUI::CheckAceRefresh({}, {}, [&] { ++finished; }), c.sent);
        EXPECT_EQ(finished, c.sent ? 0 : 1) << "at once when nothing is sent";
        RunUntilIdle();
        EXPECT_EQ(server->Requests().size() - before, c.sent ? 1u : 0u);
        // Still one when nothing was sent, so the callback is not run a second time by later
        // frames.
        EXPECT_EQ(finished, 1);
    }
}

// Each callback records the gold it sees, so a single list shows the order, whether the account
// was applied and whether input was still blocked.
TEST_F(AcePopupUITest, OnFinishRunsAfterTheAnswerIsAppliedOrTheErrorShownWithInputBlockedUntilThen)
{
    OpenLobby();
    struct Case
    {
        const char* name;
        bool fail;
        std::vector<std::string> order;
    };
    // "success 999" proves the answer's account is in place before the success callback. After an
    // error the gold stays 0, and the finish callback follows in both cases.
    for (const Case& c : {Case{"answer", false, {"success 999", "finish 999 blocked"}},
                          Case{"error", true, {"error", "finish 0 blocked"}}}) {
        SCOPED_TRACE(c.name);
        Torka::GetAccount()->TotalGold = 0;
        std::vector<std::string> bodies;
        server->SetHandler("AceRefresh", [&](const TorkaServer::ServedRequest& request, const auto*) {
            bodies.push_back(request.Json);
            if (c.fail) {
                TorkaServer::Reply reply;
                reply.Status = 400;
                reply.Headers.emplace_back("qv.err", "-1");
                return reply;
            }
            return AccountReply<Torka::S_RefreshAce>(999);
        });
        std::vector<std::string> order;
        // Reads the account when called, not when defined, so each entry shows the gold of its own
        // moment.
        const auto gold = [] { return std::to_string(Torka::GetAccount()->TotalGold); };
        AcePopupUI::SendAceRefreshPacket(
            [&] { order.push_back("success " + gold()); }, [&] { order.push_back("error"); },
            [&] {
                order.push_back("finish " + gold() + (Torka::LobbyFunc::IsUIBlocked() ? " blocked" : ""));
            });
        // The block starts with the send. It lasts through the finish callback and is lifted after
        // it, as the check behind the order shows.
        EXPECT_TRUE(Torka::LobbyFunc::IsUIBlocked());
        RunUntilIdle();
        EXPECT_EQ(order, c.order);
        EXPECT_FALSE(Torka::LobbyFunc::IsUIBlocked());
        ASSERT_EQ(bodies.size(), 1u);
        EXPECT_EQ(OstrelLib::LJson::FromJson<Torka::C_RefreshAce>(bodies.front()).Faction,
                  Torka::Faction::US);
    }
}

// If the gate sent again at each press, a card the server does not remove would keep the player
// from ever starting a match.
TEST_F(AcePopupUITest, ABannedCardTheRefreshKeepsIsNotSentForAgainThatSeasonSoTheStartProceeds)
{
    BanCard("US_Banned");
    Us().AceInfo.Season = 1;
    Us().AceInfo.RotationCards = {"US_Banned"};
    int refreshes = 0;
    // Answers with the current account, so the banned card is still in the rotation afterwards.
    server->SetHandler("AceRefresh", [&refreshes](const auto&, const auto*) {
        ++refreshes;
        return AccountReply<Torka::S_RefreshAce>(10, true);
    });
    Torka::BattleUI& battle = OpenLobby();
    // The first press spends itself on the refresh; the match is not entered automatically when
    // the answer arrives.
    battle.OnStartBattleButton();
    RunUntilIdle();
    EXPECT_EQ(refreshes, 1);
    EXPECT_FALSE(Sent("entermatch")) << "the first start waits for the refresh";
    ASSERT_TRUE(Us().AceInfo.HaveBanCard()) << "the server kept the card";

    // The card is still banned, but the gate has already asked in this season, so the press goes
    // through to the match.
    battle.OnStartBattleButton();
    RunUntilIdle();
    EXPECT_EQ(refreshes, 1) << "not again this season";
    EXPECT_TRUE(Sent("entermatch"));
}

// The deck tab of DeckTabFixture with Ace open for US in seasons of one day from 2020-01-01, the clock at
// 2024-03-01 12:00 UTC; four additional slots priced 300 gems, 20000 gold, 500 gems, 900 gems (no falling
// price); rotation card US_A, additional card US_B, chosen card US_C; US_E cannot be chosen.
class AcePopupTest : public DeckTabFixture
{
protected:
    // Some tests call TearDown and SetUp themselves to start each case anew, so whatever a case
    // changes has to be set again here, the refresh counter included.
    void SetUp() override
    {
        DeckTabFixture::SetUp();
        clock = std::make_shared<OstrelLib::LFixedTimeSource>(OstrelLib::DateTime(2024, 3, 1, 12, 0, 0));
        // Has to come before the season is stored further down, which is worked out from this
        // clock.
        OstrelLib::LDateTime::SetTimeSource(clock);
        auto& data = *Torka::GetGameData();
        data.AceData = std::make_shared<Torka::AceData>();
        data.AceData->startDate = 20200101;
        data.AceData->rotationDate = 1;
        auto slots = std::make_shared<Torka::AceAdditionalData>();
        slots->faction = Torka::Faction::US;
        slots->slotDataId = {"slot_a", "slot_b", "slot_c", "slot_d"};
        using R = Torka::ResourceType;
        // Parallel to slotPrice by slot index. Gems and gold are mixed so a test can run short of
        // either one.
        slots->slotPriceType = {R::gem, R::gold, R::gem, R::gem};
        slots->slotPrice = {300, 20000, 500, 900};
        data.AceAdditionalData[Torka::Faction::US] = slots;
        // The sound of the rolling rotation cards, which the season change test counts.
        auto roll = std::make_shared<Torka::UISoundData>();
        roll->id = roll->sound = "shopRefresh";
        data.UISoundData[roll->id] = roll;
        data.AceIgnoreData = std::make_shared<Torka::AceIgnoreData>();
        data.AceIgnoreData->ignoreChoiceCardIds = {"US_E"};
        // Stores the season the clock is in, so a popup opened without further changes sends no
        // refresh. The start date and length above must be set before this.
        Us().AceInfo.Season = Torka::AceInfo::GetSeason();
        Us().AceInfo.RotationCards = {"US_A"};
        Us().AceInfo.AdditionalCards = {"US_B"};
        Us().AceInfo.ChoiceCards = {"US_C"};
        Torka::GetAccount()->TotalGem = 1000;
        Torka::GetAccount()->TotalGold = 0;
        refreshes = 0;
        // failRefresh is read when a request is served, so a test can let one refresh succeed and
        // the next fail. Refused requests are counted as well.
        server->SetHandler("AceRefresh",
                           [this](const TorkaServer::ServedRequest&, const TorkaServer::Session*) {
                               ++refreshes;
                               if (failRefresh) {
                                   TorkaServer::Reply reply;
                                   reply.Status = 400;
                                   reply.Headers.emplace_back("qv.err", "-1");
                                   return reply;
                               }
                               return AccountReply<Torka::S_RefreshAce>(Torka::GetAccount()->TotalGold, true);
                           });
    }
    // The deck tab is closed while the fixed clock still runs, and only then is the clock taken
    // out for later tests.
    void TearDown() override
    {
        DeckTabFixture::TearDown();
        OstrelLib::LDateTime::SetTimeSource(nullptr);
    }

    // The deck tab's Ace button pressed, the answers taken; refreshes counts the popup's.
    Torka::AcePopupUI* OpenPopup()
    {
        OpenDeck();
        RunUntilIdle();
        refreshes = 0;  // the deck tab's own gate refreshes a stale season too
        // Drops the notices recorded while the deck opened, so Recorded covers only what the popup
        // and the test do.
        Torka::LobbyShell::Reset();
        Call(deck->Datayard(), "AcePopupButton");
        RunUntilIdle();
        // Asks the manager instead of assuming success; the result is null when the press opened
        // no popup.
        return Popup();
    }
    static Torka::AcePopupUI* Popup() { return Torka::UIManager()->GetLayer<Torka::AcePopupUI>(); }
    // The clock `seconds` (1 to 60) before the end of the current season, the day of 2024-03-01.
    void SecondsLeft(int32_t seconds)
    {
        // 60 gives 23:59:00 and 1 gives 23:59:59. A value of 0 would ask for second 60, which is
        // outside a minute.
        clock->SetUtcNow(OstrelLib::DateTime(2024, 3, 1, 23, 59, 60 - seconds));
    }
    // Invokes an action the way the view does, by its published name. A failing ASSERT ends this
    // helper only, and the test continues after the call.
    static void Call(Nimbra::NimbraDatayard* node, const char* key,
                     std::vector<Nimbra::NimbraValue> args = {})
    {
        ASSERT_NE(node, nullptr) << key;
        const Nimbra::NimbraValue action = node->Get(key);
        ASSERT_NE(action.AsCallable(), nullptr) << key;
        action.AsCallable()->Invoke(args);
    }
    static Nimbra::NimbraValue::Storage Key(const Nimbra::NimbraDatayard* node, const char* key)
    {
        return node->Get(key).Value();
    }
    // Sorted, so the tests compare which cards are listed without depending on the order shown.
    static std::vector<std::string> ChoiceIds(const Torka::AcePopupUI& popup)
    {
        std::vector<std::string> ids;
        for (const auto& card : popup.ChoiceTab()->CardList())
            ids.push_back(card->ItemData().OrgCardId());
        std::sort(ids.begin(), ids.end());
        return ids;
    }

    // LDateTime holds the same object, so setting it moves the season time of an open popup.
    std::shared_ptr<OstrelLib::LFixedTimeSource> clock;
    int refreshes = 0;
    bool failRefresh = false;
};

// Slots are bought in order. Two additional cards fill slots 0 and 1, which makes 2 the next one
// and leaves 3 shown but out of turn.
TEST_F(AcePopupTest, WithTwoAdditionalCardsOnlySlot2IsBuyableAndSlot3IsRefused)
{
    Us().AceInfo.AdditionalCards = {"US_B", "US_M"};
    Torka::AcePopupUI* popup = OpenPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(refreshes, 0) << "the stored season is current";
    Torka::AcePopupNormalTab& tab = *popup->NormalTab();
    struct Slot
    {
        int32_t index;
        bool visible, buyable;
    };
    for (const Slot s :
         {Slot{0, false, false}, Slot{1, false, false}, Slot{2, true, true}, Slot{3, true, false}}) {
        SCOPED_TRACE(s.index);
        Nimbra::NimbraDatayard* slot = tab.SlotNode(s.index);
        ASSERT_NE(slot, nullptr);
        EXPECT_EQ(Key(slot, "IsVisibleSlot"), Nimbra::NimbraValue::Storage(s.visible));
        // A filled slot shows its card instead of an offer, so the buyable flag is looked at only
        // for the visible ones.
        if (s.visible) {
            EXPECT_EQ(Key(slot, "IsBuyableSlot"), Nimbra::NimbraValue::Storage(s.buyable));
        }
    }
    EXPECT_EQ(Key(tab.SlotNode(2), "Price"), Nimbra::NimbraValue::Storage(500));
    EXPECT_EQ(Key(tab.SlotNode(2), "PriceType"), Nimbra::NimbraValue::Storage(std::string("gem")));
    EXPECT_EQ(Key(tab.Datayard(), "Additional_HaveCount"), Nimbra::NimbraValue::Storage(2));
    EXPECT_EQ(Key(tab.Datayard(), "Additional_TotalCount"), Nimbra::NimbraValue::Storage(4));

    // Slot 3 costs 900 gems and 1000 are held, so the refusal comes from the order of the slots
    // and not from the balance.
    Call(tab.Datayard(), "AdditionalSlotSelect", {Nimbra::NimbraValue(3)});
    EXPECT_TRUE(Recorded("ShowNotify: Ace.System.AdditionalError [fail]"));
    EXPECT_EQ(Torka::UIManager()->GetLayer<Torka::AdditionalAceMiniPopupUI>(), nullptr);

    Call(tab.Datayard(), "AdditionalSlotSelect", {Nimbra::NimbraValue(2)});
    EXPECT_NE(Torka::UIManager()->GetLayer<Torka::AdditionalAceMiniPopupUI>(), nullptr) << "500 of 1000 gems";
}

TEST_F(AcePopupTest, ASlotBeyondTheGemsOrGoldIsRefusedWithTheMissingResource)
{
    struct Case
    {
        std::vector<std::string> additional;
        int32_t gems, gold;
        const char* notice;
    };
    // No card means slot 0: 300 gems against 299. One card means slot 1: 20000 gold against 19999,
    // where the 1000 gems do not help.
    const Case cases[] = {
        {{}, 299, 0, "ShowNotify: System.Message.NotEnoughGem [fail]"},
        {{"US_B"}, 1000, 19999, "ShowNotify: System.Message.NotEnoughGold [fail]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.notice);
        // Ends the fixture of the previous case, or the one the framework set up for the first,
        // and builds a new one. The framework's own TearDown ends the last.
        TearDown();
        SetUp();
        Us().AceInfo.AdditionalCards = c.additional;
        Torka::GetAccount()->TotalGem = c.gems;
        Torka::GetAccount()->TotalGold = c.gold;
        Torka::AcePopupUI* popup = OpenPopup();
        ASSERT_NE(popup, nullptr);
        // The number of additional cards is the index of the next slot to buy.
        Call(popup->NormalTab()->Datayard(), "AdditionalSlotSelect",
             {Nimbra::NimbraValue(static_cast<int32_t>(c.additional.size()))});
        EXPECT_TRUE(Recorded(c.notice));
        EXPECT_EQ(Torka::UIManager()->GetLayer<Torka::AdditionalAceMiniPopupUI>(), nullptr);
    }
}

TEST_F(AcePopupTest, InTheSeasonsLastMinuteSlotAndChoiceSayTryAgainAndAt60SecondsTheyProceed)
{
    struct Case
    {
        int32_t left;
        bool proceeds;
    };
    // The limit is exclusive: exactly 60 seconds still proceeds and 59 is refused.
    for (const Case c : {Case{59, false}, Case{60, true}}) {
        SCOPED_TRACE(c.left);
        TearDown();
        SetUp();
        // Exactly the price of slot 1, so only the time can refuse it.
        Torka::GetAccount()->TotalGold = 20000;
        Torka::AcePopupUI* popup = OpenPopup();
        ASSERT_NE(popup, nullptr);
        // Moved after the popup has opened at noon, so the check is made at the press and not only
        // at opening.
        SecondsLeft(c.left);
        ASSERT_EQ(Torka::AceInfo::GetSeasonRemainTime(), c.left);
        Call(popup->NormalTab()->Datayard(), "AdditionalSlotSelect", {Nimbra::NimbraValue(1)});
        EXPECT_EQ(Torka::UIManager()->GetLayer<Torka::AdditionalAceMiniPopupUI>() != nullptr, c.proceeds);

        Call(popup->Datayard(), "OnTabButton", {Nimbra::NimbraValue(1)});
        // The choice button works on the selected card, so a card is selected first, which also
        // opens its context menu.
        Call(popup->ChoiceTab()->Datayard(), "CardSelect", {Nimbra::NimbraValue("US_D0")});
        Torka::ContextMenu* menu = Torka::ContextMenu::Current();
        ASSERT_NE(menu, nullptr);
        popup->ChoiceTab()->OnChoiceCardButton();
        EXPECT_EQ(Torka::UIManager()->GetLayer<Torka::ChoiceAceMiniPopupUI>() != nullptr, c.proceeds);
        // One check covers both presses; the two checks for a missing popup tell them apart.
        EXPECT_EQ(Recorded("ShowNotify: System.Message.TryAgain [fail]"), !c.proceeds);
    }
}

// Follows one popup through three refreshes: at opening, at a season change it survives, and at
// one whose failure closes it.
TEST_F(AcePopupTest, AStaleSeasonRefreshesAtOpeningAndAgainWhenTheTimerSeesTheNextSeason)
{
    Us().AceInfo.Season = Torka::AceInfo::GetSeason() - 1;
    Torka::AcePopupUI* popup = OpenPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(popup->CurSeason(), Torka::AceInfo::GetSeason());
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "shopRefresh"), 0) << "no roll at opening";
    // 25 frames of 0.1 seconds are 2.5 seconds, enough for the timer to look again and find the
    // season unchanged.
    Frames(25, 0.1f);
    EXPECT_EQ(refreshes, 1) << "the same season";
    // Only the type is checked: a string is there once the timer has written it.
    const Nimbra::NimbraValue::Storage remain = Key(popup->Datayard(), "RemainTime");
    EXPECT_NE(std::get_if<std::string>(&remain), nullptr) << "published by the timer";

    // One second into the next day, which is the next season as seasons last one day here.
    clock->SetUtcNow(OstrelLib::DateTime(2024, 3, 2, 0, 0, 1));
    Frames(25, 0.1f);
    RunUntilIdle();
    EXPECT_EQ(refreshes, 2) << "the season changed while open";
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "shopRefresh"), 1) << "the rotation cards roll";
    // A successful refresh keeps the same popup object open.
    EXPECT_EQ(Popup(), popup);

    failRefresh = true;
    clock->SetUtcNow(OstrelLib::DateTime(2024, 3, 3, 0, 0, 1));
    Frames(25, 0.1f);
    RunUntilIdle();
    // The close takes some frames after the refusal has arrived.
    Frames(10);
    EXPECT_EQ(refreshes, 3);
    EXPECT_EQ(Popup(), nullptr) << "a failed refresh closes the popup";
}

// The returned popup is not used, because it may still be on its way out. The frames after it let
// the close finish before the manager is asked.
TEST_F(AcePopupTest, AFailedRefreshAtOpeningClosesThePopup)
{
    Us().AceInfo.Season = Torka::AceInfo::GetSeason() - 1;
    failRefresh = true;
    OpenPopup();
    Frames(10);
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(Popup(), nullptr);
}

TEST_F(AcePopupTest, TheChoiceListLeavesOutAceAndIgnoredCardsAndTheTotalCountsOwnedAces)
{
    Torka::AcePopupUI* popup = OpenPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(Key(popup->Datayard(), "ShowAceIconFX"), Nimbra::NimbraValue::Storage(true));
    Call(popup->Datayard(), "OnTabButton", {Nimbra::NimbraValue(1)});
    EXPECT_EQ(popup->TabIndex(), 1);
    // The chosen tab is also kept in the local data, apart from the popup's own index.
    EXPECT_TRUE(Torka::GetLocalData()->IsChoiceTabSelectedOnAcePopup);
    EXPECT_EQ(Key(popup->Datayard(), "ShowAceIconFX"), Nimbra::NimbraValue::Storage(false));

    // Owned: the deck's eight, US_A, US_B, US_C, US_E, US_M; US_E is ignored; A, B and C are Aces.
    const std::vector<std::string> shown = {"US_D0", "US_D1", "US_D2", "US_D3", "US_D4",
                                            "US_D5", "US_D6", "US_D7", "US_M"};
    EXPECT_EQ(ChoiceIds(*popup), shown);
    EXPECT_EQ(Key(popup->ChoiceTab()->Datayard(), "HaveCount"), Nimbra::NimbraValue::Storage(9));
    // 13 cards are owned. Without the ignored US_E the total is 12, and without the three Aces the
    // list shows 9.
    EXPECT_EQ(Key(popup->ChoiceTab()->Datayard(), "TotalCount"), Nimbra::NimbraValue::Storage(12));

    // A card chosen on the server leaves the list at the account update.
    Us().AceInfo.ChoiceCards.push_back("US_M");
    // The account is changed directly, so the update that would normally follow an answer is
    // called by hand.
    popup->OnAccountUpdated();
    // US_M sorts last, so the expected list is the old one without its final entry.
    EXPECT_EQ(ChoiceIds(*popup), std::vector<std::string>(shown.begin(), shown.end() - 1));
    // US_M is now an Ace but still an owned one, so the total stays at 12 while the list shrinks.
    EXPECT_EQ(Key(popup->ChoiceTab()->Datayard(), "TotalCount"), Nimbra::NimbraValue::Storage(12));
}

// Runs the whole purchase from the list, through the mini popup and the server, and back to the
// list. It then checks that the remaining card objects are moved and not built again.
TEST_F(AcePopupTest, AChosenCardLeavesTheListAndTheRestMoveSmoothlyIntoPlace)
{
    auto& data = *Torka::GetGameData();
    data.AceChoiceData = std::make_shared<Torka::AceChoiceData>();
    // All four rarities cost 100 gold, so the first card can be paid whatever its rarity is.
    data.AceChoiceData->priceType.assign(4, Torka::ResourceType::gold);
    data.AceChoiceData->price.assign(4, 100);
    Torka::GetAccount()->TotalGold = 1000;
    server->SetHandler(
        "ChoiceAceCard", [](const TorkaServer::ServedRequest& request, const TorkaServer::Session*) {
            const auto chosen = OstrelLib::LJson::FromJson<Torka::C_ChoiceAce>(request.Json);
            Torka::S_ChoiceAce reply;
            // Copying the account copies only the pointers to its factions, so the faction is
            // copied as well. Without that, the push below would change the client's own account
            // before the answer is applied.
            reply.Account = std::make_shared<Torka::Account>(*Torka::GetAccount());
            auto us = std::make_shared<Torka::AccountFaction>(*reply.Account->Factions[Torka::Faction::US]);
            us->AceInfo.ChoiceCards.push_back(chosen.CardId);
            reply.Account->Factions[Torka::Faction::US] = us;
            return TorkaServer::RecordReply(reply);
        });
    Torka::AcePopupUI* popup = OpenPopup();
    ASSERT_NE(popup, nullptr);
    Call(popup->Datayard(), "OnTabButton", {Nimbra::NimbraValue(1)});
    Torka::AcePopupChoiceTab& tab = *popup->ChoiceTab();
    ASSERT_GE(tab.CardList().size(), 2u);
    const std::string first = tab.CardList()[0]->ItemData().OrgCardId();
    // Held as the card object itself, so the check after the purchase can tell a moved card from a
    // new one with the same id.
    const Torka::AceCardPtr next = tab.CardList()[1];
    Host::SceneObject* anchors =
        Nimbra::NimbraTagFindExt::FindNimbraTag(tab.Datayard()->Owner(), "ScrollViewTm");
    ASSERT_NE(anchors, nullptr);
    // The card at index i sits under child i of the anchors, so the second card starts at child 1.
    ASSERT_EQ(next->ItemObj()->Parent(), &anchors->GetChild(1));
    Call(tab.Datayard(), "CardSelect", {Nimbra::NimbraValue(first)});
    tab.OnChoiceCardButton();
    auto* choice = Torka::UIManager()->GetLayer<Torka::ChoiceAceMiniPopupUI>();
    ASSERT_NE(choice, nullptr);
    choice->Confirm();
    RunUntilIdle();
    ASSERT_TRUE(Us().AceInfo.CheckAceCard(first)) << "the server's account is current";
    // The mark of a purchase refresh must be gone once the list is rebuilt, or a later refresh
    // would be taken for one.
    EXPECT_FALSE(tab.IsPurchaseRefresh());
    ASSERT_EQ(tab.CardList().front(), next) << first << " left the list";
    Frames(20);
    EXPECT_NE(next->ItemObj()->GetComponent<Torka::SmoothMove>(), nullptr) << "placed smoothly";
    // The parent has changed to the first anchor, while SmoothMove carries the object there over
    // several frames.
    EXPECT_EQ(next->ItemObj()->Parent(), &anchors->GetChild(0));
}

// A menu at -500 is 55 below the limit of -445. The distance is covered in ten equal steps of 5.5,
// by the menu and the scroll view together.
TEST_F(AcePopupTest, AMenuLowInTheChoiceListEndsAtMinus445After10Frames)
{
    Torka::AcePopupUI* popup = OpenPopup();
    ASSERT_NE(popup, nullptr);
    Call(popup->Datayard(), "OnTabButton", {Nimbra::NimbraValue(1)});
    Torka::AcePopupChoiceTab& tab = *popup->ChoiceTab();
    Host::SceneObject* view = Nimbra::NimbraTagFindExt::FindNimbraTag(tab.Datayard()->Owner(), "ScrollView");
    Host::SceneObject* shelter =
        Nimbra::NimbraTagFindExt::FindNimbraTag(tab.Datayard()->Owner(), "ContextShelter");
    ASSERT_NE(view, nullptr);
    ASSERT_NE(shelter, nullptr);
    // A bare object under the shelter is enough, because the adjustment is worked out from its
    // local position.
    Host::SceneObject& menu = popup->Owner().GetScene().CreateObject("Menu");
    menu.SetParent(shelter, false);
    menu.GetTransform().SetLocalPosition({0, -500, 0});
    const float viewY = view->GetTransform().LocalPosition().y;

    tab.AdjustScrollForMenu(menu);
    // Nine frames complete the ten steps, so the first one falls within the call itself.
    Frames(9);
    EXPECT_FLOAT_EQ(menu.GetTransform().LocalPosition().y, -445);
    // Further frames must not carry the menu past the limit.
    Frames(3);
    EXPECT_FLOAT_EQ(menu.GetTransform().LocalPosition().y, -445) << "10 steps of 5.5";
    // The view rises by the same 55, so the menu stays next to its card.
    EXPECT_FLOAT_EQ(view->GetTransform().LocalPosition().y, viewY + 55);

    menu.GetTransform().SetLocalPosition({0, -400, 0});
    tab.AdjustScrollForMenu(menu);
    Frames(3);
    EXPECT_FLOAT_EQ(menu.GetTransform().LocalPosition().y, -400) << "a menu above -445 stays";
}

// A reselect needs additional cards to replace. SetUp gives US_B, and the first pass removes it
// before the popup opens.
TEST_F(AcePopupTest, ReselectWithoutAdditionalCardsIsRefusedAndWithThemOpensTheReselectPopup)
{
    for (const bool withCards : {false, true}) {
        SCOPED_TRACE(withCards);
        TearDown();
        SetUp();
        if (!withCards)
            Us().AceInfo.AdditionalCards.clear();
        Torka::AcePopupUI* popup = OpenPopup();
        ASSERT_NE(popup, nullptr);
        Call(popup->NormalTab()->Datayard(), "ReselectButton");
        EXPECT_EQ(Recorded("ShowNotify: Ace.Reselect.Error [fail]"), !withCards);
        EXPECT_EQ(Torka::UIManager()->GetLayer<Torka::ReselectAceMiniPopupUI>() != nullptr, withCards);
    }
}

TEST_F(AcePopupTest, ACardOfTheNormalTabOpensItsUnitDetailAsTheAcePopupDoes)
{
    Torka::AcePopupUI* popup = OpenPopup();
    ASSERT_NE(popup, nullptr);
    Torka::AcePopupNormalTab& tab = *popup->NormalTab();
    // US_A and US_C make up this list. The additional US_B is kept in a list of its own, under the
    // first slot's transform, and does not count in TotalCount.
    ASSERT_EQ(tab.CardList().size(), 2u) << "the rotation card, then the chosen one";
    EXPECT_EQ(tab.CardList()[0]->ItemData().OrgCardId(), "US_A");
    EXPECT_EQ(Key(tab.Datayard(), "TotalCount"), Nimbra::NimbraValue::Storage(2));
    ASSERT_EQ(tab.AdditionalCardList().size(), 1u);
    EXPECT_EQ(tab.AdditionalCardList()[0]->ItemObj()->Parent(), tab.AdditionalCardTmList()[0].Get());

    // An additional card goes through the same action as the cards of the main list.
    Call(tab.Datayard(), "CardSelect", {Nimbra::NimbraValue("US_B")});
    const auto* detail = Torka::UIManager()->GetLayer<Torka::DetailInfoUnitUI>();
    ASSERT_NE(detail, nullptr);
    // The access value tells the detail where it was opened from; here it must be the Ace popup
    // and not the deck.
    EXPECT_EQ(detail->Param().Access, Torka::DetailInfoUnitUIAccess::Ace);
    EXPECT_EQ(detail->Param().CardId, "US_B");
    EXPECT_EQ(detail->Param().CardLevel, 3);
}

TEST_F(AcePopupTest, TheUnitDetailsRemainingTimePopupCountsDownEachSecondUntilClosed)
{
    // The countdown is compared as finished text, so the real strings have to be loaded instead of
    // bare keys.
    ASSERT_TRUE(UseProjectStrings());
    OpenDeck();
    Torka::DetailInfoUnitUIParam param(Torka::DetailInfoUnitUIAccess::DeckContext, "US_A", 3);
    Torka::DetailInfoUnitUI* detail = Torka::DetailInfoUnitUI::Open(param.InitDeckContext(false, false));
    ASSERT_NE(detail, nullptr);
    // 90 seconds before midnight, where the daily season ends, hence "1m 30s". The text is there
    // at opening, before any frame has run.
    clock->SetUtcNow(OstrelLib::DateTime(2024, 3, 1, 23, 58, 30));
    detail->OnShowRemainedTime();
    Torka::AceRemainTimePopupUI* popup = Torka::UIManager()->GetLayer<Torka::AceRemainTimePopupUI>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(Key(popup->Datayard(), "AceRemainTimeDesc"),
              Nimbra::NimbraValue::Storage(std::string("Ace season time left: 1m 30s")));
    clock->SetUtcNow(OstrelLib::DateTime(2024, 3, 1, 23, 58, 40));
    // Ten seconds have passed on the clock, and the timer has to tick once to write "1m 20s". The
    // text follows the clock and not the number of ticks.
    Frames(22);
    EXPECT_EQ(Key(popup->Datayard(), "AceRemainTimeDesc"),
              Nimbra::NimbraValue::Storage(std::string("Ace season time left: 1m 20s")));

    Call(popup->Datayard(), "Close");
    // The clock moves on and frames run after the close, so a timer still at work would have its
    // chance to act on the closed popup.
    clock->SetUtcNow(OstrelLib::DateTime(2024, 3, 1, 23, 58, 50));
    Frames(22);
    EXPECT_EQ(Torka::UIManager()->GetLayer<Torka::AceRemainTimePopupUI>(), nullptr);
}

}  // namespace
}  // namespace TorkaTest
