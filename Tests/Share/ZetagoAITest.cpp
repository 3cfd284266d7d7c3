// The AI player's timing, waits, chat and card choice, against battles of the project's data.
#include "Room/RoomTestFixture.h"

#include "Scripts/Battle/BattleCardDeck.h"
#include "Scripts/Battle/BattleCmdrSkill.h"
#include "Scripts/Battle/BattlePlayer.h"
#include "Scripts/Battle/CardDeckInst.h"
#include "Scripts/Battle/CmdrSkillInterfere.h"
#include "Scripts/System/Torka.h"

#include <algorithm>

namespace Torka::Test {
namespace {

// One control row for every score, with the test's values.
std::shared_ptr<TorkaGameData> WithControl(const std::function<void(AIControlData&)>& edit)
{
    // The project's data is copied and the front row is cloned before the edit, so a test's values
    // stay out of the row that others may still hold. Fields an edit leaves alone keep the
    // project's values. The table needs at least one row to clone.
    auto data = GameDataCopy();
    auto row = std::make_shared<AIControlData>(*data->AIControlData.front());
    // The range is widened before the edit runs, so an edit may still set its own. With this as
    // the single row left, a player of 500 points and one of 0 both get it.
    row->matchRankPointRange = {0, 99999};
    edit(*row);
    data->AIControlData = {row};
    return data;
}

using ZetagoAITest = AIBattleFixture;

// The battle runs at ten ticks a second, so 500 to 700 pending ticks are the 50 to 70 s of the
// name, and the remainder check demands whole seconds. After the opponent's card the wait is
// replaced by one of 2 to 4 s.
TEST_F(ZetagoAITest, WaitingForTheUserLastsFiftyToSeventySecondsUntilTheOpponentPlays)
{
    Start(WithControl([](AIControlData& c) { c.waitUserPlayProb = 1; }));
    mAI = std::make_unique<ZetagoAI>(0, &mHost, mBM.get(), mBM->GetPlayer(1));
    EXPECT_TRUE(mAI->WaitForUser());
    EXPECT_GE(mAI->PendingTick(), 500);
    EXPECT_LE(mAI->PendingTick(), 700);
    EXPECT_EQ(mAI->PendingTick() % 10, 0);
    // The opponent plays its first card (the demo's opening play).
    CmdData play;
    play.PlayerIndex = 0;
    play.ItemIndex = 0;
    play.TargetPos = {OstrelLib::fixfloat(-7), OstrelLib::fixfloat(-6)};
    play.EntranceIndex = 8;
    // The points are set by hand so that the card can be paid for on the first tick; a play that
    // was refused would leave the AI waiting.
    mBM->GetPlayer(0)->CardDeck().MP().SetPoint(10);
    MachineTick(1, {play});
    // No mAI->Tick is called between the two checks, so the end of the wait comes from the
    // opponent's play in the machine and not from time passing for the AI.
    EXPECT_FALSE(mAI->WaitForUser());
    EXPECT_GE(mAI->PendingTick(), 20);
    EXPECT_LE(mAI->PendingTick(), 40);
}

TEST_F(ZetagoAITest, TeamPlayWaitsTenToFifteenSecondsAndNeverChatsOrGivesUp)
{
    // Both probabilities are 1, which in a two-player battle makes the wait and the give-up chat
    // certain. That they do not happen below is therefore due to team play and not to chance.
    Start(WithControl([](AIControlData& c) {
              c.waitUserPlayProb = 1;
              c.giveUpChatProb = 1;
          }),
          4);
    // Each round builds a new AI because the delay is set when it is created. Twenty draws give
    // the bounds of 100 and 150 ticks a fair sample.
    for (int i = 0; i < 20; ++i) {
        ZetagoAI ai(0, &mHost, mBM.get(), mBM->GetPlayer(2));
        EXPECT_FALSE(ai.WaitForUser());
        EXPECT_GE(ai.PendingTick(), 100);
        EXPECT_LE(ai.PendingTick(), 150);
        ai.SendEmoticon({0});
        ai.AbandonGame(1);
        EXPECT_FALSE(ai.Abandoned());
    }
    // The twenty AIs share one host, so this single check after the loop covers the emoticons of
    // them all.
    EXPECT_TRUE(mHost.Emoticons.empty());
}

TEST_F(ZetagoAITest, TwoChatsWithinTheWindowSendOneAndAGivenUpAIStillDeliversIt)
{
    Start(WithControl([](AIControlData& c) {
        c.waitUserPlayProb = 0;
        c.giveUpChatProb = 1;
    }));
    // The chat clock is tied to the battle: 10 ticks make 1 s, so it moves with MachineTick and
    // not with real time. Both chats below come before the first tick and so read the same second.
    ZetagoAI::SetClock([this] { return mBM->CurrentTick() / 10; });
    mAI = std::make_unique<ZetagoAI>(0, &mHost, mBM.get(), mBM->GetPlayer(1));
    mAI->SendEmoticon({5});
    mAI->AbandonGame(1);  // gives up; its emoticon 4 falls inside the window
    EXPECT_TRUE(mAI->Abandoned());
    // Forty ticks, or 4 s, leave time for the first emoticon to be delivered. The AI has already
    // given up by then, so its ticks must still send what was queued while playing no card.
    for (int32_t tick = 1; tick <= 40; ++tick) {
        mAI->Tick(tick);
        MachineTick(tick);
    }
    EXPECT_EQ(mHost.Emoticons, std::vector<int32_t>{5});
    EXPECT_TRUE(mHost.Uses.empty());
    // The clock captures this test object and is set through a static method, so it has to be
    // taken away before the fixture is destroyed.
    ZetagoAI::SetClock(nullptr);
}

// The SU AI's only active skill is the copy skill, which has no rule of its own; the Stuka's rule always
// passes. Before the German player calls in a Stuka nothing is copied and the slot is passed over; then
// the AI plays the copy skill's slot by the Stuka's rule, and waits for the copy skill itself.
TEST_F(ZetagoAITest, ACopySkillIsPlayedByTheRuleOfTheSkillItCopied)
{
    auto data = WithControl([](AIControlData& c) {
        c.waitUserPlayProb = 0;
        c.conditionActionCheckInterval = 0.1f;
    });
    // With a probability of 1 and immediateUse as its one condition, this rule passes at each
    // check, so the time of the use depends on the copied skill alone.
    auto always = std::make_shared<AIConditionActionData>();
    always->id = "always";
    always->prob = 1;
    always->targetLocType = AITargetLocType::minHpBunker;
    AIConditionActionData::Condition cond;
    cond.conditionType = AIConditionType::immediateUse;
    always->parsedCondition = {cond};
    auto stuka = std::make_shared<AIConditionMappingData>();
    stuka->id = "GE_Vossberg_A_Stuka";
    // The cool time is in seconds: 20 becomes the 200 ticks expected at the end of the test.
    stuka->conditionCheckCoolTime = 20;
    stuka->conditionActions = {always};
    // Both tables are replaced whole, so the Stuka's row is the single mapping left and no card or
    // other skill can act by a rule of the project's data.
    data->AIConditionActionData = {{"always", always}};
    data->AIConditionMappingData = {{"GE_Vossberg_A_Stuka", stuka}};
    mGameData = data;
    SetGameData(data);
    OstrelLib::LRandom::Seed(7, 7);
    const BattleDatasheet& sheet = *data->BattleDatasheet;
    // The match is put together by hand because each side needs a chosen pair of skills. Both
    // random seeds are fixed, so a run can be repeated.
    MatchInfoData info;
    info.RandSeed = 11;
    // The order fixes the player indices: the German deck is player 0, who calls the strike, and
    // the Soviet deck is player 1, whom the AI plays.
    for (const auto& [deck, skills] :
         {std::pair{"GE_Recruit", std::vector{"GE_Vossberg_P_Levy", "GE_Vossberg_A_Stuka"}},
          std::pair{"SU_Recruit", std::vector{"SU_Orlov_P_Conscripts", "SU_Orlov_A_Kopiya"}}}) {
        info.Players.push_back(AIPlayerInfo(*Deck(deck), sheet, 500));
        for (const char* id : skills)
            info.Players.back().DeckData->Skills.push_back(sheet.CmdrSkillData.at(id));
    }
    mBM = std::make_unique<BattleMachine>(data->BattleDatasheet, data);
    mBM->SetMatchInfo(info);
    mBM->StartBattle();
    mAI = std::make_unique<ZetagoAI>(0, &mHost, mBM.get(), mBM->GetPlayer(1));
    // The copy skill is second in the player's list but is found at 0, since the index counts
    // active skills. A use of slot 0 below therefore means this skill.
    auto* copy = dynamic_cast<CmdrSkill_copySkill*>(mBM->GetPlayer(1)->Skill().GetActiveSkill(0));
    ASSERT_NE(copy, nullptr);
    // Without MP the AI plays no card, so that only its skill slots are tried.
    const auto step = [this](int32_t tick) {
        mBM->GetPlayer(1)->CardDeck().MP().SetPoint(0);
        mAI->Tick(tick);
        MachineTick(tick);
    };
    // The counter lives outside both loops, so the strike and the second loop go on from tick 300
    // and the battle never sees a tick twice.
    int32_t tick = 0;
    for (; tick < 300; ++tick)
        step(tick);
    EXPECT_TRUE(mHost.Uses.empty()) << "nothing copied yet";
    CmdData strike;
    strike.IsSkill = true;
    strike.PlayerIndex = 0;
    strike.ItemIndex = 0;
    strike.TargetPos = {OstrelLib::fixfloat(0), OstrelLib::fixfloat(-5)};
    // The command points are filled by hand so that the strike can be paid for; without it there
    // would be nothing to copy.
    mBM->GetPlayer(0)->Skill().CP()->SetPoint(10);
    MachineTick(tick++, {strike});
    ASSERT_NE(copy->CopiedSkill(), nullptr);
    ASSERT_EQ(copy->CopiedSkill()->Id(), "GE_Vossberg_A_Stuka");
    // The loop ends with the first use, which leaves the machine one tick past the decision. The
    // limit of 300 ticks makes a missing use fail at the next check instead of running on.
    for (const int32_t end = tick + 300; tick < end && mHost.Uses.empty(); ++tick)
        step(tick);
    ASSERT_EQ(mHost.Uses.size(), 1u);
    EXPECT_TRUE(mHost.Uses[0].Skill);
    EXPECT_EQ(mHost.Uses[0].Index, 0);
    EXPECT_EQ(mHost.Uses[0].Entrance, -1);  // the Stuka deploys no unit
    EXPECT_EQ(mAI->PendingItem(), std::optional<std::string>("SU_Orlov_A_Kopiya"));
    const int32_t decidedAt = mBM->CurrentTick() - 1;  // the AI ticks before the machine
    // The cool time has the Stuka's length but is kept under the copy skill's own id. A decision
    // at tick 310, for example, holds the slot until tick 510.
    EXPECT_EQ(mAI->CooltimeOf("SU_Orlov_A_Kopiya"), decidedAt + 200);
    EXPECT_EQ(mAI->SkillUse().at("SU_Orlov_A_Kopiya").Tick, decidedAt);
}

// Through the simulator: the AI's commands run ten ticks later, as in any battle.
class ZetagoAISimulatorTest : public ::testing::Test
{
protected:
    // The battle is cleared before the project's data is put back, because the simulator was
    // started on the test's own data. The pointer is checked since a test may end without a
    // simulator.
    void TearDown() override
    {
        if (Simulator* s = GetSimulator())
            s->Clear();
        mWorld.Frame(0);
        SetGameData(ProjectGameData());
    }
    Simulator& Start(std::shared_ptr<TorkaGameData> data)
    {
        // The data is set before the battle starts: StartAIBattle is given just the two decks, so
        // it has to find the control row and rules in the current game data.
        SetGameData(std::move(data));
        OstrelLib::LRandom::Seed(3, 3);
        Simulator* s = Simulator::StartAIBattle(Deck("US_Recruit"), Deck("GE_Recruit"));
        EXPECT_NE(s, nullptr);
        return *s;
    }
    Host::World mWorld;
};

TEST_F(ZetagoAISimulatorTest, NothingUntilItsCardHasRunAndItsDelayPassed)
{
    Simulator& s = Start(WithControl([](AIControlData& c) {
        c.waitUserPlayProb = 0;
        c.firstActionInterval = {0.1f, 0.1f};
        c.aiBehaviorInterval = {5.0f, 5.0f};
    }));
    ZetagoAI& ai = *s.AIList().at(1);
    int32_t issued = -1;
    std::vector<int32_t> issues;
    std::optional<std::string> pending;
    for (int32_t tick = 0; tick < 600 && issues.size() < 3; ++tick) {
        s.Tick(tick);
        // A command counts as new when the pending item appears or changes to another id. The
        // value from the previous tick is kept in pending for this comparison.
        if (ai.PendingItem() && ai.PendingItem() != pending) {
            issued = tick;
            issues.push_back(tick);
        }
        if (pending && !ai.PendingItem()) {
            // A card issued at tick 40 has to stay pending until tick 50, when its command runs.
            EXPECT_EQ(tick, issued + 10) << "the pending item clears when the card runs";
        }
        pending = ai.PendingItem();
    }
    ASSERT_EQ(issues.size(), 3u);
    // 5 s of delay after each command (it began while the card was still to run).
    EXPECT_GE(issues[2] - issues[1], 50);
}

TEST_F(ZetagoAISimulatorTest, FullMpForThirtyTicksPlaysTheCheapestNormalCard)
{
    // Every card's rules are mandatory and never pass: no ordinary card is ever selected.
    auto data = WithControl([](AIControlData& c) { c.waitUserPlayProb = 0; });
    auto never = std::make_shared<AIConditionActionData>();
    never->id = "never";
    // A probability of 0 keeps the rule from passing, and mustConditionAction on each row below
    // bars a card whose rule has not passed. What remains is the play for full MP.
    never->prob = 0;
    data->AIConditionActionData = {{"never", never}};
    data->AIConditionMappingData.clear();
    for (const auto& [id, card] : data->BattleDatasheet->CardData) {
        auto row = std::make_shared<AIConditionMappingData>();
        row->id = id;
        row->mustConditionAction = true;
        row->conditionActions = {never};
        data->AIConditionMappingData[id] = row;
    }
    Simulator& s = Start(data);
    ZetagoAI& ai = *s.AIList().at(1);
    BattleCardDeck& deck = s.BM()->GetPlayer(1)->CardDeck();
    // Holds the last tick that began with MP not full. If that was tick 100, a play at tick 130
    // has waited 30 ticks.
    int32_t fullSince = -1;
    for (int32_t tick = 0; tick < 1200; ++tick) {
        // The pending item, the hand's lowest cost and the MP state are read before the tick,
        // because the play itself changes all three.
        std::optional<std::string> before = ai.PendingItem();
        int32_t cheapest = 999;
        for (int32_t p = 0; p < 4; ++p)
            if (const auto* card = dynamic_cast<const CardDeck_normal*>(deck.GetCard(p)))
                cheapest = std::min(cheapest, card->AdjustedCost());
        const bool wasFull = deck.MP().IsFull();
        s.Tick(tick);
        if (ai.PendingItem() && !before) {
            // An index of -1 shows that the play did not come from the ordinary choice, which
            // would have selected a card first.
            ASSERT_EQ(ai.SelectedCardIndex(), -1);
            ASSERT_TRUE(wasFull);
            ASSERT_GE(tick - fullSince, ZetagoAI::MaxMpTick);
            const CardData& played = *s.BM()->Datasheet().CardData.at(*ai.PendingItem());
            EXPECT_EQ(played.mpCost, cheapest);
            EXPECT_EQ(played.cardType2, CardType2::normal);
            return;
        }
        if (!wasFull)
            fullSince = tick;
    }
    FAIL() << "the cheapest card was never played";
}

TEST_F(ZetagoAISimulatorTest, AnUnaffordableChoiceWaitsWhileConditionCardsPlayUpToItsWaitMpCount)
{
    // The heavy tank (7 MP, waitMpCount 2) is the only card of the ordinary choice; every other card
    // follows a rule that always passes.
    auto data = WithControl([](AIControlData& c) {
        c.waitUserPlayProb = 0;
        c.conditionActionCheckInterval = 0.1f;
        c.aiBehaviorInterval = {0.5f, 0.5f};
    });
    auto always = std::make_shared<AIConditionActionData>();
    always->id = "always";
    always->prob = 1;
    always->targetLocType = AITargetLocType::randomEntrance;
    AIConditionActionData::Condition cond;
    cond.conditionType = AIConditionType::immediateUse;
    always->parsedCondition = {cond};
    data->AIConditionActionData = {{"always", always}};
    data->AIConditionMappingData.clear();
    for (const auto& [id, card] : data->BattleDatasheet->CardData) {
        // The tank gets no row and so stays open to the ordinary choice. The other cards must pass
        // a rule, which keeps them out of that choice.
        if (id == "GE_Baer")
            continue;
        auto row = std::make_shared<AIConditionMappingData>();
        row->id = id;
        row->mustConditionAction = true;
        row->conditionActions = {always};
        data->AIConditionMappingData[id] = row;
    }
    // The limits below rest on this value of the project's data, so a change there stops the test
    // here with a clear cause.
    ASSERT_EQ(data->BattleDatasheet->CardData.at("GE_Baer")->waitMpCount, 2);
    Simulator& s = Start(data);
    // The other AI is paused so that each new frame record can be counted as a command of the AI
    // under test.
    s.AIList().at(0)->SetPause(true);
    ZetagoAI& ai = *s.AIList().at(1);
    std::vector<int32_t> spans;  // condition cards played while the tank was chosen, per choice
    int32_t during = 0;
    for (int32_t tick = 0; tick < 3000 && spans.size() < 3; ++tick) {
        const std::size_t records = s.FrameRecords().size();
        const bool chosen = ai.SelectedCardIndex() >= 0;
        s.Tick(tick);
        // Ticks without a new record, and commands given while no card was chosen, do not count
        // towards a span.
        if (s.FrameRecords().size() == records || !chosen)
            continue;
        if (ai.SelectedCardIndex() >= 0) {
            ++during;  // a condition card; the choice still waits for MP
        } else {
            spans.push_back(during);  // the tank itself
            during = 0;
        }
    }
    // Without this check, a run in which the tank was never played would pass the loop below with
    // nothing tested.
    ASSERT_FALSE(spans.empty());
    for (const int32_t n : spans)
        EXPECT_LE(n, 2);
    // At least one choice has to reach 2, which shows that the count is used up and not merely
    // kept under by a lack of MP.
    EXPECT_NE(std::find(spans.begin(), spans.end(), 2), spans.end());
}

TEST_F(ZetagoAISimulatorTest, ACoolTimeOfTenSecondsHoldsACardsRulesForAHundredTicks)
{
    // Every card follows one rule that always passes, with a cool-time of 10 s.
    auto data = WithControl([](AIControlData& c) {
        c.waitUserPlayProb = 0;
        c.conditionActionCheckInterval = 0.1f;
        c.aiBehaviorInterval = {0.1f, 0.1f};
    });
    auto always = std::make_shared<AIConditionActionData>();
    always->id = "always";
    always->prob = 1;
    always->targetLocType = AITargetLocType::randomEntrance;
    AIConditionActionData::Condition cond;
    cond.conditionType = AIConditionType::immediateUse;
    always->parsedCondition = {cond};
    data->AIConditionActionData = {{"always", always}};
    data->AIConditionMappingData.clear();
    for (const auto& [id, card] : data->BattleDatasheet->CardData) {
        auto row = std::make_shared<AIConditionMappingData>();
        row->id = id;
        row->mustConditionAction = true;
        row->conditionCheckCoolTime = 10;
        row->conditionActions = {always};
        data->AIConditionMappingData[id] = row;
    }
    Simulator& s = Start(data);
    ZetagoAI& ai = *s.AIList().at(1);
    tsl::ordered_map<std::string, std::vector<int32_t>> uses;  // card -> ticks its rule fired
    for (int32_t tick = 0; tick < 1500; ++tick) {
        std::vector<std::pair<std::string, int32_t>> before;
        for (const auto& [id, card] : data->BattleDatasheet->CardData)
            before.emplace_back(id, ai.CooltimeOf(id));
        s.Tick(tick);
        for (const auto& [id, old] : before)
            if (ai.CooltimeOf(id) != old) {
                // The machine is one tick behind the simulator's argument: a rule fired at tick 50
                // is held until 49 + 100 = 149. The earliest repeat the test accepts is then tick
                // 151.
                EXPECT_EQ(ai.CooltimeOf(id), tick - 1 + 100) << id;  // the machine's tick + 100
                uses[id].push_back(tick);
            }
    }
    int32_t repeats = 0;
    for (const auto& [id, ticks] : uses)
        for (std::size_t i = 1; i < ticks.size(); ++i, ++repeats)
            EXPECT_GT(ticks[i] - ticks[i - 1], 100) << id;
    // Cards used once give no pair to compare, so at least one repeat is required for the gaps to
    // have been tested at all.
    EXPECT_GT(repeats, 0);
}

}  // namespace
}  // namespace Torka::Test
