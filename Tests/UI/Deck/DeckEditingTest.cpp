/*
 * Edits the US deck on an opened deck tab, either with simulated touches or by calling the tab's
 * card handlers directly. The results are read back from the account's card list, the tab's tiles
 * and values, and the requests the server received. One group of tests uses a plain deck of eight,
 * the other a deck whose last slot holds a lent card. Account changes are finished before
 * OpenDeck, and RunUntilIdle runs before requests are counted, so that nothing still in flight is
 * missed.
 */
#include "UI/Deck/DeckTabFixture.h"

#include "Scripts/System/AccountEvents.h"
#include "Scripts/UI/Deck/ContextMenu.h"
#include "Scripts/UI/LobbyUtil.h"

#include <gtest/gtest.h>

namespace TorkaTest {
namespace {

using IdList = std::vector<std::string>;

class DeckEditingTest : public DeckTabFixture
{
};

// Slot 7 holds "GE_L", lent to preset 0 of "US_Cmdr"; "US_D7" is owned outside the deck.
class LentCardTest : public DeckTabFixture
{
public:
    // The base set-up has to run first, since it makes the tables and the account changed here.
    // Neither GE card enters the US inventory, so GE_L is in the deck without being owned.
    void SetUp() override
    {
        DeckTabFixture::SetUp();
        AddCard({"GE_L", 4, Torka::CardRarity::rare, Torka::ArenaType::arena_0});
        AddCard({"GE_W", 2, Torka::CardRarity::common, Torka::ArenaType::arena_0});
        (*Deck()->Cards)[7] = "GE_L";
        // Commander and preset are the ones Deck() returns, which ties the lease to the card just
        // put in slot 7.
        Us().LendLeaseInfo.CreateLendLeaseCard("US_Cmdr", 0, "GE_L", 5);
    }
};

TEST_F(LentCardTest, TheLentCardIsNotCounted)
{
    Torka::DeckUI& tab = OpenDeck();
    ASSERT_NE(tab.LendLeaseManager()->LendLeaseCard(), nullptr);
    EXPECT_EQ(tab.ActiveCards()[7].get(), tab.LendLeaseManager()->LendLeaseCard());
    // A plain deck also totals 17: 8 in the deck, 5 owned outside it and 4 not owned. Here US_D7
    // has moved outside, which gives 7 + 6 + 4, and 7 + 6 = 13 found; GE_L adds to none of them.
    EXPECT_EQ(DeckValue("TotalCardCount"), Of(17));
    EXPECT_EQ(DeckValue("InvenCardCount"), Of(6));
    EXPECT_EQ(DeckValue("FoundCardCount"), Of(13));
    EXPECT_EQ(DeckValue("IsActiveLendleaseShadow"), Of(true));
}

TEST_F(LentCardTest, ADropOnTheLentCardSendsNothing)
{
    OpenDeck();
    DragOnto("US_D2", "GE_L");
    RunUntilIdle();
    EXPECT_EQ((*Deck()->Cards)[2], "US_D2");
    EXPECT_EQ((*Deck()->Cards)[7], "GE_L");
    EXPECT_EQ(Count("deck"), 0);
    EXPECT_FALSE(deck->IsDragMode());
}

TEST_F(LentCardTest, PlacingOntoTheLentCardReturnsTheLease)
{
    Torka::DeckUI& tab = OpenDeck();
    // Holding a card outside the deck picks it for placing, and the tap then chooses the slot.
    // Unlike a drop, this way may replace the lent card, and the lease and its tile go with it.
    tab.OnCardHold("US_A");
    tab.OnCardSelected("GE_L");
    RunUntilIdle();
    EXPECT_EQ((*Deck()->Cards)[7], "US_A");
    Torka::LeaseCard lease;
    EXPECT_FALSE(Us().LendLeaseInfo.HaveLendLease("US_Cmdr", 0, lease));
    EXPECT_EQ(tab.LendLeaseManager()->LendLeaseCard(), nullptr);
    EXPECT_FALSE(tab.AllCards().contains("GE_L"));
    EXPECT_EQ(Count("deck"), 1);
}

TEST_F(LentCardTest, GoingToTheDeckFromAPopupCommitsTheRepairedLastSlot)
{
    Torka::DeckUI& tab = OpenDeck();
    ASSERT_TRUE(lobby->ChangeTab(Torka::LobbyTab::Battle));
    Frames(2);
    // Lend-lease is not open for this account: the slot takes the first owned card outside the deck.
    Torka::LobbyUtil::ClosePopupAndGoToDeck(&tab);
    RunUntilIdle();
    // US_A is owned outside the deck as well, but US_D7, the card that the lease pushed out, is
    // the one expected back.
    EXPECT_EQ((*Deck()->Cards)[7], "US_D7");
    EXPECT_EQ(Count("deck"), 1);
    EXPECT_NE(tab.SyncedDeckJson().find("US_D7"), std::string::npos);
}

TEST_F(LentCardTest, AHoldWhileALentCardWaitsStartsNoDragButStillPlaces)
{
    Torka::DeckUI& tab = OpenDeck();
    tab.LendLeaseManager()->SetLendLeaseMode(std::string("GE_W"));
    ASSERT_NE(tab.LendLeaseManager()->PlaceCard(), nullptr);
    // US_D2 is in the deck, where a hold would normally begin a drag; US_A is outside it, where a
    // hold picks the card to place.
    tab.OnCardHold("US_D2");
    EXPECT_FALSE(tab.IsDragMode());
    tab.OnCardHold("US_A");
    EXPECT_EQ(tab.PlaceCard(), &Tile("US_A"));
}

TEST_F(DeckEditingTest, DraggingADeckCardOntoAnotherSlotSwapsThemAndSendsOneDeck)
{
    struct Case
    {
        const char* from;
        const char* to;
        const char* ace;  // an Ace card of the faction, or none
        IdList deck;
        bool medal;
    };
    const Case cases[] = {
        {"US_D2",
         "US_D5",
         nullptr,
         {"US_D0", "US_D1", "US_D5", "US_D3", "US_D4", "US_D2", "US_D6", "US_D7"},
         false},
        {"US_D3",
         "US_D0",
         "US_D3",
         {"US_D3", "US_D1", "US_D2", "US_D0", "US_D4", "US_D5", "US_D6", "US_D7"},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        // Each case needs the untouched deck, so the fixture that is already set up is taken down
        // and built again. The last one is left for the framework to take down.
        TearDown();
        SetUp();
        if (c.ace != nullptr)
            Us().AceInfo.ChoiceCards = {c.ace};
        OpenDeck();
        // Drops the sounds played while the tab opened, so that the checks below see those of the
        // drag alone.
        sounds.clear();
        DragOnto(c.from, c.to);
        RunUntilIdle();
        EXPECT_EQ(*Deck()->Cards, c.deck);
        EXPECT_EQ(Ids(deck->ActiveCards()), c.deck);
        EXPECT_EQ(Count("deck"), 1);
        EXPECT_NE(std::find(sounds.begin(), sounds.end(), "choiceCardSkillLobby"), sounds.end());
        EXPECT_EQ(std::find(sounds.begin(), sounds.end(), "battleResultMedal") != sounds.end(), c.medal);
        EXPECT_FALSE(deck->IsDragMode());
    }
}

TEST_F(DeckEditingTest, TwoSwapsBackToTheOldOrderSendTwoRequests)
{
    OpenDeck();
    DragOnto("US_D2", "US_D5");
    RunUntilIdle();
    // The first drag left US_D2 in slot 5 and US_D5 in slot 2, so the same drag swaps them back.
    // Idling in between lets the first order reach the server, which makes the old order a change
    // again.
    DragOnto("US_D2", "US_D5");
    RunUntilIdle();
    EXPECT_EQ(*Deck()->Cards, kDeck);
    EXPECT_EQ(Count("deck"), 2);
    deck->CommitDeckChanges();
    RunUntilIdle();
    EXPECT_EQ(Count("deck"), 2) << "an unchanged deck sends nothing";
}

TEST_F(DeckEditingTest, ADropOutsideAnotherCardReturnsTheCardAndSendsNothing)
{
    OpenDeck();
    const Host::Vector3 a = ScreenPoint(Tile("US_D2"));
    Host::TouchInput::Press(a.x, a.y);
    // Fourteen frames outlast the hold time, so the press has turned into a drag before the finger
    // moves.
    Frames(14);
    EXPECT_TRUE(deck->IsDragMode());
    Host::TouchInput::Move(a.x, a.y + 40);
    Frames(1);
    Host::TouchInput::Release(a.x, a.y + 40);
    Frames(10);
    RunUntilIdle();
    EXPECT_FALSE(deck->IsDragMode());
    EXPECT_EQ(*Deck()->Cards, kDeck);
    EXPECT_EQ(Count("deck"), 0);
    EXPECT_EQ(Tile("US_D2").ItemTm()->Parent(), deck->ActiveCards()[2]->ItemTm()->Parent());
}

TEST_F(DeckEditingTest, HoldingAnOwnedCardThenTappingASlotPlacesItThere)
{
    Torka::DeckUI& tab = OpenDeck();
    tab.OnCardHold("US_A");
    EXPECT_EQ(tab.PlaceCard(), &Tile("US_A"));
    EXPECT_EQ(DeckValue("IsPlaceMode"), Of(true));
    tab.OnCardSelected("US_D4");
    RunUntilIdle();
    EXPECT_EQ((*Deck()->Cards)[4], "US_A");
    EXPECT_EQ(tab.PlaceCard(), nullptr);
    EXPECT_EQ(DeckValue("IsPlaceMode"), Of(false));
    EXPECT_EQ(Count("deck"), 1);
    EXPECT_NE(std::find(tab.InvenCards().begin(), tab.InvenCards().end(), tab.AllCards().at("US_D4")),
              tab.InvenCards().end())
        << "the replaced card is owned again outside the deck";

    // A tap on a card outside the deck only leaves place mode.
    tab.OnCardHold("US_B");
    tab.OnCardSelected("US_C");
    EXPECT_EQ(tab.PlaceCard(), nullptr);
    RunUntilIdle();
    EXPECT_EQ(Count("deck"), 1);
}

TEST_F(DeckEditingTest, ANewCardsMarkGoesAtOnceAndClearNewCardsWaitsForLeaving)
{
    Torka::CardInvenInfo info(3, 1);
    info.IsNewCard = true;
    Us().SetCardInvenInfo("US_B", info);
    Torka::DeckUI& tab = OpenDeck();
    tab.OnCardSelected("US_B");
    Frames(2);
    // The tap clears the mark in the local account only; the server hears of it in one request,
    // naming the card, after the tab is left.
    EXPECT_FALSE(Us().GetCardInvenInfo("US_B", {}).IsNewCard);
    RunUntilIdle();
    EXPECT_FALSE(Sent("clearnewcards"));

    Torka::ContextMenu::CloseCurrent();
    Frames(2);
    ASSERT_TRUE(lobby->ChangeTab(Torka::LobbyTab::Battle));
    Frames(2);
    RunUntilIdle();
    ASSERT_EQ(Count("clearnewcards"), 1);
    const auto& requests = server->Requests();
    const auto sent = std::find_if(requests.begin(), requests.end(), [](const TorkaServer::ServedRequest& r) {
        return r.Path == "clearnewcards";
    });
    EXPECT_NE(sent->Json.find("US_B"), std::string::npos);
}

}  // namespace
}  // namespace TorkaTest
