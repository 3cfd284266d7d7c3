/*
 * Checks how commander skills swap cards: first the change table alone, from its text form to the
 * lookups forwards and backwards, then a whole deck built through it. Changes must be registered
 * before the battle starts, because the cards are created at that point.
 */
#include "CardTestFixture.h"

#include "Scripts/Battle/BattleCmdrSkill.h"
#include "Scripts/Battle/CmdrCardChange2.h"

namespace Torka {
namespace {

using namespace Torka::Test;

class CardChangeTest : public CardTest
{
protected:
    // Only its address is used, to mark which skill a change came from.
    CmdrSkillData skill;
    std::shared_ptr<CardData> Card(const std::string& id) { return sheet->CardData.at(id); }
};

TEST_F(CardChangeTest, ChainsOfChangesAndTheirOrigins)
{
    CmdrCardChange2 changes;
    // Commas and line breaks separate the changes, and both "->" and "=>" count as arrows. An
    // entry needs exactly two pieces.
    changes.AddCardChange(&skill, "C_Tank -> C_Jeep,C_Jeep => C_Mix\nC_Rifle->C_Para->C_Tank, C_Para ->",
                          *sheet);
    EXPECT_EQ(changes.GetChangedCard(Card("C_Tank")), Card("C_Mix"));  // two steps
    EXPECT_EQ(changes.GetChangedCard(Card("C_Jeep")), Card("C_Mix"));
    EXPECT_EQ(changes.GetChangedCard(Card("C_Rifle")), Card("C_Rifle"));  // two arrows: ignored
    EXPECT_EQ(changes.GetChangedCard(Card("C_Para")), Card("C_Para"));    // one piece: ignored
    // Goes back a single step, so C_Mix leads to C_Jeep and not on to C_Tank.
    EXPECT_EQ(changes.GetOriginCardId("C_Mix"), "C_Jeep");
    EXPECT_EQ(changes.GetOriginCardId("C_Jeep"), "C_Tank");
    EXPECT_EQ(changes.GetOriginCardId("C_Tank"), "C_Tank");
    tsl::ordered_set<const CmdrSkillData*> skills;
    changes.GetChangedCard(Card("C_Tank"), skills);
    // Two steps were taken, but the same skill made both and the set holds it once.
    EXPECT_EQ(skills.size(), 1u);
    EXPECT_EQ(changes.GetChangeList().at("C_Tank"), "C_Jeep");
}

TEST_F(CardChangeTest, CyclesStopAfterTenSteps)
{
    CmdrCardChange2 changes;
    changes.AddCardChange(&skill, "C_Tank->C_Jeep, C_Jeep->C_Tank", *sheet);
    // Ten swaps between two cards end where they began; an odd limit would give C_Jeep.
    EXPECT_EQ(changes.GetChangedCard(Card("C_Tank")), Card("C_Tank"));  // an even number of steps
}

TEST_F(CardChangeTest, DeckBuildsChangedCardsAndMappedSpells)
{
    sheet->BattlePlayStyle.at("normal")->cardSkillMapping = "C_Bomb -> C_Rain";
    sheet->ProcessDerivedFields();
    // Written out instead of using Start, which would begin the battle before the change could be
    // registered.
    MatchInfoData mid = MakeMatch(*sheet);
    bm.SetMatchInfo(mid);
    bm.SetTutorialMode(true);
    BattlePlayer& alice = *bm.GetPlayer(0);
    alice.DeckData()->Cards = {Card("C_Tank"), Card("C_Bomb"), Card("C_Jeep"), Card("C_Rifle")};
    alice.DeckData()->CardLevels = {1, 2, 3, 4};
    // A change registered by a commander skill before the deck is built.
    alice.Skill().CardChange2().AddCardChange(&skill, "C_Tank->C_Para, C_Bomb->C_Jeep", *sheet);
    bm.StartBattle();
    const auto& cards = alice.CardDeck().Cards();
    EXPECT_EQ(cards[0]->Id(), "C_Para");
    EXPECT_EQ(cards[1]->Id(), "C_Rain");  // a spell goes through the style's mapping, not the chain
    EXPECT_EQ(cards[2]->Id(), "C_Jeep");
    EXPECT_EQ(cards[3]->Level(), 4);
}

}  // namespace
}  // namespace Torka
