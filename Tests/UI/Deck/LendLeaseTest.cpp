// The lend-lease slot: the lent card's level, the chooser's candidates and counts with and without the
// epic event, the placement into slot 7 and its "LendLease" request, the chooser's refusals and its close
// at the event's end, the list scroll under a low menu, and the battle's reject notice.
#include "UI/BattleTabFixture.h"

#include "Externals/OstrelLib/LDateTime.h"
#include "Host/SceneObject.h"
#include "Scripts/Share/BattleDatasheet.h"
#include "Scripts/Share/GameDataRender.h"
#include "Scripts/Share/GameDataTables.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/UI/Deck/CardItemObj.h"
#include "Scripts/UI/Deck/ContextMenu.h"
#include "Scripts/UI/Deck/DeckLendLeaseManager.h"
#include "Scripts/UI/Deck/DeckUI.h"
#include "Scripts/UI/DetailInfo/DetailInfoUnitUI.h"
#include "Scripts/UI/Nimbra/NimbraTag.h"
#include "Server/AccountStore.h"
#include "Server/LobbyRules.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace TorkaTest {
namespace {

using Torka::CardRarity;
using Torka::DeckLendLeaseManager;
using Torka::LendLeasePopupUI;
using Storage = Nimbra::NimbraValue::Storage;

// The index is the slot: seven US cards fill slots 0 to 6 and the lent SU card sits in slot 7,
// where the tests look for it with at(7).
const std::vector<std::string> kDeck = {"US_C0", "US_C1", "US_C2", "US_C3",
                                        "US_C4", "US_C5", "US_C6", "SU_Lent"};

// The US deck tab at faction level 9 with lend-lease open for US and SU; SU owns a card of each rarity
// and the lent card of preset 0, SU_Lent; the game server answers with its real lobby rules.
class LendLeaseTest : public BattleTabFixture
{
protected:
    // Builds the whole starting state, because tests with several cases call TearDown and SetUp
    // themselves to begin each case afresh.
    void SetUp() override
    {
        BattleTabFixture::SetUp();
        // Noon on 1 March 2024; the epic events of the tests are placed around this moment.
        time = std::make_shared<OstrelLib::LFixedTimeSource>(OstrelLib::DateTime(2024, 3, 1, 12, 0, 0));
        OstrelLib::LDateTime::SetTimeSource(time);
        auto& data = *Torka::GetGameData();
        for (int i = 0; i < 7; ++i)
            AddCard("US_C" + std::to_string(i), CardRarity::common);
        AddCard("SU_Lent", CardRarity::rare);
        AddCard("SU_Common", CardRarity::common);
        AddCard("SU_Elite", CardRarity::elite);
        AddCard("SU_Epic", CardRarity::epic);
        // Only in the card table and never added to SU's inventory, so it raises the chooser's
        // total but not its candidates.
        AddCard("SU_NotOwned", CardRarity::rare);
        auto open = std::make_shared<Torka::ContentsOpenData>();
        open->category = Torka::ContentsOpenCategory::lendLease;
        open->openCondition = Torka::ContentsOpenCondition::factionLevel;
        // Both factions start at level 9, above this 5; a test closes lend-lease for one of them
        // by lowering its level to 4.
        open->openConditionValue = 5;
        data.ContentsOpenData[Torka::ContentsOpenData::Key(open->category, "")] = open;
        // The sound a card tap plays needs a row in the sound table; Played looks for its id.
        auto tap = std::make_shared<Torka::UISoundData>();
        tap->id = tap->sound = "choiceCardSkillLobby";
        data.UISoundData[tap->id] = tap;

        Us().FactionLevel.Level = 9;
        for (int i = 0; i < 7; ++i)
            Us().CardInven["US_C" + std::to_string(i)] = Torka::CardInvenInfo(3, 1).ToUInt();
        *Us().GetCmdr("US_Cmdr")->GetDeckData(0)->Cards = kDeck;
        // The lease is kept per commander and preset and has to match the card in slot 7 of that
        // deck. Its level 12 is above the US faction's 9 on purpose, so that the lent and the
        // shown level differ.
        Us().LendLeaseInfo.CreateLendLeaseCard("US_Cmdr", 0, "SU_Lent", 12);
        auto su = Torka::AccountFaction::Create(Torka::Faction::SU, 0);
        su->FactionLevel.Level = 9;
        // SU holds its cards at level 12, again above the US level. SU_NotOwned is left out here.
        for (const char* id : {"SU_Lent", "SU_Common", "SU_Elite", "SU_Epic"})
            su->CardInven[id] = Torka::CardInvenInfo(12, 1).ToUInt();
        Torka::GetAccount()->Factions[Torka::Faction::SU] = su;
    }
    void TearDown() override
    {
        BattleTabFixture::TearDown();
        // Takes the fixed clock out of the global time source, so that it does not reach later
        // tests; the base is torn down while it still holds.
        OstrelLib::LDateTime::SetTimeSource(nullptr);
    }

    static void AddCard(const std::string& id, CardRarity rarity)
    {
        auto card = std::make_shared<Torka::CardData>();
        card->id = id;
        card->rarity = rarity;
        card->mpCost = 3;
        card->cardType = Torka::CardType::infantry;
        card->showInDeck = true;
        card->unitId = id;
        auto& sheet = *Torka::GetGameData()->BattleDatasheet;
        // The index is the table's size before the insertion, so with n cards present the new one
        // gets n. A repeated id would replace its entry and still take n, leaving a gap.
        card->_index = static_cast<int32_t>(sheet.CardData.size());
        sheet.CardData[id] = card;
        // The lookup indices are rebuilt after every insertion, since they must include the new
        // card.
        sheet.BuildIndices();
    }
    // The start is written as year, month, day, then hour and minute, and the length is in hours:
    // "20240301_11:01" with 1 ends at 12:01. The row has a fixed id, so a second call replaces the
    // first event.
    static void AddEpicEvent(const std::string& startTime, int32_t hours)
    {
        auto row = std::make_shared<Torka::EventData>();
        row->id = "epicLease";
        row->type = Torka::EventModeType::lendLeaseEpic;
        row->startTime = startTime;
        row->durationTime = hours;
        Torka::GetGameData()->EventData[row->id] = row;
    }
    // The lobby on its deck tab.
    Torka::DeckUI& OpenDeck()
    {
        OpenLobby();
        EXPECT_TRUE(lobby->ChangeTab(Torka::LobbyTab::Deck));
        Frames(2);
        deck = lobby->GetTab<Torka::DeckUI>();
        EXPECT_NE(deck, nullptr);
        return *deck;
    }
    // Goes through deck, so OpenDeck has to run first; the same holds for OpenChooser.
    DeckLendLeaseManager& Manager() const { return *deck->LendLeaseManager(); }
    LendLeasePopupUI* OpenChooser()
    {
        Call(deck->Datayard(), "ShowLendLease");
        // Null when the chooser was refused, which the refusal test relies on.
        return Manager().Popup();
    }
    static std::vector<std::string> Ids(const LendLeasePopupUI& popup)
    {
        std::vector<std::string> ids;
        for (const auto& card : popup.Candidates())
            ids.push_back(card->ItemData().OrgCardId());
        // Sorted so that the order in which the chooser lists its cards doesn't matter; expected
        // lists must therefore be in alphabetical order.
        std::sort(ids.begin(), ids.end());
        return ids;
    }
    static Storage Key(Nimbra::NimbraDatayard* node, const char* key) { return node->Get(key).Value(); }
    // Runs the action bound to the key, with the arguments.
    static void Call(Nimbra::NimbraDatayard* node, const char* key,
                     std::vector<Nimbra::NimbraValue> args = {})
    {
        const Nimbra::NimbraValue action = node->Get(key);
        ASSERT_NE(action.AsCallable(), nullptr) << key;
        action.AsCallable()->Invoke(args);
    }
    bool Played(const std::string& sound) const
    {
        // Searches everything played since the last clear, so a test clears sounds just before the
        // step it checks.
        return std::find(sounds.begin(), sounds.end(), sound) != sounds.end();
    }

    std::shared_ptr<OstrelLib::LFixedTimeSource> time;
    Torka::DeckUI* deck = nullptr;
};

TEST_F(LendLeaseTest, TheLentCardShowsTheSmallerOfItsLevelAndTheFactionLevel)
{
    struct Case
    {
        int32_t lent, shown;
    };
    // The faction is at level 9.
    for (const Case c : {Case{12, 9}, Case{7, 7}}) {
        SCOPED_TRACE(c.lent);
        // The framework runs SetUp once per test, so each case rebuilds the state itself; the
        // first one discards the state just made.
        TearDown();
        SetUp();
        // Takes the place of the lease SetUp made for the same commander and preset, and has to be
        // there before the deck tab opens.
        Us().LendLeaseInfo.CreateLendLeaseCard("US_Cmdr", 0, "SU_Lent", c.lent);
        OpenDeck();
        ASSERT_NE(Manager().LendLeaseCard(), nullptr);
        EXPECT_EQ(Manager().LendLeaseCardId(), std::optional<std::string>("SU_Lent"));
        EXPECT_EQ(Key(Manager().LendLeaseCard()->Datayard(), "Level"), Storage(c.shown));
        // The static calculation must give the same number as the card on the tab.
        EXPECT_EQ(DeckLendLeaseManager::GetLendLeaseAdjustLevel("SU_Lent", c.lent), c.shown);
        EXPECT_EQ(deck->DeckData()->Cards->at(7), "SU_Lent");
    }
}

TEST_F(LendLeaseTest, ATapOnTheLentCardOpensItsMenuWhoseDetailIsTheSlots)
{
    OpenDeck();
    Call(deck->Datayard(), "CardSelect", {Nimbra::NimbraValue("SU_Lent")});
    Torka::ContextMenu* menu = Torka::ContextMenu::Current();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->CardItem()->ItemData().OrgCardId(), "SU_Lent");
    Torka::LobbyShell::Reset();
    Call(menu->Datayard(), "Popup_Detail");
    const auto* detail = Torka::UIManager()->GetLayer<Torka::DetailInfoUnitUI>();
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->Param().Access, Torka::DetailInfoUnitUIAccess::DeckLendLeaseManager);
    EXPECT_EQ(detail->Param().CardId, "SU_Lent");
    // The detail receives the level at which the card was lent, 12, and not the 9 shown on the
    // card.
    EXPECT_EQ(detail->Param().CardLevel, 12);
    EXPECT_TRUE(detail->Param().IsLendleaseUnit);
    EXPECT_TRUE(detail->Param().DisableAction);
    EXPECT_FALSE(detail->Param().Category.has_value());
}

TEST_F(LendLeaseTest, TheChooserOffersEpicCardsOnlyDuringTheEpicEventAndNeverTheLentCard)
{
    struct Case
    {
        const char* name;
        bool event;
        std::vector<std::string> offered;
        int32_t total;  // the SU cards shown in decks, epic ones only in the event
    };
    // The total counts SU_Lent, SU_Common, SU_Elite and SU_NotOwned, which makes 4, and SU_Epic as
    // the fifth during the event. The candidates leave out the lent card and the one SU doesn't
    // own, so they number 2 or 3.
    const Case cases[] = {
        {"no event", false, {"SU_Common", "SU_Elite"}, 4},
        {"the epic event", true, {"SU_Common", "SU_Elite", "SU_Epic"}, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // Starting at midnight and lasting 24 hours, the event covers the fixed noon.
        if (c.event)
            AddEpicEvent("20240301_00:00", 24);
        OpenDeck();
        LendLeasePopupUI* popup = OpenChooser();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(Ids(*popup), c.offered) << "SU_Lent is lent already, SU_NotOwned is not SU's";
        EXPECT_EQ(Key(popup->Datayard(), "HaveCount"), Storage(static_cast<int32_t>(c.offered.size())));
        EXPECT_EQ(Key(popup->Datayard(), "TotalCount"), Storage(c.total));
        EXPECT_EQ(Key(popup->Datayard(), "CanLendLeaseEpic"), Storage(c.event));
        EXPECT_TRUE(deck->PlaceMode()) << "the chooser keeps the slot busy";
    }
}

TEST_F(LendLeaseTest, ACandidatesMenuShowsItsDetailAtTheLentLevelAndLendsIt)
{
    OpenDeck();
    LendLeasePopupUI* popup = OpenChooser();
    ASSERT_NE(popup, nullptr);
    // The reference turns null once the popup is destroyed, whereas the raw pointer would dangle
    // after the choice closes the chooser.
    Host::Ref<LendLeasePopupUI> chooser = popup;
    sounds.clear();
    Call(popup->Datayard(), "CardSelect", {Nimbra::NimbraValue("SU_Epic")});
    EXPECT_EQ(Torka::ContextMenu::Current(), nullptr) << "SU_Epic is not offered";
    EXPECT_TRUE(Played("choiceCardSkillLobby")) << "every tap";

    Call(popup->Datayard(), "CardSelect", {Nimbra::NimbraValue("SU_Elite")});
    Torka::ContextMenu* menu = Torka::ContextMenu::Current();
    ASSERT_NE(menu, nullptr);
    // The menu hangs in the chooser's own shelter object, the one AdjustScrollForMenu is tested
    // with below.
    EXPECT_EQ(menu->Owner().Parent(),
              Nimbra::NimbraTagFindExt::FindNimbraTag(popup->Owner(), "ContextShelter"));
    Torka::LobbyShell::Reset();
    Call(menu->Datayard(), "Popup_Detail");
    // SU holds it at 12; the US faction is at 9.
    auto* detail = Torka::UIManager()->GetLayer<Torka::DetailInfoUnitUI>();
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->Param().Access, Torka::DetailInfoUnitUIAccess::LendLease);
    EXPECT_EQ(detail->Param().CardId, "SU_Elite");
    // The detail gets both values: SU's own level 12 and the level after lending, min(12, 9) = 9.
    EXPECT_EQ(detail->Param().CardLevel, 12);
    EXPECT_EQ(detail->Param().AdjustLevel, 9);
    EXPECT_TRUE(detail->Param().IsLendleaseUnit);
    // Only the detail is closed; the menu below it stays and takes the next action.
    detail->Close(true);

    Call(menu->Datayard(), "Popup_Use");
    Frames(10);
    EXPECT_EQ(chooser.Get(), nullptr) << "the chooser closed";
    // Choosing a card doesn't put it into the deck yet: it becomes the place card and waits for a
    // tap on the slot.
    ASSERT_NE(Manager().PlaceCard(), nullptr);
    EXPECT_EQ(Manager().PlaceCard()->ItemData().OrgCardId(), "SU_Elite");
    EXPECT_EQ(Key(deck->Datayard(), "IsLendLeaseMode"), Storage(true));
}

TEST_F(LendLeaseTest, AChosenCardWaitsForSlot7AndBecomesTheLentCardThere)
{
    ServeLobbyRules("deck");  // "Deck" and "LendLease" by the server's rules
    OpenDeck();
    // Enters place mode directly, without the chooser and its menu, which have their own test.
    Manager().OnLend("SU_Elite");
    ASSERT_NE(Manager().PlaceCard(), nullptr);
    EXPECT_EQ(Key(deck->Datayard(), "IsLendLeaseMode"), Storage(true));
    // Opening the lobby and the tab may have sent requests, so only the difference from this count
    // matters.
    const std::size_t before = Requests().size();

    for (int slot = 0; slot < 7; ++slot)
        Call(deck->Datayard(), "CardSelect", {Nimbra::NimbraValue(kDeck[static_cast<std::size_t>(slot)])});
    // Lets a wrongly sent request go out before the count is compared.
    RunUntilIdle();
    EXPECT_EQ(*deck->DeckData()->Cards, kDeck) << "a tap on slots 0 to 6 changes nothing";
    EXPECT_NE(Manager().PlaceCard(), nullptr) << "the card still waits";
    EXPECT_EQ(Requests().size(), before);

    // CardSelect takes a card id and not a slot number, so slot 7 is tapped by naming the card
    // that is in it now.
    Call(deck->Datayard(), "CardSelect", {Nimbra::NimbraValue("SU_Lent")});
    // Checked before RunUntilIdle: the deck changes and place mode ends at once, without waiting
    // for the server's answer.
    EXPECT_EQ(deck->DeckData()->Cards->at(7), "SU_Elite");
    EXPECT_EQ(Manager().PlaceCard(), nullptr);
    EXPECT_EQ(Key(deck->Datayard(), "IsLendLeaseMode"), Storage(false));
    RunUntilIdle();
    const auto sent = Requests();
    // Exactly one request: the placement sends the lease and no separate deck request besides it.
    ASSERT_EQ(sent.size(), before + 1) << sent.back();
    EXPECT_EQ(sent.back(), "lendlease");
    EXPECT_EQ(Manager().LendLeaseCardId(), std::optional<std::string>("SU_Elite"));
    // Reads the server's own store, since the client's account alone would not show that the lease
    // was kept.
    EXPECT_EQ(store->Find(Torka::GetAccount()->Id)
                  ->GetFactionData(Torka::Faction::US)
                  ->LendLeaseInfo.GetLendCardId(Torka::LendLeaseInfo::MakeKey("US_Cmdr", 0)),
              std::optional<std::string>("SU_Elite"))
        << "the server keeps the new lease";
}

TEST_F(LendLeaseTest, AChooserOpenedInTheEpicEventClosesWithinASecondOfItsEnd)
{
    // The event ends at 12:01:00, 60 s from now.
    AddEpicEvent("20240301_11:01", 1);
    OpenDeck();
    Host::Ref<LendLeasePopupUI> popup = OpenChooser();
    ASSERT_NE(popup.Get(), nullptr);
    ASSERT_TRUE(popup->CanLendLeaseEpic());
    int32_t closedAt = -1;
    // 300 steps of a quarter second make 75 s, enough to pass the event's end at 60 s; the loop
    // stops early at the close.
    for (int step = 0; step < 300 && closedAt < 0; ++step) {
        // The fixed clock moves only through Advance and not with the frames, so both are moved by
        // the same quarter second.
        time->Advance(OstrelLib::DateTime::TicksPerSecond / 4);
        Frames(1, 0.25f);
        // The reference is tested for null first, because a popup already destroyed can't be asked
        // whether it is closing. A close that has merely begun counts too.
        if (popup.Get() == nullptr || popup->IsClosing())
            closedAt = OstrelLib::LDateTime::Now();
    }
    ASSERT_GE(closedAt, 0) << "the chooser closed";
    const int32_t eventEnd =
        Torka::EventInfo::GetEventStartEndTime(*Torka::GetGameData()->EventData["epicLease"], 0, 0).Item2;
    // These are whole seconds, so the two bounds leave a single value, eventEnd + 1: at the end
    // second itself the chooser is still open.
    EXPECT_GT(closedAt, eventEnd);
    EXPECT_LE(closedAt, eventEnd + 1);
}

TEST_F(LendLeaseTest, AMenuLowInTheListScrollsItUp75In10StepsOf7_5)
{
    OpenDeck();
    LendLeasePopupUI* popup = OpenChooser();
    ASSERT_NE(popup, nullptr);
    Host::SceneObject* view = Nimbra::NimbraTagFindExt::FindNimbraTag(popup->Owner(), "LendLeaseScrollView");
    Host::SceneObject* shelter = Nimbra::NimbraTagFindExt::FindNimbraTag(popup->Owner(), "ContextShelter");
    ASSERT_NE(view, nullptr);
    ASSERT_NE(shelter, nullptr);
    Host::SceneObject& menu = popup->Owner().GetScene().CreateObject("Menu");
    menu.SetParent(shelter, false);
    // 75 below the limit of -325, so the scroll has to lift it by exactly 75.
    menu.GetTransform().SetLocalPosition({0, -400, 0});
    const float viewY = view->GetTransform().LocalPosition().y;

    // The first step is taken at once, one more every frame.
    std::vector<float> steps;
    // Ten steps are due; the two further frames show that the movement then stops.
    for (int frame = 0; frame < 12; ++frame) {
        const float y = menu.GetTransform().LocalPosition().y;
        if (frame == 0)
            popup->AdjustScrollForMenu(menu);
        else
            Frames(1);
        // Only frames in which the menu moved are recorded, so steps holds the size of each
        // movement and its length gives their number.
        if (menu.GetTransform().LocalPosition().y != y)
            steps.push_back(menu.GetTransform().LocalPosition().y - y);
    }
    // Exact comparison works here because multiples of 7.5 at this size are represented exactly as
    // floats.
    EXPECT_EQ(steps, std::vector<float>(10, 7.5f));
    EXPECT_FLOAT_EQ(menu.GetTransform().LocalPosition().y, -325);
    // The list itself is moved by the same 75 as the menu.
    EXPECT_FLOAT_EQ(view->GetTransform().LocalPosition().y, viewY + 75);

    menu.GetTransform().SetLocalPosition({0, -300, 0});
    popup->AdjustScrollForMenu(menu);
    // Some frames pass so that a step taken later than the call would show as well.
    Frames(3);
    EXPECT_FLOAT_EQ(menu.GetTransform().LocalPosition().y, -300) << "a menu above -325 stays";
}

TEST_F(LendLeaseTest, TheChooserIsRefusedWhilePlacingAndWhileLendLeaseIsClosed)
{
    struct Case
    {
        const char* name;
        int32_t usLevel, suLevel;
        bool placing;
        const char* notice;  // "" for none
    };
    // Lend-lease opens at faction level 5.
    const Case cases[] = {
        {"placing a card", 9, 9, true, ""},
        {"closed for US", 4, 9, false, "ShowNotify: System.Message.CantOpenArena [fail]"},
        {"closed for SU", 9, 4, false, "ShowNotify: System.Message.CantOpenArenaLend [fail]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Us().FactionLevel.Level = c.usLevel;
        Torka::GetAccount()->Factions[Torka::Faction::SU]->FactionLevel.Level = c.suLevel;
        OpenDeck();
        if (c.placing)
            Manager().OnLend("SU_Elite");
        // Lend-lease is open in the row without a notice: there the refusal comes from the card
        // being placed, not from a level.
        EXPECT_EQ(Key(deck->Datayard(), "LendLeaseOpened"), Storage(!*c.notice));
        // Cleared after the tab is open and the card waits, so that only the chooser's refusal is
        // looked at.
        Torka::LobbyShell::Reset();
        sounds.clear();
        EXPECT_EQ(OpenChooser(), nullptr);
        EXPECT_TRUE(Played("fail")) << "the buzz";
        if (*c.notice)
            EXPECT_TRUE(Recorded(c.notice)) << c.notice;
        else
            EXPECT_FALSE(RecordedPrefix("ShowNotify")) << "only the buzz";
    }
}

TEST_F(LendLeaseTest, TheRejectNoticeGoesToTheDeckTabOrOnlyCloses)
{
    struct Case
    {
        const char* button;
        Torka::LobbyTab tab;
    };
    for (const Case c : {Case{"Close", Torka::LobbyTab::Deck}, Case{"Close2", Torka::LobbyTab::Battle}}) {
        SCOPED_TRACE(c.button);
        TearDown();
        SetUp();
        OpenLobby();
        // Held as a reference because the check after the button has to see that the object is
        // gone.
        Host::Ref<Torka::LendLeaseEpicBattleRejectPopupUI> popup =
            Torka::LendLeaseEpicBattleRejectPopupUI::Open(*lobby);
        ASSERT_NE(popup.Get(), nullptr);
        EXPECT_EQ(popup->Datayard()->Parent(), lobby->Datayard());
        Call(popup->Datayard(), c.button);
        Frames(10);
        EXPECT_EQ(popup.Get(), nullptr) << "closed";
        // The lobby starts on its battle tab, so "Close2" must leave it there while "Close" must
        // switch it to the deck tab.
        EXPECT_EQ(lobby->ActiveTabPage(), lobby->GetTab(c.tab));
    }
}

}  // namespace
}  // namespace TorkaTest
