/*
 * Checks what the deck tab shows for a known set of cards: the order of its lists, its counts and
 * average, the size of the shared area, deck sharing and the repair of a deck without cards. The
 * fixture fills the tables and the account, OpenDeck builds the tiles from them, and the tests
 * read the tab's lists or the values it publishes. A change made once the tab is open needs a
 * refresh, an account update or a new sort before it shows.
 */
#include "UI/Deck/DeckTabFixture.h"

#include "Scripts/System/TorkaUtil.h"

#include <gtest/gtest.h>

namespace TorkaTest {
namespace {

using IdList = std::vector<std::string>;

class DeckUITest : public DeckTabFixture
{
};

TEST_F(DeckUITest, OwnedCardsSortByMpWithMirrorsFirstAndEqualCardsInRowOrder)
{
    Torka::DeckUI& tab = OpenDeck();
    // Mirror first; then MP; equal MP by grade; equal MP and grade (A, C) in row order.
    EXPECT_EQ(Ids(tab.InvenCards()), (IdList{"US_M", "US_B", "US_A", "US_C", "US_E"}));
    EXPECT_EQ(DeckValue("SortMethod"), Of(std::string("MP")));
    EXPECT_EQ(Ids(tab.ActiveCards()), kDeck);
}

TEST_F(DeckUITest, EachCriterionSortsByItsChainWithSpecialCardsFirstByCategory)
{
    Torka::DeckUI& tab = OpenDeck();
    // The types are changed in the shared rows after the tiles exist, and the sorts below pick
    // them up. C and M stay infantry, so by category they follow the special A and come before the
    // light E and the heavy B.
    auto& rows = Torka::GetGameData()->BattleDatasheet->CardData;
    rows.at("US_A")->cardType = Torka::CardType::special;
    rows.at("US_B")->cardType = Torka::CardType::heavy;
    rows.at("US_E")->cardType = Torka::CardType::light;
    struct Case
    {
        Torka::DeckSortCriteria criterion;
        IdList sorted;
    };
    // Owned: A common 3, B rare 2, C common 3, E rare 3, M epic 6 (a mirror), all at level 3.
    for (const Case& c : {Case{Torka::DeckSortCriteria::Category, {"US_A", "US_C", "US_M", "US_E", "US_B"}},
                          Case{Torka::DeckSortCriteria::Grade, {"US_A", "US_C", "US_B", "US_E", "US_M"}},
                          Case{Torka::DeckSortCriteria::Level, {"US_A", "US_C", "US_B", "US_E", "US_M"}}}) {
        // Sorts a copy, so the tab's own list keeps its order for the next case. With all cards at
        // level 3, the level sort falls through to grade and then MP.
        std::vector<Torka::DeckUI::CardPtr> cards = tab.InvenCards();
        Torka::DeckUI::SortCardsByCriteria(tab.Datayard(), cards, c.criterion);
        EXPECT_EQ(Ids(cards), c.sorted) << static_cast<int32_t>(c.criterion);
    }
}

TEST_F(DeckUITest, TheSortButtonGoesRoundFromLevelToMp)
{
    Torka::DeckUI& tab = OpenDeck();
    struct Case
    {
        Torka::DeckSortCriteria before;
        Torka::DeckSortCriteria after;
        const char* method;
    };
    for (const Case& c : {Case{Torka::DeckSortCriteria::Level, Torka::DeckSortCriteria::MP, "MP"},
                          Case{Torka::DeckSortCriteria::MP, Torka::DeckSortCriteria::Category, "Category"},
                          Case{Torka::DeckSortCriteria::Category, Torka::DeckSortCriteria::Grade, "Grade"}}) {
        // Sets the starting criterion itself, so no case depends on the one before.
        Torka::GetLocalData()->CurrentSort = c.before;
        tab.OnSortCardButton();
        EXPECT_EQ(Torka::GetLocalData()->CurrentSort, c.after);
        EXPECT_EQ(DeckValue("SortMethod"), Of(std::string(c.method)));
    }
    Torka::GetLocalData()->CurrentSort = Torka::DeckSortCriteria::Level;
    tab.OnSortCardButton();
    EXPECT_EQ(Ids(tab.InvenCards()), (IdList{"US_M", "US_B", "US_A", "US_C", "US_E"}));
}

TEST_F(DeckUITest, NotOwnedAndSharedCardsSortByArenaThenGradeThenMp)
{
    Torka::DeckUI& tab = OpenDeck();
    // N4, N3 and N2 are of arena 1 and N1 of arena 2. Within arena 1 the commons come first, N4 at
    // 3 MP before N3 at 4, and the epic N2 follows although it costs only 1.
    EXPECT_EQ(Ids(tab.RemainCards()), (IdList{"US_N4", "US_N3", "US_N2", "US_N1"}));
    // UK_S0..4 cost 2, 3, 4, 2, 3 (all common, arena 0): by MP, ties in row order.
    EXPECT_EQ(Ids(tab.SharedCards()), (IdList{"UK_S0", "UK_S3", "UK_S1", "UK_S4", "UK_S2"}));
}

TEST_F(DeckUITest, CountsAndTheAverageMpOfTheDeck)
{
    OpenDeck();
    // Six cards at 3 and two at 4 make 26, and 26 / 8 = 3.25 is shown rounded up to one decimal.
    EXPECT_EQ(DeckValue("AverageMp"), Of(std::string("3.3")));
    // 8 in the deck, 5 owned outside and 4 not owned; the 5 shared cards are counted apart.
    EXPECT_EQ(DeckValue("TotalCardCount"), Of(17));
    EXPECT_EQ(DeckValue("ActiveCardCount"), Of(8));
    EXPECT_EQ(DeckValue("InvenCardCount"), Of(5));
    EXPECT_EQ(DeckValue("FoundCardCount"), Of(13));
    EXPECT_EQ(DeckValue("RemainCardCount"), Of(4));
    EXPECT_EQ(DeckValue("SharedCardCount"), Of(5));
    EXPECT_EQ(DeckValue("HaveSharedCardCount"), Of(0));
}

TEST_F(DeckUITest, TheAverageMpTakesTheLanguagesDecimalComma)
{
    const auto file = Torka::Test::kDataDir / "Strings" / "strings.csv";
    std::string csv = Torka::Test::ReadText(file);
    const std::string dot = "_Internal.Setting.DecimalSeparator,dot,dot";
    // The replacement below needs a valid position, so a missing row must stop the test here.
    ASSERT_NE(csv.find(dot), std::string::npos);
    csv.replace(csv.find(dot), dot.size(), "_Internal.Setting.DecimalSeparator,comma,comma");
    ASSERT_TRUE(Torka::TorkaUtil::Save(Torka::TorkaUtil::StringTableFile,
                                       Torka::StringTableDepot::FromCsv(csv, file.string())));
    // Loads the saved table again. This comes before the tab opens, because the average is turned
    // into text there.
    Torka::String()->Init();
    OpenDeck();
    EXPECT_EQ(DeckValue("AverageMp"), Of(std::string("3,3")));
}

TEST_F(DeckUITest, TheSharedAreaGrowsByRowsOfFour)
{
    Torka::DeckUI& tab = OpenDeck();
    for (const auto& [shared, size] :
         {std::pair{5, 585}, std::pair{3, 350}, std::pair{0, 0}, std::pair{8, 820}}) {
        SetSharedCards(shared);
        // The tab is already open, so its tiles are rebuilt from the changed tables before the
        // refresh works out the size. The counts go down and up again, which also shows that no
        // old size is kept.
        tab.SetupFactionCards(Torka::Faction::US);
        tab.RefreshCards();
        EXPECT_EQ(DeckValue("SharedSize"), Of(size)) << shared << " shared cards";
    }
}

TEST_F(DeckUITest, TheShareButtonNeedsACorpsAndSharesAnAceAsACopy)
{
    UseProjectStrings();
    Torka::DeckUI& tab = OpenDeck();
    tab.OnDeckSharePopupButton();
    EXPECT_TRUE(Recorded("ShowNotify: Join a corps to share your deck. [fail]"));
    EXPECT_FALSE(RecordedPrefix("CorpsSharePopupUI.Init"));

    Us().CorpsId = "CORPS00001";
    Us().AceInfo.ChoiceCards = {"US_D0"};
    // Tells the open tab about the corps and the ace that were just written straight into the
    // account.
    Torka::AccountEvents::FireLocalUpdate();
    Frames(2);
    tab.OnDeckSharePopupButton();
    EXPECT_TRUE(
        Recorded("CorpsSharePopupUI.Init: US_Cmdr US_D0_Ace,US_D1,US_D2,US_D3,US_D4,US_D5,US_D6,US_D7"));
    EXPECT_EQ(*Deck()->Cards, kDeck) << "the edited deck is unchanged";
}

TEST_F(DeckUITest, ADeckWithoutCardsIsRepairedWithTheFirstOwnedCardsAndReported)
{
    std::vector<std::string> reports;
    Torka::ClientBattleRoom::SetDebugLogObserver(
        [&reports](const Torka::DebugLogReport& report) { reports.push_back(report.Message); });
    Deck()->Cards.reset();
    OpenDeck();
    // The observer holds a reference to the local list, so it is removed before that list goes
    // away.
    Torka::ClientBattleRoom::SetDebugLogObserver({});
    std::vector<std::string> firstOwned;
    // Follows the inventory's own order, whatever it is, instead of assuming that the usual deck
    // comes back.
    for (const auto& [id, packed] : Us().CardInven)
        if (firstOwned.size() < 8)
            firstOwned.push_back(id);
    ASSERT_TRUE(Deck()->Cards.has_value());
    EXPECT_EQ(*Deck()->Cards, firstOwned);
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.front(), "DeckUI: Cards==null. Account=PLAYERA001, Category=US_Cmdr, Preset=0\r\n"
                               "DeckUI.UpdateCmdrDeckData");
    EXPECT_FALSE(Sent("deck")) << "the repair is not sent until the player edits the deck";
}

}  // namespace
}  // namespace TorkaTest
