// The troop popup over the deck tab's US cards: the shown deck (cards, average MP, skill slots), the
// passive lines, the copy into a preset with and without presets, a deck the player cannot build, the
// details it opens, and the challenge form's troop of the next step.
#include "UI/Deck/DeckTabFixture.h"

#include "Scripts/Share/AccountRecords.h"
#include "Scripts/Share/DeckDataSerializer.h"
#include "Scripts/Share/GameDataContent.h"
#include "Scripts/Share/MatchInfoData.h"
#include "Scripts/System/LobbyShell.h"
#include "Scripts/System/TorkaString.h"
#include "Scripts/System/TorkaUtil.h"
#include "Scripts/UI/Challenge/ChallengeTroopPopupUI.h"
#include "Scripts/UI/DetailInfo/DetailInfoSkillUI.h"
#include "Scripts/UI/DetailInfo/DetailInfoUnitUI.h"
#include "Scripts/UI/Tooltip/Tooltip.h"
#include "Scripts/UI/Tooltip/Tooltip_ButtonUI.h"

#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace TorkaTest {
namespace {

using Storage = Nimbra::NimbraValue::Storage;
using Torka::ChallengeTroopPopupUI;
using Torka::CmdrSkillKind;

// Runs the troop popup as a player would meet it: a test builds a battle deck or a challenge from
// game data rows, opens the popup on it, reads the values it publishes and invokes the actions it
// publishes, then looks at the layers opened and the "deck" requests the server received. The
// helpers share one popup pointer, so Open or OpenChallenge has to run before Key, Has, Press or
// Shown. Requests are counted from a mark that Forget moves, which lets one test run several cases
// against the same server.
constexpr const char* kBasic = "US_Cmdr_B_Basic";
constexpr const char* kActive = "US_Cmdr_A_Fire";
constexpr const char* kPassive1 = "US_Cmdr_P_One";
constexpr const char* kPassive2 = "US_Cmdr_P_Two";

class ChallengeTroopPopupUITest : public DeckTabFixture
{
protected:
    void SetUp() override
    {
        DeckTabFixture::SetUp();
        // A fatal failure here makes GoogleTest skip the test body, while TearDown still runs.
        ASSERT_TRUE(UseProjectStrings());
        auto& sheet = *Torka::GetGameData()->BattleDatasheet;
        for (const auto& [id, kind] :
             {std::pair{kBasic, CmdrSkillKind::basic}, std::pair{kActive, CmdrSkillKind::active},
              std::pair{kPassive1, CmdrSkillKind::passive}, std::pair{kPassive2, CmdrSkillKind::passive}}) {
            auto skill = std::make_shared<Torka::CmdrSkillData>();
            skill->id = id;
            // The map grows by one with each new id, so the four rows get distinct, consecutive
            // indices: a sheet that held 10 skills would give 510 to 513.
            skill->_index = static_cast<int32_t>(sheet.CmdrSkillData.size()) + 500;
            skill->icon = std::string("Icon_") + id;
            skill->category = "US_Cmdr";
            skill->kind = kind;
            skill->line = 1;
            skill->depth = kind == CmdrSkillKind::passive ? 1 : 0;
            sheet.CmdrSkillData[id] = skill;
        }
        // Has to follow the loop, so that the indices are built with the four new rows in the
        // sheet, and comes before the lobby opens on that data.
        sheet.BuildIndices();
        OpenLobby();
        Torka::LobbyShell::Reset();
        // The call is static and so not tied to this fixture's lifetime; it is made at both ends
        // of a test so that no remembered tooltip passes from one test to the next.
        Torka::Tooltip::ForgetPrevTooltip();
    }
    void TearDown() override
    {
        Torka::Tooltip::ForgetPrevTooltip();
        DeckTabFixture::TearDown();
    }

    // A battle deck of the battle sheet's rows: commander, cards (levels 1, 2, ...) and skills.
    static std::shared_ptr<Torka::RunningDeckData> Running(const std::string& category,
                                                           const std::vector<std::string>& cards,
                                                           const std::vector<std::string>& skills)
    {
        // Every lookup below uses at(), which throws for an unknown id, so the category, card and
        // skill rows have to be in the sheet before this is called.
        const auto& sheet = *Torka::GetGameData()->BattleDatasheet;
        auto deck = std::make_shared<Torka::RunningDeckData>();
        deck->CmdrData = sheet.CmdrCategoryData.at(category);
        for (const std::string& id : cards) {
            deck->Cards.push_back(sheet.CardData.at(id));
            // The level is the number of levels so far plus one: the first card gets 1, the fourth
            // gets 4. Each slot thus has its own level, and a test can tell which card a published
            // level belongs to.
            deck->CardLevels.push_back(static_cast<int32_t>(deck->CardLevels.size()) + 1);
        }
        for (const std::string& id : skills)
            deck->Skills.push_back(sheet.CmdrSkillData.at(id));
        return deck;
    }
    // Opens the deck form with faction level 7, the number a test then expects under
    // "FactionLevel". The popup member is replaced on each call, and two frames pass before the
    // caller reads from it.
    ChallengeTroopPopupUI& Open(const std::shared_ptr<Torka::RunningDeckData>& deck, bool showCopy = true)
    {
        popup = manager->AddLayer<ChallengeTroopPopupUI>("Challenge_Troop_Popup");
        popup->Init(nullptr, deck, 7, showCopy);
        Frames(2);
        return *popup;
    }
    // Opens the challenge form. The callback captures the fixture and only counts, so a test can
    // check both that the battle was started and that it was started once.
    ChallengeTroopPopupUI& OpenChallenge(const std::shared_ptr<Torka::ChallengeData>& challenge)
    {
        popup = manager->AddLayer<ChallengeTroopPopupUI>("Challenge_Troop_Popup");
        popup->Init(nullptr, challenge, [this] { ++battles; });
        Frames(2);
        return *popup;
    }
    Storage Key(const std::string& key) const { return popup->Datayard()->Get(key).Value(); }
    // Looks in the item map itself, so a key that was never published can be told from one
    // published with an empty value.
    bool Has(const std::string& key) const { return popup->Datayard()->Data()->GetItems().count(key) != 0; }
    void Press(const std::string& key, std::vector<Nimbra::NimbraValue> args = {})
    {
        const Nimbra::NimbraValue action = popup->Datayard()->Get(key);
        // An ASSERT in a helper leaves only the helper: after a missing action the test is marked
        // failed but its next lines still run.
        ASSERT_NE(action.AsCallable(), nullptr) << key;
        action.AsCallable()->Invoke(args);
    }
    // The row stays in the game data for the rest of the test, so a case that needs presets shut
    // has to run before the first call. The condition is faction level 1.
    void OpenPresets()
    {
        auto open = std::make_shared<Torka::ContentsOpenData>();
        open->category = Torka::ContentsOpenCategory::cmdrPreset;
        open->openCondition = Torka::ContentsOpenCondition::factionLevel;
        open->openConditionValue = 1;
        Torka::GetGameData()->ContentsOpenData[Torka::ContentsOpenData::Key(open->category, "")] = open;
    }
    // The copies sent since the last Forget.
    std::vector<Torka::C_Deck> SentDecks() const
    {
        std::vector<Torka::C_Deck> decks;
        const auto requests = server->Requests();
        // Starts at the mark, so earlier requests are skipped, and passes over those with another
        // path. With a mark of 5 and 7 requests, only numbers 5 and 6 are looked at.
        for (std::size_t i = seen; i < requests.size(); ++i)
            if (const TorkaServer::ServedRequest& request = requests[i]; request.Path == "deck")
                decks.push_back(TorkaServer::ReadRecord<Torka::C_Deck>(request));
        return decks;
    }
    // Builds the line that Recorded is asked for from the string table, so the test holds whatever
    // wording the table has for this message.
    static std::string CantCopyDeck()
    {
        return "ShowNotify: " + Torka::String()->SystemMessage("CantCopyDeck") + " [fail]";
    }

    // Nothing is removed from the server; the mark moves to the end of its list, and SentDecks
    // then starts empty.
    void Forget() { seen = server->Requests().size(); }
    // Whether the template's widget at that path under the popup is shown.
    bool Shown(const std::string& path) const
    {
        const Host::SceneObject* widget = popup->Owner().Find(path);
        // Reported here because a missing widget returns false, which would otherwise satisfy an
        // EXPECT_FALSE at the caller. A mistyped path therefore fails either way.
        EXPECT_NE(widget, nullptr) << path;
        // Takes the parents into account: a widget that is itself active under an inactive parent
        // counts as not shown.
        return widget != nullptr && widget->ActiveInHierarchy();
    }

    // Not owned here. After Close it is not to be used until the next Open or OpenChallenge has
    // set it again.
    ChallengeTroopPopupUI* popup = nullptr;
    int32_t battles = 0;
    // Index of the first request that SentDecks looks at.
    std::size_t seen = 0;
};

TEST_F(ChallengeTroopPopupUITest, EightCardsOfThreeToSevenMpAverageFourPointSixInTheLanguagesSeparator)
{
    // The costs add up to 37, and 37 / 8 = 4.625, which is shown with one decimal as 4.6.
    const int32_t costs[] = {3, 3, 4, 4, 5, 5, 6, 7};
    std::vector<std::string> cards;
    for (int32_t i = 0; i < 8; ++i) {
        const std::string id = "US_T" + std::to_string(i + 1);
        // Only the last card is elite, so "CardRarity_8" shows that the rarity is taken from the
        // card of that slot.
        AddCard({id.c_str(), costs[i], i == 7 ? Torka::CardRarity::elite : Torka::CardRarity::common,
                 Torka::ArenaType::arena_0});
        cards.push_back(id);
    }
    for (const auto& [separator, average] : {std::pair{"dot", "4.6"}, std::pair{"comma", "4,6"}}) {
        SCOPED_TRACE(separator);
        const auto file = Torka::Test::kDataDir / "Strings" / "strings.csv";
        std::string csv = Torka::Test::ReadText(file);
        const std::string dot = "_Internal.Setting.DecimalSeparator,dot,dot";
        // Needed before the replace: with npos as its position, std::string::replace would throw
        // instead of giving a readable failure.
        ASSERT_NE(csv.find(dot), std::string::npos);
        // Both values of the row are replaced, and the text is read afresh from the file in each
        // round, so the "comma" round again finds the "dot" row to replace.
        csv.replace(csv.find(dot), dot.size(),
                    std::string("_Internal.Setting.DecimalSeparator,") + separator + "," + separator);
        // The table has to be saved before the reload below, which would otherwise not see this
        // round's separator.
        ASSERT_TRUE(Torka::TorkaUtil::Save(Torka::TorkaUtil::StringTableFile,
                                           Torka::StringTableDepot::FromCsv(csv, file.string())));
        Torka::String()->ApplyChanges(nullptr);  // the saved table is read again
        Torka::String()->Init();

        Open(Running("US_Cmdr", cards, {}));
        EXPECT_EQ(Key("AverageMp"), Storage(std::string(average)));
        EXPECT_EQ(Key("Category"), Storage(std::string("US_Cmdr")));
        EXPECT_EQ(Key("Faction"), Storage(std::string("US")));
        EXPECT_EQ(Key("FactionLevel"), Storage(7));
        EXPECT_EQ(Key("Card_1"), Storage(std::string("US_T1")));
        EXPECT_EQ(Key("Level_3"), Storage(3)) << "the deck's own levels";
        EXPECT_EQ(Key("Card_8"), Storage(std::string("US_T8")));
        EXPECT_EQ(Key("CardRarity_8"), Storage(std::string("elite")));
        // The popup is closed and given two frames to go, so the next round does not open on top
        // of it.
        popup->Close(true);
        Frames(2);
    }
}

TEST_F(ChallengeTroopPopupUITest, OneActiveSkillLeavesTheSecondSlotFreeAndTheBasicSkillIsNotShown)
{
    // The slots go by the skill's kind, not by its place in the deck: kActive is second in the
    // list yet fills active slot 1, and kPassive1 is third yet fills passive slot 1.
    Open(Running("US_Cmdr", kDeck, {kBasic, kActive, kPassive1, kPassive2}));
    EXPECT_EQ(Key("EnableActiveSlot_1"), Storage(true));
    EXPECT_EQ(Key("ActiveSkill_1"), Storage(std::string(kActive)));
    EXPECT_EQ(Key("ActiveSkillIcon_1"), Storage(std::string("Icon_") + kActive));
    // A free slot still publishes its keys, with empty texts for the id and the icon.
    EXPECT_EQ(Key("EnableActiveSlot_2"), Storage(false));
    EXPECT_EQ(Key("ActiveSkill_2"), Storage(std::string()));
    EXPECT_EQ(Key("ActiveSkillIcon_2"), Storage(std::string()));
    EXPECT_EQ(Key("PassiveSkill_1"), Storage(std::string(kPassive1)));
    EXPECT_EQ(Key("PassiveSkill_2"), Storage(std::string(kPassive2)));
    // Had the basic skill been counted among the passives, the two passive skills would fill slots
    // 2 and 3 instead of 1 and 2.
    EXPECT_EQ(Key("PassiveSkill_3"), Storage(std::string())) << "the basic skill takes no passive slot";
    EXPECT_EQ(Key("PassiveSkillIcon_3"), Storage(std::string()));

    // A free slot opens nothing; the skill of slot 1 its detail, with the deck's skills applied.
    Press("ShowDetailActiveSkillInfo_2", {Nimbra::NimbraValue(2)});
    Frames(2);
    EXPECT_EQ(manager->GetLayer<Torka::DetailInfoSkillUI>(), nullptr);
    Press("ShowDetailActiveSkillInfo_1", {Nimbra::NimbraValue(1)});
    Frames(2);
    const Torka::DetailInfoSkillUI* skill = manager->GetLayer<Torka::DetailInfoSkillUI>();
    // Stops the test here, as the next line reads through the pointer.
    ASSERT_NE(skill, nullptr);
    EXPECT_EQ(skill->Datayard()->Get("IsShowActionBtn").Value(), Storage(false))
        << "the commander panel is shut";
}

TEST_F(ChallengeTroopPopupUITest, APassiveLinePressedTwiceFoldsAgainAndTheOthersKeepTheirState)
{
    Open(Running("US_Cmdr", kDeck, {kPassive1, kPassive2}));
    // All four lines begin folded, including 3 and 4, for which this deck has no skill.
    for (int32_t line = 1; line <= 4; ++line)
        EXPECT_EQ(Key("PassiveSkillInfo_" + std::to_string(line)), Storage(false)) << line;
    Press("ShowDetailPassiveSkillInfo_2", {Nimbra::NimbraValue(2)});
    Press("ShowDetailPassiveSkillInfo_3", {Nimbra::NimbraValue(3)});
    EXPECT_EQ(Key("PassiveSkillInfo_2"), Storage(true));
    Press("ShowDetailPassiveSkillInfo_2", {Nimbra::NimbraValue(2)});
    EXPECT_EQ(Key("PassiveSkillInfo_2"), Storage(false));
    EXPECT_EQ(Key("PassiveSkillInfo_3"), Storage(true));
    EXPECT_EQ(Key("PassiveSkillInfo_1"), Storage(false));
    EXPECT_EQ(Key("PassiveSkillInfo_4"), Storage(false));
}

TEST_F(ChallengeTroopPopupUITest, WithoutPresetsTheCopyGoesToPresetZeroWithThemTheTooltipOffersZeroToTwo)
{
    struct Case
    {
        const char* what;
        bool presets;
        int32_t chosen;  // the tooltip's choice; -1: no tooltip
    };
    // The case without presets has to be first, since the row added by OpenPresets is not taken
    // out again between rounds.
    for (const Case& c : {Case{"no presets", false, -1}, Case{"presets, third chosen", true, 2},
                          Case{"presets, first chosen", true, 0}}) {
        SCOPED_TRACE(c.what);
        if (c.presets)
            OpenPresets();
        // Leaves the copies of earlier rounds out of the count, so that exactly one is expected in
        // each round.
        Forget();
        // The basic skill is the deck's only skill, so any skill found in the copied deck would
        // have to be this one.
        Open(Running("US_Cmdr", kDeck, {kBasic}));
        ASSERT_EQ(Key("EnableDeckCopy"), Storage(true));
        // The shared template shows the troop's copy button and none of the deck chooser's controls.
        EXPECT_TRUE(Shown("Frame/Troop/DeckCopy"));
        EXPECT_FALSE(Shown("Frame/Troop/DeckCopy/Dimmed"));
        for (const char* chooser : {"Frame/Headers", "Frame/Presets", "Frame/ShowAdsButton", "Frame/Apply"})
            EXPECT_FALSE(Shown(chooser)) << chooser;
        Press("DeckCopy");
        // Lets the press run its course before the test looks for either result, the tooltip or
        // the request.
        RunUntilIdle();
        Torka::Tooltip_ButtonUI* bubble = manager->GetLayer<Torka::Tooltip_ButtonUI>();
        EXPECT_EQ(bubble != nullptr, c.presets);
        if (c.presets) {
            ASSERT_NE(bubble, nullptr);
            EXPECT_TRUE(SentDecks().empty()) << "nothing before a choice";
            Nimbra::NimbraDatayard* node = bubble->Datayard();
            ASSERT_NE(node, nullptr);
            EXPECT_EQ(node->Get("PopupType").Value(), Storage(std::string("DeckCopy_Button")));
            EXPECT_EQ(node->Get("PopupTitle").Value(), Storage(Torka::TextOrId("Tooltip.DeckCopy.Title")))
                << "the anchor's own title";
            // The actions are numbered from 1 and the presets from 0: the choice 2 presses
            // "OnAction3" and has to arrive as PresetIndex 2.
            const Nimbra::NimbraValue choice = node->Get("OnAction" + std::to_string(c.chosen + 1));
            ASSERT_NE(choice.AsCallable(), nullptr);
            std::vector<Nimbra::NimbraValue> none;
            choice.AsCallable()->Invoke(none);
            RunUntilIdle();
        }
        const auto sent = SentDecks();
        // Fatal, because sent[0] is read next; it also catches a copy that is sent twice.
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].PresetIndex, c.presets ? c.chosen : 0);
        // The deck is decoded with the same sheet the popup worked from, so the comparison is by
        // card ids and not by the encoded text.
        const auto copied =
            Torka::DeckDataSerializer::FromBase64(sent[0].DeckBase64, *Torka::GetGameData()->BattleDatasheet);
        ASSERT_NE(copied, nullptr);
        EXPECT_EQ(copied->Category, "US_Cmdr");
        EXPECT_EQ(copied->Cards, std::optional<std::vector<std::string>>(kDeck));
        // A deck without skills may come back with the field absent or with an empty list; both
        // are accepted.
        EXPECT_TRUE(!copied->Skills.has_value() || copied->Skills->empty())
            << "the basic skill is not copied";
        popup->Close(true);
        Frames(2);
    }
}

TEST_F(ChallengeTroopPopupUITest, ADeckThePlayerCannotBuildOnlyShowsCantCopyDeck)
{
    // The player's current commander is the US one, so in the first case the cards are fine and
    // only the deck's category stands in the way.
    Torka::GetLocalData()->CurrentCategory = "US_Cmdr";
    std::vector<std::string> lacking = kDeck;
    // Changes a copy, leaving kDeck as it is for the first case. The card is in the sheet, as
    // Running looks it up there, but the player does not own it.
    lacking.back() = "US_N1";
    struct Case
    {
        const char* what;
        const char* category;
        std::vector<std::string> cards;
    };
    for (const Case& c : {Case{"another faction's commander", "GE_Cmdr", kDeck},
                          Case{"a card not owned", "US_Cmdr", lacking}}) {
        SCOPED_TRACE(c.what);
        Forget();
        // Clears what the previous round recorded; otherwise its message would satisfy the
        // Recorded check of the second case.
        Torka::LobbyShell::Reset();
        Open(Running(c.category, c.cards, {}));
        EXPECT_EQ(Key("EnableDeckCopy"), Storage(false));
        // The action is published even though "EnableDeckCopy" is false: the press is answered
        // with the notice, and neither a request nor a tooltip follows.
        Press("DeckCopy");
        RunUntilIdle();
        EXPECT_TRUE(Recorded(CantCopyDeck()));
        EXPECT_TRUE(SentDecks().empty());
        EXPECT_EQ(manager->GetLayer<Torka::Tooltip_ButtonUI>(), nullptr);
        popup->Close(true);
        Frames(2);
    }
}

TEST_F(ChallengeTroopPopupUITest, ACardsDetailIsTheChallengeTroopsWithTheDecksCategoryAndLevel)
{
    Open(Running("US_Cmdr", kDeck, {kActive}));
    // The key counts cards from 1, so it opens kDeck[3], to which Running gave level 4.
    Press("ShowDetailUnitInfo_4");
    Frames(2);
    const Torka::DetailInfoUnitUI* detail = manager->GetLayer<Torka::DetailInfoUnitUI>();
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->Param().Access, Torka::DetailInfoUnitUIAccess::ChallengeTroop);
    EXPECT_EQ(detail->Param().CardId, kDeck[3]);
    EXPECT_EQ(detail->Param().CardLevel, 4);
    EXPECT_EQ(detail->Param().Category, std::optional<std::string>("US_Cmdr"));
    EXPECT_TRUE(detail->Param().IsAffectBySkill);
}

TEST_F(ChallengeTroopPopupUITest, TheChallengeFormShowsTheFirstTroopOfTheNextStepOrNothing)
{
    auto& data = *Torka::GetGameData();
    auto challenge = std::make_shared<Torka::ChallengeData>();
    challenge->id = "ch_troop";
    challenge->mode = Torka::ChallengeMode::deck;
    auto step = std::make_shared<Torka::ChallengeDeckModeData>();
    step->setId = "troop_set";
    step->step = 3;
    step->userKind[Torka::Faction::US] = "troop_US";
    // The key is taken from the row itself, so the fields are filled in before KeySelect is
    // called.
    data.ChallengeDeckModeData[step->KeySelect()] = step;
    // "other" is added first but has another kind, so it must be passed over. "first" and "second"
    // both match the US kind; their different categories and levels (9 and 6) show which of them
    // was taken.
    for (const auto& [name, category, level] :
         {std::tuple{"other", "US_Cmdr2", 4}, std::tuple{"first", "US_Cmdr", 9},
          std::tuple{"second", "US_Cmdr2", 6}}) {
        auto deck = std::make_shared<Torka::AIDeckData>();
        deck->name = name;
        deck->kind = std::string(name) == "other" ? "troop_GE" : "troop_US";
        deck->category = category;
        deck->factionLevel = level;
        deck->cmdrBasic = kBasic;
        // The empty second entry must not take a slot, which "EnableActiveSlot_2" shows below.
        deck->cmdrActive = {kActive, ""};
        deck->card = kDeck;
        // Only the last level differs, so "Level_8" shows that the levels keep their order.
        deck->level = {10, 10, 10, 10, 10, 10, 10, 11};
        data.ChallengeDeckList[name] = deck;
    }

    struct Case
    {
        const char* what;
        bool status;
        int32_t wins;
        const char* options;
        const char* stageIcon;  // null: none published
        const char* category;   // null: no deck shown
    };
    // The step shown is the number of wins plus one. Two wins give step 3, which has a row; no
    // wins give step 1, which has an icon but no row and so no deck. With another set the step is
    // still 3 and its icon is published, but no row matches.
    for (const Case& c : {Case{"two wins: step 3", true, 2, "troop_set", "Challenge_Stage_03", "US_Cmdr"},
                          Case{"no status", false, 0, "troop_set", nullptr, nullptr},
                          Case{"no row for step 1", true, 0, "troop_set", "Challenge_Stage_01", nullptr},
                          Case{"another set", true, 2, "other_set", "Challenge_Stage_03", nullptr}}) {
        SCOPED_TRACE(c.what);
        // A new object in each round, so that the status of the round before does not remain in
        // the case that has none.
        Us().ChallengeInfo = std::make_shared<Torka::ChallengeInfo>();
        if (c.status) {
            Torka::ChallengeInfo::ModeStatus status;
            // The wins are counted in whole units of DelimUnit: two wins make 2 * DelimUnit + 1.
            status.BitValue = c.wins * Torka::ChallengeInfo::ModeStatus::DelimUnit + 1;
            status.Options = c.options;
            Us().ChallengeInfo->ActiveMode[challenge->id] = status;
        }
        OpenChallenge(challenge);
        // Published in every case, even when there is no status or no deck to show.
        EXPECT_TRUE(Has("Apply"));
        EXPECT_EQ(Has("StageIcon"), c.stageIcon != nullptr);
        if (c.stageIcon != nullptr) {
            EXPECT_EQ(Key("StageIcon"), Storage(std::string(c.stageIcon)));
            EXPECT_EQ(Key("IsShowDeckCopy"), Storage(false));
        }
        // The first card stands for the whole deck: without a matching troop its key is not
        // published at all.
        EXPECT_EQ(Has("Card_1"), c.category != nullptr);
        if (c.category != nullptr) {
            EXPECT_EQ(Key("Category"), Storage(std::string(c.category)));
            EXPECT_EQ(Key("FactionLevel"), Storage(9)) << "the troop's own level";
            EXPECT_EQ(Key("Level_8"), Storage(11));
            EXPECT_EQ(Key("ActiveSkill_1"), Storage(std::string(kActive)));
            EXPECT_EQ(Key("EnableActiveSlot_2"), Storage(false)) << "an empty id is left out";
        }
        popup->Close(true);
        Frames(2);
    }

    // "Apply" closes the popup, then starts the battle.
    OpenChallenge(challenge);
    EXPECT_TRUE(Shown("Frame/Apply"));
    EXPECT_FALSE(Shown("Frame/Troop/DeckCopy"));
    // The data is still that of the last case, which shows no deck, so "Apply" works without one.
    Press("Apply");
    Frames(20);
    // The rounds above never pressed "Apply", so the count was still 0 before this press.
    EXPECT_EQ(battles, 1);
    EXPECT_EQ(manager->GetLayer<ChallengeTroopPopupUI>(), nullptr);
}

}  // namespace
}  // namespace TorkaTest
