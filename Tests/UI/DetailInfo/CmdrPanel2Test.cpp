// The commander panel: the levels shown for lent, shared-faction, own and fixed-level cards, the maximum
// mark, the active slots during the tutorial and in fixed-level battles, the active and passive skill
// split, the card detail it opens, and the taps on an empty active slot.
#include "UI/Deck/DeckCardFixture.h"

#include "Host/Scene.h"
#include "Scripts/Share/GameDataEnums.h"
#include "Scripts/System/LobbyShell.h"
#include "Scripts/UI/Deck/DeckCmdrUI.h"
#include "Scripts/UI/Deck/DeckUI.h"
#include "Scripts/UI/DetailInfo/CmdrPanel2.h"
#include "Scripts/UI/DetailInfo/DetailInfoSkillUI.h"
#include "Scripts/UI/DetailInfo/DetailInfoUnitUI.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace TorkaTest {
namespace {

using Storage = Nimbra::NimbraValue::Storage;
using Torka::BattleModeBits;
using Torka::CmdrPanel2;

// Fixture for the panel tests. Faction() builds a private copy of the US faction, Panel() shows it
// on a new node, Val() reads what the panel wrote there and Call() runs the actions it bound.
// Changes to the faction or the game data have to come before Panel(), which fills the node at
// once.
class CmdrPanel2Test : public DeckCardFixture
{
protected:
    void SetUp() override
    {
        // Runs first because the game data and Us() that the rest builds on come from the base
        // fixture.
        DeckCardFixture::SetUp();
        // A shared-faction card whose rarity starts at 3, and a card the ally lends.
        AddCard("UK_Scout", Torka::CardRarity::epic, 2);
        AddCard("GE_Lent", Torka::CardRarity::rare, 6);
        auto& data = *Torka::GetGameData();
        auto epic = std::make_shared<Torka::CardStartLevelData>();
        epic->rarity = Torka::CardRarity::epic;
        // Above the level 2 that a test gives UK_Scout, so that the raise to the start level can
        // be seen.
        epic->level = 3;
        data.CardStartLevelData[epic->rarity] = epic;
        // Leaves room between the slots: faction level 5 opens the first and not the second, while
        // the fixed level 10 opens both.
        SetSlotOpenLevels(3, 8);
        auto& sheet = *data.BattleDatasheet;
        // Two active skills around a passive one, so the order within a kind can be told from the
        // order in the deck's list. The basic skill is found without being listed in a deck.
        for (auto [id, kind] :
             {std::pair{"A1", Torka::CmdrSkillKind::active}, std::pair{"P1", Torka::CmdrSkillKind::passive},
              std::pair{"A2", Torka::CmdrSkillKind::active}, std::pair{"B0", Torka::CmdrSkillKind::basic}}) {
            auto skill = std::make_shared<Torka::CmdrSkillData>();
            skill->id = id;
            skill->icon = std::string("Icon_") + id;
            // The same id as the commander the panel shows, since the panel looks up the basic
            // skill for it.
            skill->category = "US_Cmdr";
            skill->kind = kind;
            sheet.CmdrSkillData[skill->id] = skill;
        }
    }

    // Writes the rows "activeSlot_1" and "activeSlot_2", replacing any that are there.
    static void SetSlotOpenLevels(int32_t first, int32_t second)
    {
        auto& data = *Torka::GetGameData();
        for (auto [n, level] : {std::pair{1, first}, std::pair{2, second}}) {
            auto row = std::make_shared<Torka::CmdrOpenData>();
            row->condition = "activeSlot";
            row->openLevel = level;
            data.CmdrOpenData["activeSlot_" + std::to_string(n)] = row;
        }
    }
    // A copy of the US faction at the level, holding only the "US_Cmdr" deck of these cards and skills.
    std::shared_ptr<Torka::AccountFaction> Faction(int32_t level, std::vector<std::string> cards,
                                                   std::vector<std::string> skills = {})
    {
        // Copies the state Us() has at this moment, so anything the copy should contain is set up
        // before the call. The level and the deck map are then changed on the copy, not on the
        // account.
        auto faction = std::make_shared<Torka::AccountFaction>(Us());
        faction->FactionLevel.Level = level;
        faction->CmdrData.clear();
        faction->CmdrData["US_Cmdr"] = std::make_shared<Torka::CmdrData>(std::make_shared<Torka::DeckData>(
            Torka::DeckData{"US_Cmdr", std::move(cards), std::move(skills)}));
        return faction;
    }
    // A panel on a node of its own under the binding root.
    CmdrPanel2& Panel(std::shared_ptr<Torka::AccountFaction> faction, BattleModeBits mode,
                      std::vector<Torka::SharedCardUnitFaction> shared = {})
    {
        Host::SceneObject& object = world->GetScene().CreateObject("PanelNode");
        node = &Nimbra::NimbraDatayard::Install(object, Torka::NimbraRoot());
        panel = std::make_unique<CmdrPanel2>(faction, std::move(shared), node, mode);
        // Constructing the panel is followed by this update, which shows the deck, so tests can
        // read values as soon as Panel() returns.
        panel->UpdateData(faction, "US_Cmdr", 0, true, true);
        return *panel;
    }
    // Returns the stored value with its type, which is why the expected side is wrapped in Storage
    // too.
    Storage Val(const std::string& key) const { return node->Get(key).Value(); }
    // Runs an action bound under the key. The assertion ends this helper and not the test, so a
    // missing action is reported and the test goes on with its next line.
    void Call(const std::string& key, std::vector<Nimbra::NimbraValue> args = {}) const
    {
        const Nimbra::NimbraValue action = node->Get(key);
        ASSERT_NE(action.AsCallable(), nullptr) << key;
        action.AsCallable()->Invoke(args);
    }

    // Not owned: it belongs to the scene object that Panel() created. Null until the first Panel()
    // call.
    Nimbra::NimbraDatayard* node = nullptr;
    std::unique_ptr<CmdrPanel2> panel;
};

TEST_F(CmdrPanel2Test, TheShownLevelClampsLentAndSharedCardsAndIsTenInAFixedLevelBattle)
{
    const auto fixed = BattleModeBits::fixedLevel;
    const auto friendlyFixed = static_cast<BattleModeBits>(3);
    struct Case
    {
        const char* rule;
        std::string card;
        int32_t inven;  // the inventory level (a shared card's in its unit faction)
        int32_t lend;   // the level the card is lent at, 0 when not lent
        int32_t factionLevel;
        BattleModeBits mode;
        int32_t shown;
    };
    // The expected levels fit a cap at the faction level followed by a raise to the rarity's start
    // level. A lent 12 at faction 4 is capped to 4 and then raised to 5; a shared 2 at faction 8
    // passes the cap and is raised to 3. An own 7 at faction 4 is not capped, and a fixed-level
    // battle gives 10 whatever the card's source.
    const Case cases[] = {
        {"a lent 12 at faction 9 whose rarity starts at 5 shows 9", "GE_Lent", 0, 12, 9, BattleModeBits::none,
         9},
        {"a lent 12 at faction 4 shows the start level 5", "GE_Lent", 0, 12, 4, BattleModeBits::none, 5},
        {"a lent 12 at faction 13 shows 12", "GE_Lent", 0, 12, 13, BattleModeBits::none, 12},
        {"a shared 11 at faction 8 shows 8", "UK_Tank", 11, 0, 8, BattleModeBits::none, 8},
        {"a shared 2 whose rarity starts at 3 shows 3", "UK_Scout", 2, 0, 8, BattleModeBits::none, 3},
        {"an own card keeps its level above the faction's", "US_Tank", 7, 0, 4, BattleModeBits::none, 7},
        {"a fixed-level battle shows 10 for an own card", "US_Tank", 7, 0, 4, fixed, 10},
        {"a fixed-level battle shows 10 for a lent card", "GE_Lent", 0, 12, 9, fixed, 10},
        {"a fixed friendly battle shows 10 for a shared card", "UK_Scout", 2, 0, 8, friendlyFixed, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        auto faction = Faction(c.factionLevel, {c.card});
        // Built anew for each case and passed in each one, holding a card just when the case uses
        // a shared one.
        Torka::SharedCardUnitFaction uk(Torka::UnitFaction::UK);
        // The id's prefix decides where the level goes: the shared faction stores it packed as an
        // integer, the own faction takes it through its setter. A lent card has level 0 here and
        // enters neither.
        if (c.card.starts_with("UK_"))
            uk.CardInven[c.card] = Torka::CardInvenInfo(c.inven, 1).ToUInt();
        else if (c.inven > 0)
            faction->SetCardInvenInfo(c.card, Torka::CardInvenInfo(c.inven, 1));
        // Recorded before Panel(), which reads the lending while it fills the slots.
        if (c.lend > 0)
            faction->LendLeaseInfo.CreateLendLeaseCard("US_Cmdr", 0, c.card, c.lend);
        Panel(faction, c.mode, {uk});
        // Confirms that the slot holds the card, so that the level below is not taken from an
        // empty slot.
        EXPECT_EQ(Val("Card_1"), Storage(c.card));
        EXPECT_EQ(Val("Level_1"), Storage(c.shown));
    }
}

TEST_F(CmdrPanel2Test, OnlyLevelFifteenWithoutANextLevelRowIsTheMaximum)
{
    struct Case
    {
        const char* rule;
        int32_t level;
        bool nextRow;
        bool isMax;
    };
    const Case cases[] = {
        {"15 without a next row is the maximum", 15, false, true},
        {"15 with a next row is not", 15, true, false},
        {"14 is not", 14, false, false},
    };
    auto& levels = Torka::GetGameData()->CardLevelData;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        // The game data outlives a case, so the row that the second case adds has to be gone
        // before the third.
        levels.erase("rare_16");
        if (c.nextRow) {
            auto row = std::make_shared<Torka::CardLevelData>();
            // The key joins the rarity and the level after 15. US_Tank is a rare card, so this row
            // is its next level.
            row->rarityLevel = "rare_16";
            levels[row->rarityLevel] = row;
        }
        auto faction = Faction(15, {"US_Tank"});
        // The case's level belongs to the card, while the faction stays at 15 throughout.
        faction->SetCardInvenInfo("US_Tank", Torka::CardInvenInfo(c.level, 1));
        Panel(faction, BattleModeBits::none);
        EXPECT_EQ(Val("Level_1"), Storage(c.level));
        EXPECT_EQ(Val("IsMaxLevel_1"), Storage(c.isMax));
    }
}

TEST_F(CmdrPanel2Test, ActiveSlotsOpenByLevelOutsideTheTutorialAndCompareTenInAFixedLevelBattle)
{
    // The slots open at levels 3 and 8.
    struct Case
    {
        const char* rule;
        int32_t phaseStep;
        int32_t factionLevel;
        BattleModeBits mode;
        bool slot1, slot2;
    };
    // With openings at 3 and 8, level 5 gives slot 1 alone and level 2 gives none. Step 205 runs
    // at level 5 as well, so its closed first slot comes from the tutorial and not from the level.
    // In the fixed-level case 10 is compared in place of 5, which opens both.
    const Case cases[] = {
        {"tutorial step 205 enables no slot", 205, 5, BattleModeBits::none, false, false},
        {"step 400 enables by level", 400, 5, BattleModeBits::none, true, false},
        {"step 99 enables by level", 99, 5, BattleModeBits::none, true, false},
        {"a low level enables no slot", 0, 2, BattleModeBits::none, false, false},
        {"a fixed-level battle compares 10", 0, 5, BattleModeBits::fixedLevel, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        auto faction = Faction(c.factionLevel, {"US_Rifle"});
        // Set on the copy before the panel reads it, so the account's own tutorial step stays as
        // it was.
        faction->TutorialPhaseStep = c.phaseStep;
        Panel(faction, c.mode);
        EXPECT_EQ(Val("EnableActiveSlot_1"), Storage(c.slot1));
        EXPECT_EQ(Val("EnableActiveSlot_2"), Storage(c.slot2));
    }
}

TEST_F(CmdrPanel2Test, TheDecksSkillsSplitIntoActiveAndPassiveSlotsInListOrder)
{
    // An id missing from the data sheet leaves its slot empty and counts for no average.
    Panel(Faction(5, {"US_Rifle", "US_Tank", "US_Nope", "US_Decoy"}, {"A1", "P1", "A2"}),
          BattleModeBits::none);
    // The list A1, P1, A2 is counted separately by kind: A2 is third in the list but second among
    // the active skills, and P1 takes the first passive slot.
    EXPECT_EQ(Val("Category"), Storage(std::string("US_Cmdr")));
    // B0 is not in the deck's list. It comes from the data sheet, by the commander's category and
    // its kind.
    EXPECT_EQ(Val("BasicSkill"), Storage(std::string("B0")));
    EXPECT_EQ(Val("ActiveSkill_1"), Storage(std::string("A1")));
    EXPECT_EQ(Val("ActiveSkillIcon_1"), Storage(std::string("Icon_A1")));
    EXPECT_EQ(Val("ActiveSkill_2"), Storage(std::string("A2")));
    EXPECT_EQ(Val("PassiveSkill_1"), Storage(std::string("P1")));
    EXPECT_EQ(Val("PassiveSkill_2"), Storage(std::string("")));
    EXPECT_EQ(Val("CardRarity_2"), Storage(std::string("rare")));
    EXPECT_EQ(Val("Card_3"), Storage(std::string()));
    // The unknown third card leaves a gap, and the card after it keeps its own slot instead of
    // moving up.
    EXPECT_EQ(Val("Card_4"), Storage(std::string("US_Decoy")));
    // Text with one decimal, averaged over the three cards that exist and not over four.
    EXPECT_EQ(Val("AverageMp"), Storage(std::string("4.0")));
    EXPECT_EQ(Val("IsLocked"), Storage(false));

    // A passive slot with a skill toggles its description; an empty one keeps it hidden.
    Call("ShowDetailPassiveSkillInfo_1", {Nimbra::NimbraValue(1)});
    Call("ShowDetailPassiveSkillInfo_2", {Nimbra::NimbraValue(2)});
    EXPECT_EQ(Val("PassiveSkillInfo_1"), Storage(true));
    EXPECT_EQ(Val("PassiveSkillInfo_2"), Storage(false));

    // A deck without a card list shows only the category, the basic skill and "IsLocked".
    Panel(Faction(5, {}), BattleModeBits::none);
    // An absent list is a different state from the empty one that Faction() was given. The panel
    // shares this faction object, so the change is made in place and shown by the update that
    // follows.
    panel->FactionData()->CmdrData["US_Cmdr"]->DeckData[0]->Cards.reset();
    panel->UpdateData(panel->FactionData(), "US_Cmdr", 2, true, true);
    EXPECT_EQ(Val("Category"), Storage(std::string("US_Cmdr")));
    EXPECT_EQ(Val("ActiveSkill_1"), Storage(std::string()));
    EXPECT_EQ(Val("IsLocked"), Storage(false));
}

TEST_F(CmdrPanel2Test, ACardsDetailOpensAtTheClampedLevelWithThePanelsTable)
{
    // The details are layers looked up through the manager, so the lobby is opened before any
    // action runs.
    OpenLobby();
    struct Case
    {
        const char* rule;
        std::string card;
        BattleModeBits mode;
        bool opens;
        int32_t level;
    };
    const Case cases[] = {
        {"a shared 11 at faction 8 opens at 8", "UK_Tank", BattleModeBits::none, true, 8},
        {"an own card opens at its level", "US_Rifle", BattleModeBits::none, true, 4},
        {"a fixed-level battle opens at 10", "US_Rifle", BattleModeBits::fixedLevel, true, 10},
        {"a card owned nowhere opens nothing", "US_Tank", BattleModeBits::none, false, 0},
    };
    // Given before the loop, because Faction() copies the account on each pass. UK_Tank's 11 is
    // set here alone: Panel() gets no shared factions in this test. US_Tank is left out on purpose
    // for the case that opens nothing.
    Own("UK_Tank", 11, 1);
    Own("US_Rifle", 4, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        Panel(Faction(8, {c.card}, {"P1"}), c.mode);
        Call("ShowDetailUnitInfo_1");
        auto* detail = manager->GetLayer<Torka::DetailInfoUnitUI>();
        // Also stops the test when a detail opens that should not. The null check after it is then
        // reached with null just in the case that expects none.
        ASSERT_EQ(detail != nullptr, c.opens);
        if (detail == nullptr)
            continue;
        EXPECT_EQ(detail->Param().Access, Torka::DetailInfoUnitUIAccess::CmdrPanel);
        EXPECT_EQ(detail->Param().CardId, c.card);
        // The same clamping as for the shown level: 11 at faction 8 gives 8, an own 4 stays 4, and
        // a fixed-level battle gives 10.
        EXPECT_EQ(detail->Param().CardLevel, c.level);
        EXPECT_EQ(detail->Param().Category, std::optional<std::string>("US_Cmdr"));
        EXPECT_FALSE(detail->Param().IsLendleaseUnit);
        // The next case looks for the same layer type, and the last one expects none, so a detail
        // left open would spoil both.
        detail->Close(true);
    }
}

TEST_F(CmdrPanel2Test, AnActiveSkillsDetailUsesTheSkillThroughTheDeckTabsSkillPanel)
{
    OpenLobby();
    Panel(Faction(5, {"US_Rifle"}, {"A1"}), BattleModeBits::none);
    Torka::LobbyShell::Reset();
    Call("ShowDetailActiveSkillInfo_1", {Nimbra::NimbraValue(1)});
    auto* detail = manager->GetLayer<Torka::DetailInfoSkillUI>();
    ASSERT_NE(detail, nullptr);
    ASSERT_NE(detail->Datayard(), nullptr);
    EXPECT_EQ(detail->Datayard()->Get("SkillId").Value(), Storage(std::string("A1")));
    // True because A1 is already in the deck that this panel shows.
    EXPECT_EQ(detail->Datayard()->Get("IsAlreadyUsed").Value(), Storage(true));
    const Nimbra::NimbraValue use = detail->Datayard()->Get("Use");
    ASSERT_NE(use.AsCallable(), nullptr);
    // A named vector, as in Call(), which itself cannot be used here because it looks up keys on
    // the panel's node.
    std::vector<Nimbra::NimbraValue> none;
    use.AsCallable()->Invoke(none);
    // The deck tab's skill panel puts the skill in the deck it edits.
    const Torka::DeckUI* deckTab = lobby->GetTab<Torka::DeckUI>();
    ASSERT_NE(deckTab, nullptr);
    ASSERT_NE(deckTab->DeckData(), nullptr);
    // This is the deck tab's own deck and not the copy from Faction(), which held A1 from the
    // start and would prove nothing.
    const auto& skills = deckTab->DeckData()->Skills;
    ASSERT_TRUE(skills.has_value());
    EXPECT_NE(std::find(skills->begin(), skills->end(), "A1"), skills->end());
}

TEST_F(CmdrPanel2Test, AnEmptyActiveSlotDoesNothingInAFriendlyPanelElseNotifiesOrOpensTheSkillPanel)
{
    // Slot 2 opens at level 8.
    struct Case
    {
        const char* rule;
        BattleModeBits mode;
        int32_t factionLevel;
        bool notice;
        bool skillPanel;
    };
    // Levels 5 and 9 lie on either side of the opening at 8. In a friendly panel both give the
    // same result, so there the mode decides before the level does.
    const Case cases[] = {
        {"friendly below the open level: nothing", BattleModeBits::friendly, 5, false, false},
        {"friendly at the open level: nothing", BattleModeBits::friendly, 9, false, false},
        {"below the open level: the notice", BattleModeBits::none, 5, true, false},
        {"at the open level: the deck tab's skill panel", BattleModeBits::none, 9, false, true},
    };
    OpenLobby();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        // Starts each case away from the deck tab, so that finding it active afterwards can be
        // credited to the call.
        lobby->ChangeTab(Torka::LobbyTab::Battle);
        Frames(5);
        // Placed right before the call under test, so the notice looked for below is one from this
        // case.
        Torka::LobbyShell::Reset();
        // No skills are passed, which leaves slot 2 empty as the test needs.
        Panel(Faction(c.factionLevel, {"US_Rifle"}), c.mode);
        Call("ShowDetailActiveSkillInfo_2", {Nimbra::NimbraValue(2)});
        EXPECT_EQ(RecordedPrefix("ShowNotify: "), c.notice);
        EXPECT_EQ(lobby->ActiveTab() == static_cast<int32_t>(Torka::LobbyTab::Deck), c.skillPanel);
        const Torka::DeckUI* deckTab = lobby->GetTab<Torka::DeckUI>();
        // The tab and its commander view may not exist yet when no skill panel was asked for.
        // Either one missing counts as not opened.
        EXPECT_EQ(deckTab != nullptr && deckTab->CmdrUI() != nullptr && deckTab->CmdrUI()->Opened(),
                  c.skillPanel);
        // Closes the skill panel at the end of the case, so that Opened() does not carry over into
        // a later one.
        if (Torka::DeckUI* deck = lobby->GetTab<Torka::DeckUI>();
            deck != nullptr && deck->CmdrUI() != nullptr)
            deck->CmdrUI()->OnCloseButton();
    }
}

}  // namespace
}  // namespace TorkaTest
