// The reward information popups: a crate's contents, the gold, gem, pass and card forms, the faction
// choice of a crate reward and the programme's rules, each bound under its opener's node.
#include "UI/BattleTabFixture.h"

#include "Host/UIWidgets.h"
#include "Scripts/Render/RewardBoxUI.h"
#include "Scripts/Share/GameDataEconomy.h"
#include "Scripts/Share/GameDataRender.h"
#include "Scripts/UI/Event/AttendanceBoxInfoPopupUI.h"
#include "Scripts/UI/Event/AttendanceGoldGemInfoPopUpUI.h"
#include "Scripts/UI/Event/AttendanceInfoPopupUI.h"
#include "Scripts/UI/Event/AttendanceSelectFactionUI.h"

#include <optional>
#include <string>
#include <vector>

namespace TorkaTest {
namespace {

using Torka::AttendanceBoxInfoPopupUI;
using Torka::AttendanceGoldGemInfoPopUpUI;
using Torka::AttendanceInfoPopupUI;
using Torka::AttendanceSelectFactionUI;
using Torka::CardRarity;
using Torka::Faction;
using Torka::RewardType;
using Storage = Nimbra::NimbraValue::Storage;

// What a key its popup does not publish reads as: the chain's fallback, an empty text.
const Storage kNone{std::string()};

// Invokes the action stored under `key` with no arguments. A missing action is a fatal failure but
// leaves just this helper, so the calling test still runs its remaining checks.
void Press(const Nimbra::NimbraDatayard& node, const char* key)
{
    const Nimbra::NimbraCallable* callable = node.Get(key).AsCallable();
    ASSERT_NE(callable, nullptr) << key;
    std::vector<Nimbra::NimbraValue> none;
    callable->Invoke(none);
}

class RewardInfoPopupsTest : public BattleTabFixture
{
public:
    void SetUp() override
    {
        BattleTabFixture::SetUp();
        // A failure here ends the set-up, and the test body is then skipped, so no test compares
        // its titles without the text table.
        ASSERT_TRUE(UseProjectStrings());
        auto grade = std::make_shared<Torka::BoxGradeData>();
        grade->grade = "normal";
        // A text key, not the shown name: BoxName is expected to read "Common" once it is looked
        // up.
        grade->nameString = "Card.Rarity.common";
        grade->boxAsset = "normal";
        Torka::GetGameData()->BoxGradeData[grade->grade] = grade;
        auto sound = std::make_shared<Torka::UISoundData>();
        sound->id = sound->sound = "lobbyBoxPopup";
        Torka::GetGameData()->UISoundData[sound->id] = sound;
        // Comes last, so the lobby opens with the strings and rows already in place; the tests
        // then use its battle tab as the opener.
        OpenLobby();
    }
    // Stores the crate under its own key, replacing one with the same key. The contents test
    // relies on this: it adds an arena_1 "normal" crate in each case and expects the pop-up to
    // read the newest.
    static std::shared_ptr<Torka::RewardBoxData> AddCrate(Torka::ArenaType arena, const std::string& grade,
                                                          Torka::MinMaxRange gold, std::vector<int32_t> fix)
    {
        auto box = std::make_shared<Torka::RewardBoxData>();
        box->arena = arena;
        box->grade = grade;
        box->gold = gold;
        box->totalCardCount = 12;
        box->fixCountInUI = std::move(fix);
        Torka::GetGameData()->RewardBoxList[box->KeySelect()] = box;
        return box;
    }
    static Storage Key(const OstrelLib::Engine::LUILayerBase* layer, const Nimbra::NimbraDatayard* node,
                       const char* key)
    {
        EXPECT_NE(layer, nullptr);
        // A missing node reads like a key that was never published, so the comparison fails in the
        // normal way instead of crashing on a null node.
        return node != nullptr ? node->Get(key).Value() : kNone;
    }
};

// Traces the three forms of a crate. Equal bounds print one number, so 150 to 150 reads "150",
// while 80 to 120 reads "80 - 120". The list {3, 0, 1} guarantees three rare and one epic card:
// the elite flag stays false, and HaveHighCards is true.
TEST_F(RewardInfoPopupsTest, TheCrateShowsItsGoldRangeCardsAndGuaranteedRarities)
{
    struct Case
    {
        const char* name;
        Torka::MinMaxRange gold;
        std::vector<int32_t> fixCountInUI;
        const char* goldText;
        bool rare, elite, epic, high;
        const char* rareText;
        const char* epicText;
    };
    const Case cases[] = {
        {"one gold value", {150, 150}, {}, "150", false, false, false, false, "x0", "x0"},
        {"a gold range", {80, 120}, {3, 0, 1}, "80 - 120", true, false, true, true, "x3", "x1"},
        {"elite only", {0, 0}, {0, 2, 0}, "0", false, true, false, true, "x0", "x0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AddCrate(Torka::ArenaType::arena_1, "normal", c.gold, c.fixCountInUI);
        // Cleared in each case so that the comparison below can demand exactly one sound, that of
        // this opening.
        sounds.clear();
        auto* popup = manager->AddLayer<AttendanceBoxInfoPopupUI>(AttendanceBoxInfoPopupUI::TemplateName);
        popup->Init(tab->Datayard(), "normal");
        const auto* node = popup->Datayard();
        EXPECT_EQ(Key(popup, node, "RewardGold"), Of(std::string(c.goldText)));
        EXPECT_EQ(Key(popup, node, "RewardCardCount"), Of(std::string("x12")));
        EXPECT_EQ(Key(popup, node, "ShowRareCard"), Of(c.rare));
        EXPECT_EQ(Key(popup, node, "ShowEliteCard"), Of(c.elite));
        EXPECT_EQ(Key(popup, node, "ShowEpicCard"), Of(c.epic));
        EXPECT_EQ(Key(popup, node, "HaveHighCards"), Of(c.high));
        // The count texts are published even when the matching flag is false; an empty list gives
        // "x0" for both.
        EXPECT_EQ(Key(popup, node, "RareCard"), Of(std::string(c.rareText)));
        EXPECT_EQ(Key(popup, node, "EpicCard"), Of(std::string(c.epicText)));
        EXPECT_EQ(Key(popup, node, "BoxName"), Of(std::string("Common")));
        // Bound under the opener: the battle tab's values read through the popup's node.
        EXPECT_EQ(node->Get("MedalBoxRewardPoint").Value(),
                  tab->Datayard()->Get("MedalBoxRewardPoint").Value());
        EXPECT_EQ(sounds, std::vector<std::string>{"lobbyBoxPopup"});
        ASSERT_NE(popup->BoxModel(), nullptr);
        EXPECT_EQ(popup->BoxModel()->OpenStatus(), "Opened");
        EXPECT_NE(popup->BoxModel()->BoxObject(), nullptr);
        popup->Close(true);
        // Asked right after closing and before the next frame, while the test can still reach the
        // layer. The release has to happen within Close itself.
        EXPECT_EQ(popup->BoxModel()->BoxObject(), nullptr) << "the model is released on close";
        Frames(1);
    }
}

// The crate exists for arena_2 alone, while the opener's faction looks in arena_1. The name stays
// empty as well, although the grade row "normal" is there, so it depends on finding the crate.
TEST_F(RewardInfoPopupsTest, ACrateMissingInTheFactionsArenaShowsNoContentsAndNoModel)
{
    AddCrate(Torka::ArenaType::arena_2, "normal", {10, 20}, {1, 1, 1});
    auto* popup = manager->AddLayer<AttendanceBoxInfoPopupUI>(AttendanceBoxInfoPopupUI::EventTemplateName);
    popup->Init(tab->Datayard(), "normal");
    EXPECT_EQ(Key(popup, popup->Datayard(), "RewardGold"), Of(std::string()));
    EXPECT_EQ(Key(popup, popup->Datayard(), "HaveHighCards"), Of(false));
    EXPECT_EQ(Key(popup, popup->Datayard(), "BoxName"), Of(std::string()));
    // The widget is present in any case; what stays empty is the model inside it.
    ASSERT_NE(popup->BoxModel(), nullptr);
    EXPECT_EQ(popup->BoxModel()->BoxObject(), nullptr);
}

// Runs without the fixture, since the function needs nothing but a crate and a rarity.
TEST(AttendanceBoxInfoPopupUIFixCards, RarityNoneSumsTheFirstThreeEntriesOthersTakeRarityMinusTwo)
{
    struct Case
    {
        CardRarity rarity;
        std::vector<int32_t> fix;
        int32_t expected;
    };
    // With {3, 2, 1} rare reads entry 0, elite entry 1 and epic entry 2, giving 3, 2 and 1. The
    // sum for none is 3 + 2 + 1 = 6 and leaves out the 9 in fourth place. Common has no entry, and
    // epic with a list of two would read past its end; both give 0.
    const Case cases[] = {
        {CardRarity::none, {3, 2, 1, 9}, 6}, {CardRarity::common, {3, 2, 1}, 0},
        {CardRarity::rare, {3, 2, 1}, 3},    {CardRarity::elite, {3, 2, 1}, 2},
        {CardRarity::epic, {3, 2, 1}, 1},    {CardRarity::epic, {3, 2}, 0},
        {CardRarity::none, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int32_t>(c.rarity));
        Torka::RewardBoxData box;
        box.fixCountInUI = c.fix;
        EXPECT_EQ(AttendanceBoxInfoPopupUI::GetFixCardCount(box, c.rarity), c.expected);
    }
}

TEST_F(RewardInfoPopupsTest, TheGoldAndGemFormColoursAndTitlesByKindOnly)
{
    struct Case
    {
        RewardType kind;
        Storage color;
        Storage title;
    };
    // The same icon is passed in all cases, so colour and title can come just from the kind. Box
    // has neither: the two keys read as unpublished, while icon and amount are still set.
    const Case cases[] = {
        {RewardType::Gold, Of(std::string("C9A554")), Of(std::string("Gold"))},
        {RewardType::Gem, Of(std::string("B6D3FF")), Of(std::string("Gems"))},
        {RewardType::Box, kNone, kNone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int32_t>(c.kind));
        auto* popup =
            manager->AddLayer<AttendanceGoldGemInfoPopUpUI>(AttendanceGoldGemInfoPopUpUI::TemplateName);
        popup->Init(tab->Datayard(), "icon_gold", 250, c.kind);
        EXPECT_EQ(Key(popup, popup->Datayard(), "icon"), Of(std::string("icon_gold")));
        // A number in this form; the pass and card forms publish a finished text such as "30 days"
        // or "X 5".
        EXPECT_EQ(Key(popup, popup->Datayard(), "AmountLabel"), Of(250));
        EXPECT_EQ(Key(popup, popup->Datayard(), "Color"), c.color);
        EXPECT_EQ(Key(popup, popup->Datayard(), "Title"), c.title);
        popup->Close(true);
        Frames(1);
    }
}

// The pass is recognised by a part of its text, so what follows the name does not matter. An
// unknown pass loses its title alone and keeps the colour and the number of days.
TEST_F(RewardInfoPopupsTest, ThePassFormNamesThePassItsTextContains)
{
    struct Case
    {
        const char* pass;
        Storage title;
    };
    const Case cases[] = {
        {"CommanderPass*30*1", Of(std::string("Commander Pass"))},
        {"TorkaPass*30*1", Of(std::string("Torka Pass"))},
        {"SomeOtherPass", kNone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pass);
        auto* popup =
            manager->AddLayer<AttendanceGoldGemInfoPopUpUI>(AttendanceGoldGemInfoPopUpUI::TemplateName);
        popup->InitPass(tab->Datayard(), "icon_pass", 30, c.pass);
        EXPECT_EQ(Key(popup, popup->Datayard(), "Color"), Of(std::string("B6D3FF")));
        EXPECT_EQ(Key(popup, popup->Datayard(), "AmountLabel"), Of(std::string("30 days")));
        EXPECT_EQ(Key(popup, popup->Datayard(), "Title"), c.title);
        popup->Close(true);
        Frames(1);
    }
}

TEST_F(RewardInfoPopupsTest, TheCardFormTitlesTheRarityOfTheGradeAndDrawsTheIconAt160)
{
    struct Case
    {
        const char* grade;
        const char* title;
    };
    // The rarities are tested from the lowest: a grade naming two takes the lower.
    const Case cases[] = {{"cardCommon", "Common"}, {"cardRare", "Rare"},     {"cardElite", "Elite"},
                          {"cardEpic", "Epic"},     {"cardRareEpic", "Rare"}, {"cardMixed", ""}};
    // "cardRareEpic" contains two rarities and is titled "Rare", the lower one; "cardMixed"
    // contains none, and its title stays empty while colour, amount and icon are set as usual.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.grade);
        auto* popup =
            manager->AddLayer<AttendanceGoldGemInfoPopUpUI>(AttendanceGoldGemInfoPopUpUI::TemplateName);
        popup->InitCard(tab->Datayard(), "icon_card", 5, c.grade);
        EXPECT_EQ(Key(popup, popup->Datayard(), "Color"), Of(std::string("FFFFFF")));
        EXPECT_EQ(Key(popup, popup->Datayard(), "AmountLabel"), Of(std::string("X 5")));
        EXPECT_EQ(Key(popup, popup->Datayard(), "Title"), Of(std::string(c.title)));
        ASSERT_NE(popup->IconSprite(), nullptr);
        EXPECT_EQ(popup->IconSprite()->Width, 160);
        EXPECT_EQ(popup->IconSprite()->Height, 160);
        popup->Close(true);
        Frames(1);
    }
}

// Three conditions decide a flag: the faction is held, it has an arena, and that arena has the
// crate. US meets all three and reads true; GE fails on the arena and SU on the crate, so both
// read false. GO is not held and gets no key at all.
TEST_F(RewardInfoPopupsTest, TheFactionChoiceFlagsOnlyHeldFactionsWithAnArenaAndTheCrate)
{
    AddCrate(Torka::ArenaType::arena_1, "normal", {1, 1}, {});
    auto& factions = Torka::GetAccount()->Factions;
    auto ge = Torka::AccountFaction::Create(Faction::GE, 0);  // arena 0
    factions[Faction::GE] = ge;
    auto su = Torka::AccountFaction::Create(Faction::SU, 0);
    su->ArenaNum = Torka::ArenaType::arena_2;  // no such crate in arena 2
    factions[Faction::SU] = su;

    std::vector<Faction> chosen;
    auto* popup = manager->AddLayer<AttendanceSelectFactionUI>(AttendanceSelectFactionUI::TemplateName);
    // The callback adds each choice to `chosen`, so the test sees both which faction was passed on
    // and that it came exactly once.
    popup->Init(nullptr, tab->Datayard(), "normal", [&](Faction f) { chosen.push_back(f); });
    const auto* node = popup->Datayard();
    EXPECT_EQ(Key(popup, node, "NoFaction_US"), Of(true));
    EXPECT_EQ(Key(popup, node, "NoFaction_GE"), Of(false));
    EXPECT_EQ(Key(popup, node, "NoFaction_SU"), Of(false));
    EXPECT_EQ(Key(popup, node, "NoFaction_GO"), kNone) << "a faction not held gets no key";
    // The actions are bound whatever the flags say, even for GO, which has no flag.
    for (const char* action : {"Click_Faction_US", "Click_Faction_GE", "Click_Faction_SU", "Click_Faction_GO",
                               "PurchasePopupClose"})
        EXPECT_NE(node->Get(action).AsCallable(), nullptr) << action;

    // The layer passes even a flagged-off faction on, after closing.
    Press(*node, "Click_Faction_GE");
    EXPECT_EQ(chosen, std::vector<Faction>{Faction::GE});
    // Checked with no frame after the press: the action itself has removed the layer from the
    // manager.
    EXPECT_EQ(manager->GetLayer<AttendanceSelectFactionUI>(), nullptr);
}

TEST_F(RewardInfoPopupsTest, TheRulesPopupClosesThroughItsCloseAction)
{
    auto* popup = manager->AddLayer<AttendanceInfoPopupUI>(AttendanceInfoPopupUI::TemplateName);
    popup->Init(tab->Datayard());
    ASSERT_NE(popup->Datayard(), nullptr);
    // Parented to the opener's node, which lets the opener's values be read through the pop-up's
    // own node.
    EXPECT_EQ(popup->Datayard()->Parent(), tab->Datayard());
    // Drops the sounds made so far, so that whatever is found at the end came from the close
    // action.
    sounds.clear();
    Press(*popup->Datayard(), "Close");
    EXPECT_EQ(manager->GetLayer<AttendanceInfoPopupUI>(), nullptr);
    EXPECT_FALSE(sounds.empty()) << "the second UI sound";
}

}  // namespace
}  // namespace TorkaTest
