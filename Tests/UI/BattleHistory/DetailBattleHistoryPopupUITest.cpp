// The replay detail popups: each player's cards and commander skills under their keys, the copy check of
// the history and featured forms, and the unit detail of a foreign card opened as a lend-lease unit.
#include "UI/BattleTabFixture.h"

#include "Scripts/Share/DatasheetCook.h"
#include "Scripts/Share/ReplayData.h"
#include "Scripts/System/TorkaString.h"
#include "Scripts/UI/BattleHistory/DetailBattleHistoryPopupUI.h"
#include "Scripts/UI/DetailInfo/DetailInfoUnitUI.h"
#include "Scripts/UI/Nimbra/NimbraModel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace TorkaTest {
namespace {

using Torka::DetailBattleHistoryPopupUI;
using Torka::MatchInfoData;

// Loaded on the first call and then shared by all tests of this fixture. Both the players' decks
// and the game data take their entries from this one instance, so the tests must treat it as
// read-only.
const std::shared_ptr<Torka::TorkaGameData>& DetailProjectData()
{
    static const auto data = Torka::DatasheetCook::LoadGameData(Torka::Test::kDataDir);
    return data;
}

// Opens the detail popups over a lobby whose game data holds the project's real battle sheet.
// Player and Match build a replay in memory from that sheet, with no blob and no server page
// involved. Open shows it, and Has, Text and Flag read the outcome from the popup's data node.
class DetailBattleHistoryPopupUITest : public BattleTabFixture
{
protected:
    void SetUp() override
    {
        BattleTabFixture::SetUp();
        ASSERT_TRUE(UseProjectStrings());
        OpenLobby();
        auto& data = *Torka::GetGameData();
        // The popups now work on the same sheet from which Player takes its commanders, cards and
        // skills, so the ids in the decks can be resolved.
        data.BattleDatasheet = DetailProjectData()->BattleDatasheet;
        data.CardRarityColorData = DetailProjectData()->CardRarityColorData;
    }
    // A player of this commander with these cards (all at `level`) and skills.
    static MatchInfoData::Player Player(const std::string& id, const std::string& category,
                                        const std::vector<std::string>& cards, int32_t level,
                                        const std::vector<std::string>& skills)
    {
        // All lookups use at(), so a misspelt commander, card or skill id throws while the player
        // is being built and does not yield a popup with a gap.
        const auto& sheet = *DetailProjectData()->BattleDatasheet;
        MatchInfoData::Player player;
        player.AccountId = id;
        player.UserName = id;
        player.FactionLevel = 3;
        player.DeckData = std::make_shared<Torka::RunningDeckData>();
        player.DeckData->CmdrData = sheet.CmdrCategoryData.at(category);
        for (const std::string& card : cards) {
            player.DeckData->Cards.push_back(sheet.CardData.at(card));
            // CardLevels runs parallel to Cards: the level at an index belongs to the card at the
            // same index, so the two must grow together.
            player.DeckData->CardLevels.push_back(level);
        }
        for (const std::string& skill : skills)
            player.DeckData->Skills.push_back(sheet.CmdrSkillData.at(skill));
        return player;
    }
    // Only the players are filled in; scores, finish time and setting keep their defaults, since
    // these tests look at decks.
    static std::shared_ptr<Torka::ReplayData> Match(std::vector<MatchInfoData::Player> players)
    {
        auto replay = std::make_shared<Torka::ReplayData>();
        replay->MatchInfo.Players = std::move(players);
        return replay;
    }
    // A value of the popup's own node, not one further up the chain.
    static bool Has(const Nimbra::NimbraDatayard& node, const std::string& key)
    {
        // Looks directly into the node's own items. A key that exists but holds no value counts as
        // absent, so a position that was cleared and one that was never published read the same.
        const auto& items = node.Data()->GetItems();
        const auto found = items.find(key);
        return found != items.end() && !std::holds_alternative<std::monostate>(found->second.Value());
    }
    // Reads through Get, which unlike Has can also find a value further up the chain. Anything
    // that is not text gives the marker.
    static std::string Text(const Nimbra::NimbraDatayard& node, const std::string& key)
    {
        const auto value = node.Get(key).Value();
        const auto* text = std::get_if<std::string>(&value);
        return text != nullptr ? *text : std::string("<not text>");
    }
    // Gives false for an absent key too; where that difference matters, the tests use Has.
    static bool Flag(const Nimbra::NimbraDatayard& node, const std::string& key)
    {
        const auto value = node.Get(key).Value();
        const auto* flag = std::get_if<bool>(&value);
        return flag != nullptr && *flag;
    }
    // relevant is an index into the match's players. That player is published under the "Player"
    // keys, the other one under the "Enemy" keys. With copy false, no deck is stored for copying.
    DetailBattleHistoryPopupUI& Open(const std::shared_ptr<Torka::ReplayData>& replay, bool copy,
                                     int32_t relevant)
    {
        auto* popup = manager->AddLayer<DetailBattleHistoryPopupUI>(DetailBattleHistoryPopupUI::TemplateName);
        popup->Init(nullptr, replay, copy, relevant);
        return *popup;
    }

    // Six cards, with US_Rifleman both first and last, so a duplicate has to keep both its
    // positions.
    const std::vector<std::string> usCards = {"US_Rifleman", "US_Gunner", "US_Bazooka",
                                              "US_Ranger",   "US_Jeep",   "US_Rifleman"};
    // One active skill followed by two passive ones whose depths fall from 2 to 1, so deck order
    // and depth order differ.
    const std::vector<std::string> usSkills = {"US_Hartley_A_Barrage", "US_Hartley_P_Supply",
                                               "US_Hartley_P_Reinforce"};
};

TEST_F(DetailBattleHistoryPopupUITest, CardsAndSkillsArePublishedUnderTheirPositionsAndDepths)
{
    struct Case
    {
        int32_t level;
        bool max;
    };
    // 14 and 15 lie on either side of the maximum card level.
    for (const Case& c : {Case{14, false}, Case{15, true}}) {
        const auto replay = Match({Player("MINE000001", "US_Hartley", usCards, c.level, usSkills),
                                   Player("RIVAL00001", "GE_Vossberg", {"GE_Grenadier"}, 1, {})});
        const Nimbra::NimbraDatayard& node = *Open(replay, false, 0).Datayard();
        // Eight positions are probed against six cards: 0 to 5 must be there, 6 and 7 must not.
        for (int32_t i = 0; i < 8; ++i) {
            const std::string n = std::to_string(i);
            EXPECT_EQ(Has(node, "PlayerCard_" + n), i < 6) << "position " << i;
            EXPECT_EQ(Has(node, "PlayerShowDetailUnitInfo_" + n), i < 6) << "position " << i;
        }
        EXPECT_EQ(Text(node, "PlayerCard_2"), "US_Bazooka");
        EXPECT_EQ(Text(node, "PlayerCardRarity_0"), "common");
        EXPECT_EQ(Flag(node, "PlayerIsMaxLevel_0"), c.max) << c.level;
        EXPECT_FALSE(Flag(node, "Player_IsActiveAce"));
        EXPECT_EQ(Text(node, "EnemyCard_0"), "GE_Grenadier");
        EXPECT_FALSE(Has(node, "EnemyCard_1"));
        // The first passive (depth 2) under 1, the second (depth 1) under 0; nothing under 2 and 3.
        EXPECT_EQ(Text(node, "PlayerPassiveSkill_1"), "US_Hartley_P_Supply");
        // The key is the skill's depth minus one and not its place in the deck: depth 2 goes under
        // 1, depth 1 under 0.
        EXPECT_EQ(Text(node, "PlayerPassiveSkill_0"), "US_Hartley_P_Reinforce");
        EXPECT_FALSE(Has(node, "PlayerPassiveSkill_2"));
        // The skill descriptions start folded in.
        EXPECT_FALSE(Flag(node, "PlayerPassiveSkillInfo_1"));
        // One active skill: position 1 has no icon; the enemy's deck has none at all.
        EXPECT_TRUE(Has(node, "PlayerActiveSkillIcon_0"));
        EXPECT_FALSE(Has(node, "PlayerActiveSkillIcon_1"));
        EXPECT_FALSE(Has(node, "EnemyActiveSkillIcon_0"));
        EXPECT_TRUE(Has(node, "EnemyShowDetailActiveSkillInfo_0")) << "an inert action";
    }
}

TEST_F(DetailBattleHistoryPopupUITest, APassiveSkillOfDepthThreeFirstInTheDeckIsPublishedUnderTwo)
{
    // The two skills have depths 3 and 1, so they land under 2 and 0, and 1 stays free although
    // the deck holds two passives.
    const auto replay = Match({Player("MINE000001", "SU_Orlov", {"US_Rifleman"}, 1,
                                      {"SU_Orlov_P_Vyuchka", "SU_Orlov_P_Conscripts"}),
                               Player("RIVAL00001", "GE_Vossberg", {"GE_Grenadier"}, 1, {})});
    Nimbra::NimbraDatayard& node = *Open(replay, false, 0).Datayard();
    EXPECT_EQ(Text(node, "PlayerPassiveSkill_2"), "SU_Orlov_P_Vyuchka");
    EXPECT_EQ(Text(node, "PlayerPassiveSkill_0"), "SU_Orlov_P_Conscripts");
    EXPECT_FALSE(Has(node, "PlayerPassiveSkill_1"));
    // Its toggle folds the description out and back.
    const Nimbra::NimbraCallable* toggle = node.Get("PlayerShowDetailPassiveSkillInfo_2").AsCallable();
    ASSERT_NE(toggle, nullptr);
    std::vector<Nimbra::NimbraValue> none;
    // The same action is invoked twice: the first call sets the flag, the second clears it again.
    toggle->Invoke(none);
    EXPECT_TRUE(Flag(node, "PlayerPassiveSkillInfo_2"));
    toggle->Invoke(none);
    EXPECT_FALSE(Flag(node, "PlayerPassiveSkillInfo_2"));
}

TEST_F(DetailBattleHistoryPopupUITest,
       TheHistoryFormStoresTheRelevantDeckOnlyWithCopyAndTheFeaturedFormChecksBoth)
{
    const auto mine = Player("MINE000001", "US_Hartley", usCards, 3, usSkills);
    const auto rival = Player("RIVAL00001", "GE_Vossberg", {"GE_Grenadier"}, 1, {"GE_Vossberg_P_Levy"});
    // The rival comes first, so the relevant index for the own deck is 1. A popup that simply took
    // player 0 would store the wrong deck.
    const auto replay = Match({rival, mine});
    {
        DetailBattleHistoryPopupUI& popup = Open(replay, false, 1);
        EXPECT_EQ(popup.MyDeck(), nullptr);
        EXPECT_FALSE(Flag(*popup.Datayard(), "IsShowDeckCopy"));
        // The number of recorded shell calls is compared before and after the press, so any notice
        // or popup it caused would show.
        const std::size_t calls = Torka::LobbyShell::Calls().size();
        popup.OnDeckCopyButton(true);
        EXPECT_EQ(Torka::LobbyShell::Calls().size(), calls) << "no deck, nothing happens";
        popup.Close(true);
    }
    {
        DetailBattleHistoryPopupUI& popup = Open(replay, true, 1);
        ASSERT_NE(popup.MyDeck(), nullptr);
        EXPECT_EQ(popup.MyDeck()->Category, "US_Hartley");
        // The card ids are stored in deck order, including the second US_Rifleman.
        EXPECT_EQ(*popup.MyDeck()->Cards, usCards);
        // Basic skills stay out; the others in deck order.
        EXPECT_EQ(*popup.MyDeck()->Skills, usSkills);
        // The history form offers only the relevant player's deck, even when copying is on.
        EXPECT_EQ(popup.EnemyDeck(), nullptr);
        popup.Close(true);
    }
    auto* featured = manager->AddLayer<DetailBattleHistoryPopupUI>(DetailBattleHistoryPopupUI::TemplateName);
    // The last argument is the winner's index. Player 0 is the GE rival, so this form shows him as
    // the Player and the US deck as the Enemy, the reverse of the two popups above.
    featured->InitFeaturedReplay(nullptr, replay, 0);
    const Nimbra::NimbraDatayard& node = *featured->Datayard();
    EXPECT_EQ(Text(node, "PlayerCard_0"), "GE_Grenadier") << "the winner is the Player";
    ASSERT_NE(featured->MyDeck(), nullptr);
    ASSERT_NE(featured->EnemyDeck(), nullptr);
    EXPECT_EQ(featured->MyDeck()->Category, "GE_Vossberg");
    EXPECT_TRUE(Flag(node, "IsShowEnemyDeckCopy"));
    // A GE deck does not fit the lobby's US faction: its copy is refused with the notice.
    EXPECT_FALSE(Flag(node, "EnableDeckCopy"));
    // The argument true selects the Player side's deck, here the GE one. The press is still
    // handled while copying is disabled and answers with the notice.
    featured->OnDeckCopyButton(true);
    EXPECT_TRUE(Recorded(
        "ShowNotify: This deck cannot be copied: it holds a commander or cards you do not have. [fail]"));
}

TEST_F(DetailBattleHistoryPopupUITest, AForeignUnitTheAccountDoesNotShareOpensAsALendLeaseUnit)
{
    const auto replay = Match({Player("MINE000001", "US_Hartley", {"US_Rifleman", "GE_Grenadier"}, 3, {}),
                               Player("RIVAL00001", "GE_Vossberg", {"GE_Grenadier"}, 1, {})});
    DetailBattleHistoryPopupUI& popup = Open(replay, false, 0);
    // Position 0 holds a card of the account's own faction, position 1 a GE card in the same US
    // deck. Only the second may open as a lend-lease unit.
    for (const auto& [position, lendLease] : {std::pair{0, false}, std::pair{1, true}}) {
        const Nimbra::NimbraCallable* show =
            popup.Datayard()->Get("PlayerShowDetailUnitInfo_" + std::to_string(position)).AsCallable();
        ASSERT_NE(show, nullptr);
        std::vector<Nimbra::NimbraValue> none;
        show->Invoke(none);
        const auto* detail = manager->GetLayer<Torka::DetailInfoUnitUI>();
        ASSERT_NE(detail, nullptr) << position;
        EXPECT_EQ(detail->Param().Access, Torka::DetailInfoUnitUIAccess::DetailBattleHistory);
        EXPECT_EQ(detail->IsLendPopupClick(), lendLease) << position;
        // The detail layer is closed and two frames pass, so that the next round's GetLayer
        // returns the newly opened one. The cast is needed because the pointer was taken as const.
        const_cast<Torka::DetailInfoUnitUI*>(detail)->Close(true);
        Frames(2);
    }
}

TEST_F(DetailBattleHistoryPopupUITest, TheTwoVersusTwoPopupShowsTheFourPlayersInDisplayOrderWithOneBasedCards)
{
    std::vector<MatchInfoData::Player> shown;
    // Players 0 and 1 get the six US cards, players 2 and 3 a single GE card. All four have the
    // same skills and level 15, the level that sets the maximum flag in the two-player popup.
    for (int i = 0; i < 4; ++i)
        shown.push_back(Player("PLAYER000" + std::to_string(i), i < 2 ? "US_Hartley" : "GE_Vossberg",
                               i < 2 ? usCards : std::vector<std::string>{"GE_Grenadier"}, 15, usSkills));
    auto* popup = manager->AddLayer<Torka::DetailBattleHistoryPopupUI_2v2>(
        Torka::DetailBattleHistoryPopupUI_2v2::TemplateName);
    // No replay is passed: the popup takes everything it shows from the player list, which must
    // already be in display order.
    popup->Init(nullptr, nullptr, false, shown);
    ASSERT_NE(Torka::LobbyUtil::FindDescendant(popup->Owner(), "Frame"), nullptr) << "the template is loaded";
    EXPECT_FALSE(Flag(*popup->Datayard(), "IsShowDeckCopy"));
    for (int i = 0; i < 4; ++i) {
        // The players' nodes are numbered from one, so index 0 of the list is found under
        // "Player1".
        const Nimbra::NimbraDatayard* card =
            popup->Datayard()->FindDatayard("Player" + std::to_string(i + 1));
        ASSERT_NE(card, nullptr) << i;
        EXPECT_EQ(Text(*card, "Name"), "PLAYER000" + std::to_string(i));
        EXPECT_EQ(Text(*card, "CorpsName"), "No corps");
        // Card keys start at one here, unlike the zero-based keys of the two-player popup:
        // PlayerCard_1 is Cards[0]. Six cards therefore fill 1 to 6, and a deck with one card
        // fills 1 alone.
        EXPECT_EQ(Text(*card, "PlayerCard_1"), i < 2 ? "US_Rifleman" : "GE_Grenadier");
        EXPECT_EQ(Has(*card, "PlayerCard_6"), i < 2);
        EXPECT_FALSE(Has(*card, "PlayerCard_7"));
        EXPECT_FALSE(Has(*card, "IsMaxLevel_1")) << "no maximum-level flag";
        EXPECT_FALSE(Has(*card, "PassiveSkill_0")) << "no passive skills";
        EXPECT_TRUE(Has(*card, "ActiveSkillIcon_0"));
    }
}

}  // namespace
}  // namespace TorkaTest
