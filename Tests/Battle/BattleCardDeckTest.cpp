#include "CardTestFixture.h"

#include "Externals/OstrelLib/LErrors.h"
#include "Scripts/Battle/BattlePlayStatus.h"
#include "Scripts/System/DevCommand.h"

namespace Torka {
namespace {

using OstrelLib::fixfloat;
using namespace Torka::Test;

const std::vector<std::string> kEight = {"C_Rifle", "C_Tank", "C_Jeep", "C_Mix",
                                         "C_Para",  "C_Tank", "C_Jeep", "C_Mix"};

TEST_F(CardTest, DeckOrderIsTheShuffleOfTheSeededGenerator)
{
    Start(kEight, "normal", true);
    OstrelLib::LRandom::Inst generator;
    generator.Seed(7, 7);  // the match seed, widened with its sign for both halves
    EXPECT_EQ(Deck().DeckIndices(), generator.ShuffleIndices(8));
    EXPECT_EQ(Deck().CardCount(), 8);
    EXPECT_EQ(Deck().GetCard(8), nullptr);
    EXPECT_EQ(Deck().GetCard(-1), nullptr);
}

TEST_F(CardTest, UsingPositionTwoRotatesTheNextCardIn)
{
    Start(kEight);
    ASSERT_EQ(Deck().DeckIndices(), (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7}));
    ASSERT_TRUE(Use(2));
    // [a b c d e f g h] -> [a b e d f g h c]
    EXPECT_EQ(Deck().DeckIndices(), (std::vector<int32_t>{0, 1, 4, 3, 5, 6, 7, 2}));
    EXPECT_EQ(renderer.events, (std::vector<std::string>{"Rotated Alice", "Used Alice C_Jeep"}));
    EXPECT_EQ(Deck().MP().Point(), 3);  // 5 - 2
    EXPECT_EQ(Deck().LastUsedCard()->id, "C_Jeep");
    EXPECT_EQ(Alice().QuestCounter().CardUsageCounts.at("C_Jeep"), 1);
    EXPECT_EQ(Deck().GetDeckIndex("C_Jeep"), 5);  // card 6, the other C_Jeep
    EXPECT_EQ(Deck().GetCardIndex("C_Jeep"), 2);
    EXPECT_EQ(Deck().GetDeckIndex("C_Bunker"), -1);
}

TEST_F(CardTest, FourCardDeckNeverRotates)
{
    Start({"C_Rifle", "C_Jeep", "C_Tank", "C_Mix"});
    ASSERT_TRUE(Use(1));
    EXPECT_EQ(Deck().DeckIndices(), (std::vector<int32_t>{0, 1, 2, 3}));
    EXPECT_EQ(renderer.events, std::vector<std::string>{"Used Alice C_Jeep"});
}

TEST_F(CardTest, RefusalsLeaveDeckAndMPAlone)
{
    Start({"C_Dear", "C_Mirror", "C_Jeep", "C_Mix", "C_Tank", "C_Rifle", "C_Tank", "C_Jeep"});
    const auto order = Deck().DeckIndices();
    // Outside the hand: no notice.
    EXPECT_FALSE(Use(4));
    EXPECT_FALSE(Use(-1));
    EXPECT_TRUE(renderer.events.empty());
    // 9 MP against 5.
    EXPECT_FALSE(Use(0));
    // A mirror without a copy costs -1: the MP check passes and the mirror refuses.
    EXPECT_EQ(Deck().GetCard(1)->AdjustedCost(), -1);
    EXPECT_FALSE(Use(1));
    EXPECT_EQ(renderer.events,
              (std::vector<std::string>{"Notify Alice NotEnoughMP", "Notify Alice NoCopyCard"}));
    EXPECT_EQ(Deck().DeckIndices(), order);
    EXPECT_EQ(Deck().MP().Point(), 5);
    EXPECT_EQ(Deck().LastUsedCard(), nullptr);
    EXPECT_TRUE(Queue().empty());
    EXPECT_TRUE(Alice().QuestCounter().CardUsageCounts.empty());
}

TEST_F(CardTest, TotalWarDrawsARandomCardToTheBack)
{
    Start(kEight, "ModeTotalWar2");
    OstrelLib::LRandom::Inst expected = bm.Random();
    Deck().SkipCard(2);  // rotates as a use does, without the card's own draws
    const int32_t drawn = expected.RandIndex(8);
    EXPECT_EQ(Deck().DeckIndices(), (std::vector<int32_t>{0, 1, 4, 3, 5, 6, 7, drawn}));
}

TEST_F(CardTest, TotalWarRedrawsTheNextCardPastFourMirrors)
{
    // Cards 0, 1, 3 and 5 are mirrors: using position 2 leaves mirrors at 0, 1, 3 and 4.
    Start({"C_Mirror", "C_Mirror", "C_Jeep", "C_Mirror", "C_Jeep", "C_Mirror", "C_Jeep", "C_Jeep"},
          "ModeTotalWar2");
    OstrelLib::LRandom::Inst expected = bm.Random();
    Deck().SkipCard(2);
    const int32_t last = expected.RandIndex(8);
    int32_t next = expected.RandIndex(8);
    while (next == 0 || next == 1 || next == 3 || next == 5)
        next = (next + 1) % 8;
    EXPECT_EQ(Deck().DeckIndices(), (std::vector<int32_t>{0, 1, 4, 3, next, 6, 7, last}));
    EXPECT_EQ(bm.Random().RandUInt64(), expected.RandUInt64());  // exactly two draws
}

TEST_F(CardTest, SkipCardRotatesOnlyHandPositions)
{
    Start(kEight);
    Deck().SkipCard(4);
    Deck().SkipCard(-2);
    EXPECT_EQ(Deck().DeckIndices(), (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7}));
    Deck().SkipCard(0);
    EXPECT_EQ(Deck().DeckIndices(), (std::vector<int32_t>{4, 1, 2, 3, 5, 6, 7, 0}));
    EXPECT_EQ(Deck().MP().Point(), 5);
    EXPECT_THROW(Deck().RotateCard(8), OstrelLib::OutOfRangeError);
}

TEST_F(CardTest, StackedMPPaysWholePointsAndDropsTheRest)
{
    Start(kEight);
    const fixfloat point4 = fixfloat::FromFloat(0.4f);
    EXPECT_EQ(Deck().StackMP(point4), 0);
    EXPECT_EQ(Deck().StackMP(point4), 0);
    EXPECT_EQ(Deck().StackMP(point4), 1);
    EXPECT_EQ(Deck().StackedMP(), fixfloat::Zero);
}

TEST_F(CardTest, FirstPointOnTheEleventhTickAndTheNextOnTheTwentyFirst)
{
    sheet->CostData.at("cost")->mpStartPoint = 0;
    sheet->CostData.at("cost")->mpRecoverySpeed = 1.0f;
    Start(kEight);
    std::vector<int32_t> gains;
    int32_t last = 0;
    for (int32_t t = 1; t <= 21; ++t) {
        bm.Tick(t, {});
        if (Deck().MP().Point() != last)
            gains.push_back(t);
        last = Deck().MP().Point();
    }
    EXPECT_EQ(gains, (std::vector<int32_t>{11, 21}));
}

TEST_F(CardTest, DoubleMPHalvesThePointDuration)
{
    auto style = MakeStyle("double", 60, 0);  // double MP from the first tick on
    sheet->BattlePlayStyle["double"] = style;
    Start(kEight, "double");
    EXPECT_EQ(Deck().MP().Duration().RawValue(), 183500);  // 2.8 s
    Run(1, 2);
    ASSERT_EQ(bm.PlayStatus().MPSpeed(), fixfloat(2));
    EXPECT_EQ(Deck().MP().Duration().RawValue(), 91750);  // 1.4 s
    EXPECT_EQ(Deck().MP().OrgDuration().RawValue(), 183500);
}

// Fast refill: 0.5 s (raw 32768) per MP point for a person in a simulation-mode battle; the AI and
// every player of any other battle keep the deck's 2.8 s (raw 183500). A change counts from the next tick.
TEST_F(CardTest, FastRefillIsTheMachinesSettingForPeopleInSimulationMode)
{
    bm.SetSimulationMode(true);  // a player becomes an AI player only in simulation mode
    Start(kEight);
    bm.GetPlayer(1)->SetAsAI();
    BattleCardDeck& ai = bm.GetPlayer(1)->CardDeck();
    const struct
    {
        bool simulation;
        bool fastRefill;
        int32_t person;  // the person's MP duration (raw) after the tick
    } steps[] = {
        {true, true, 32768}, {true, false, 183500},  {false, true, 183500},
        {true, true, 32768}, {false, false, 183500},
    };
    int32_t tick = 0;
    for (const auto& step : steps) {
        bm.SetSimulationMode(step.simulation);
        bm.SetFastRefill(step.fastRefill);
        ++tick;
        Run(tick, tick);
        EXPECT_EQ(Deck().MP().Duration().RawValue(), step.person) << "tick " << tick;
        EXPECT_EQ(ai.MP().Duration().RawValue(), 183500) << "tick " << tick;
    }
}

TEST_F(CardTest, FastRefillGainsAPointEveryHalfSecond)
{
    bm.SetSimulationMode(true);
    DevCommand::SetFastRefill(true);
    DevCommand::ApplyTo(bm);  // the developer switch reaches the battle through its machine
    DevCommand::SetFastRefill(false);
    ASSERT_TRUE(bm.FastRefill());
    Start(kEight);
    bm.GetPlayer(1)->SetAsAI();
    // From 5 of 10 points: 0.5 s is five ticks of raw 6553 and 3 raw units, so the first point comes on
    // the sixth tick and the carried overshoot brings the others every five; the AI's first after 2.8 s.
    std::vector<int32_t> person, ai;
    for (int32_t tick = 1; tick <= 30; ++tick) {
        const int32_t before = Deck().MP().Point();
        const int32_t aiBefore = bm.GetPlayer(1)->CardDeck().MP().Point();
        Run(tick, tick);
        if (Deck().MP().Point() > before)
            person.push_back(tick);
        if (bm.GetPlayer(1)->CardDeck().MP().Point() > aiBefore)
            ai.push_back(tick);
    }
    EXPECT_EQ(person, (std::vector<int32_t>{6, 11, 16, 21, 26}));
    EXPECT_EQ(ai, std::vector<int32_t>{29});
}

TEST_F(CardTest, DeckNeedsTheStylesCostData)
{
    sheet->BattlePlayStyle.at("normal")->costId = "missing";
    EXPECT_THROW(Start(kEight), OstrelLib::KeyNotFoundError);
}

TEST_F(CardTest, AceUsesCountForPeopleOnly)
{
    Start({"X_Ace", "C_Jeep", "C_Tank", "C_Mix", "C_Rifle", "C_Tank", "C_Jeep", "C_Mix"});
    ASSERT_TRUE(Use(0));
    EXPECT_EQ(Alice().QuestCounter().AceCardUsageCount, 1);
    EXPECT_EQ(Alice().QuestCounter().CardUsageCounts.at("X_Ace"), 1);
}

}  // namespace
}  // namespace Torka
