// The condition-action rules against a live battle between two AI decks of the project's data.
#include "Room/RoomTestFixture.h"

#include "Scripts/Battle/BattlePlayer.h"
#include "Scripts/Battle/Component/ActorComp.h"
#include "Scripts/Share/ConditionActionChecker.h"

namespace Torka::Test {
namespace {

using OstrelLib::DVector2;
using OstrelLib::fixfloat;
using OstrelLib::LRandom;

// Holds one battle seen from both sides: mBlue checks rules for player 0 and mRed for player 1,
// each with an AI of its own. SetUp starts a new battle per test, so tests may kill or alter
// actors freely.
class ConditionActionCheckerTest : public AIBattleFixture
{
protected:
    void SetUp() override
    {
        // The order matters: Start creates the battle that the AIs are built on, and the checkers
        // in turn take raw pointers to the AIs.
        Start(GameDataCopy());
        mBlueAI = std::make_unique<ZetagoAI>(0, &mHost, mBM.get(), mBM->GetPlayer(0));
        mRedAI = std::make_unique<ZetagoAI>(0, &mHost, mBM.get(), mBM->GetPlayer(1));
        mBlue = std::make_unique<ConditionActionChecker>(mBlueAI.get(), mBM.get(), mBM->GetPlayer(0));
        mRed = std::make_unique<ConditionActionChecker>(mRedAI.get(), mBM.get(), mBM->GetPlayer(1));
        MachineTick(1);  // the field's grid holds the bases
    }
    void TearDown() override
    {
        // The AIs were given raw pointers into the battle, so they are released before the base
        // class's TearDown runs.
        mBlueAI.reset();
        mRedAI.reset();
        AIBattleFixture::TearDown();
    }
    // Builds a rule with a single condition. value2 is the threshold and dir the comparison: up
    // passes at or above it, down at or below it.
    static AIConditionActionData Rule(AIConditionType type, TargetTeam relation, const std::string& filter,
                                      float value2, AIUpDownType dir,
                                      AIConditionLocType loc = AIConditionLocType::allArea,
                                      AITargetLocType target = AITargetLocType::none)
    {
        AIConditionActionData rule;
        rule.id = "rule";
        // With the rate 1 that Control uses by default the product is 1, so the dice always pass
        // and a false from Check comes from the condition.
        rule.prob = 1;
        rule.targetLocType = target;
        AIConditionActionData::Condition cond;
        cond.conditionType = type;
        cond.conditionLocType = loc;
        cond.conditionRelationType = relation;
        cond.value1 = filter;
        cond.value2 = value2;
        cond.value3 = dir;
        // The rule is not loaded from a data file, so its filter text is parsed here; names such
        // as "building" are resolved through the unit groups.
        cond.unitFilter.Parse(filter, ProjectGameData()->BattleDatasheet->UnitGroupData);
        rule.parsedCondition.push_back(cond);
        return rule;
    }
    AIControlData Control(float rate = 1) const
    {
        AIControlData c;
        // Multiplied with the rule's prob to give the chance that the rule is considered.
        c.conditionAdjustRate = rate;
        return c;
    }

    std::unique_ptr<ZetagoAI> mBlueAI, mRedAI;
    std::unique_ptr<ConditionActionChecker> mBlue, mRed;
};

TEST_F(ConditionActionCheckerTest, TheRuleIsConsideredWithProbabilityTimesAdjustRate)
{
    AIConditionActionData rule =
        Rule(AIConditionType::immediateUse, TargetTeam::none, "", 0, AIUpDownType::none);
    rule.prob = 0.5f;
    for (int i = 0; i < 200; ++i) {
        // auto makes a copy, so drawing from it does not move the generator that Check uses. It
        // has to be taken before Check; 0.5 * 0.5 gives the 0.25 below.
        auto expected = LRandom::GetInst();  // the same generator state, drawn by hand
        EXPECT_EQ(mBlue->Check(rule, Control(0.5f)), expected.Dice(0.25f));
    }
    // 2.0 * 0.5 is exactly 1.
    rule.prob = 2.0f;  // a product of 1 or more always passes
    for (int i = 0; i < 200; ++i)
        EXPECT_TRUE(mBlue->Check(rule, Control(0.5f)));
}

TEST_F(ConditionActionCheckerTest, CountsRoundHalvesToEven)
{
    // The blue team has three buildings: the main base and two bunkers.
    struct Case
    {
        // The threshold is rounded, not the count. Rounding halves up would turn 2.5 into 3, and 3
        // <= 3 would pass the first case. The direction none fails even when count and threshold
        // are equal.
        float value;
        AIUpDownType dir;
        bool passes;
    } cases[] = {{2.5f, AIUpDownType::down, false},  // 2: 3 <= 2 fails
                 {2.5f, AIUpDownType::up, true},
                 {3.5f, AIUpDownType::up, false},  // 4: 3 >= 4 fails
                 {3.5f, AIUpDownType::down, true},
                 {3.0f, AIUpDownType::none, false}};
    for (const Case& c : cases)
        EXPECT_EQ(mBlue->Check(Rule(AIConditionType::unitCount, TargetTeam::ally, "building", c.value, c.dir),
                               Control()),
                  c.passes)
            << c.value;
}

TEST_F(ConditionActionCheckerTest, AreasSeenFromEachTeam)
{
    using L = AIConditionLocType;
    using G = GridArea;
    // The grid is fixed to blue's view. Red looks from the opposite end, so both axes turn round:
    // its left is the grid's Right, and its enemy area is the Bottom. The middle row stays the
    // middle row, with left and right swapped.
    struct Case
    {
        L loc;
        G blue, red;
    } cases[] = {{L::none, G::None, G::None},
                 {L::allArea, G::All, G::All},
                 {L::leftArea, G::Left, G::Right},
                 {L::rightArea, G::Right, G::Left},
                 {L::enemyArea, G::Top, G::Bottom},
                 {L::allyArea, G::Bottom, G::Top},
                 {L::enemyLeftArea, G::TopLeft, G::BottomRight},
                 {L::enemyRightArea, G::TopRight, G::BottomLeft},
                 {L::allyLeftArea, G::BottomLeft, G::TopRight},
                 {L::allyRightArea, G::BottomRight, G::TopLeft},
                 {L::neutralArea, G::Center, G::Center},
                 {L::neutralLeftArea, G::CenterLeft, G::CenterRight},
                 {L::neutralRightArea, G::CenterRight, G::CenterLeft}};
    for (const Case& c : cases) {
        EXPECT_EQ(ConditionActionChecker::ToGridArea(c.loc, BattleTeam::blue), c.blue)
            << static_cast<int>(c.loc);
        EXPECT_EQ(ConditionActionChecker::ToGridArea(c.loc, BattleTeam::red), c.red)
            << static_cast<int>(c.loc);
    }
}

TEST_F(ConditionActionCheckerTest, BunkerCountDownZeroPassesWithNoLivingBunker)
{
    // Passes when the number of living enemy bunkers is at most 0: with both standing, 2 <= 0
    // fails, and after both deaths 0 <= 0 holds.
    const auto rule = Rule(AIConditionType::bunkerCount, TargetTeam::enemy, "", 0, AIUpDownType::down);
    EXPECT_FALSE(mBlue->Check(rule, Control()));
    BattlePlayTeam& red = mBM->GetPlayer(1)->PlayTeam();
    red.LeftBunker()->MakeDeath(false);
    red.RightBunker()->MakeDeath(false);
    EXPECT_TRUE(mBlue->Check(rule, Control()));
}

TEST_F(ConditionActionCheckerTest, UnitHpSkipsUntargetableEnemiesAndKeepsOwnUnits)
{
    BattlePlayTeam& red = mBM->GetPlayer(1)->PlayTeam();
    // These are all of red's buildings, so nothing is left for blue to find. Blue's check then
    // fails although a threshold of 0 with up would accept any health, while red still finds its
    // own three.
    for (ActorComp* a : {red.MainBase(), red.LeftBunker(), red.RightBunker()})
        a->SetNotTargetable(true);
    EXPECT_FALSE(mBlue->Check(
        Rule(AIConditionType::unitHp, TargetTeam::enemy, "building", 0, AIUpDownType::up), Control()));
    EXPECT_TRUE(mRed->Check(Rule(AIConditionType::unitHp, TargetTeam::ally, "building", 0, AIUpDownType::up),
                            Control()));
    // Check leaves the actors it matched in TargetActors: the main base and the two bunkers.
    EXPECT_EQ(mRed->TargetActors().size(), 3u);
}

TEST_F(ConditionActionCheckerTest, ValueLocForRedNegatesBothCoordinates)
{
    AIConditionActionData rule =
        Rule(AIConditionType::immediateUse, TargetTeam::none, "", 0, AIUpDownType::none,
             AIConditionLocType::none, AITargetLocType::valueLoc);
    // Two points separated by "|", one of which is drawn at random. For red (3,5) becomes (-3,-5)
    // and (-3,5) becomes (3,-5), so Y is -5 whichever is drawn.
    rule.targetLocValue = "3,5|-3,5";
    int left = 0, right = 0;
    for (int i = 0; i < 200; ++i) {
        // GetTargetLoc works from the rule that was checked last, so Check has to come first.
        ASSERT_TRUE(mRed->Check(rule, Control()));
        const DVector2 loc = mRed->GetTargetLoc(DeployArea::none);
        ASSERT_EQ(loc.Y, fixfloat(-5));
        ASSERT_TRUE(loc.X == fixfloat(-3) || loc.X == fixfloat(3));
        ++(loc.X == fixfloat(3) ? right : left);
    }
    // About 100 of the 200 draws are expected on each side with a spread of about 7, so a fair
    // draw practically never falls to 60.
    EXPECT_GT(left, 60);
    EXPECT_GT(right, 60);
}

TEST_F(ConditionActionCheckerTest, MinHpBunkerWithBothBunkersDeadIsThreeInFrontOfTheMainBase)
{
    // With no bunker left there is none with the least health, and the location falls back to the
    // main base.
    BattlePlayTeam& red = mBM->GetPlayer(1)->PlayTeam();
    red.LeftBunker()->MakeDeath(false);
    red.RightBunker()->MakeDeath(false);
    const auto rule = Rule(AIConditionType::immediateUse, TargetTeam::none, "", 0, AIUpDownType::none,
                           AIConditionLocType::none, AITargetLocType::minHpBunker);
    ASSERT_TRUE(mBlue->Check(rule, Control()));
    const DVector2 base = red.MainBase()->Pos();
    // Red faces -y (its facing angle is a hair short of 180 degrees): three in front of its base is three
    // further down.
    const DVector2 loc = mBlue->GetTargetLoc(DeployArea::none);
    // Compared with a tolerance because the slightly inexact facing angle shifts the point a
    // little on both axes.
    EXPECT_NEAR(static_cast<double>(loc.X), static_cast<double>(base.X), 0.001);
    EXPECT_NEAR(static_cast<double>(loc.Y), static_cast<double>(base.Y) - 3.0, 0.001);
}

TEST_F(ConditionActionCheckerTest, ARuleEndingInMpGivesNoActorLocation)
{
    // An mp condition matches no actors, so nearTargetUnit has nothing to be near. The rule itself
    // passes, and the failure appears when the location is asked for.
    const auto rule = Rule(AIConditionType::mp, TargetTeam::none, "", 0, AIUpDownType::up,
                           AIConditionLocType::none, AITargetLocType::nearTargetUnit);
    ASSERT_TRUE(mBlue->Check(rule, Control()));
    // Thrown instead of returning some default point, so a caller must expect it even after Check
    // returned true.
    EXPECT_THROW(mBlue->GetTargetLoc(DeployArea::none), NoTargetLocError);
}

TEST_F(ConditionActionCheckerTest, SkillUseNeverPasses)
{
    // The rule has prob 1, so the dice are not what refuses it: Check answers false for this
    // condition type.
    EXPECT_FALSE(mBlue->Check(Rule(AIConditionType::skillUse, TargetTeam::none,
                                   "US_Hartley_A_Barrage,left_back", 100, AIUpDownType::up),
                              Control()));
}

}  // namespace
}  // namespace Torka::Test
