#include "SupportTestFixture.h"

#include "Scripts/Battle/BattleUtil.h"
#include "Scripts/Battle/Component/EffectAceKinds.h"
#include "Scripts/Battle/Component/MoveComp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Torka {
namespace {

using OstrelLib::DVector2;
using OstrelLib::fixfloat;
using namespace Torka::Test;

// Blue aces (gunners) watching the riflemen of their own player, who stand where they are put. The map's
// retreat point is (2, -17).
class AceTest : public SupportTest
{
protected:
    const std::string arrive = Effect({.type = EffectType::noop});
    const std::string hold = Effect({.type = EffectType::noop});
    std::vector<ActorComp*> watched;

    // A watch circle of 4, a rest of 2 s after each reaction and steps of 5 backward (a point within 3
    // counts as reached at once).
    Effect_vordalAce* Ace(ActorComp* ace)
    {
        const std::string id = Add(ace, {.type = EffectType::vordalAce,
                                         .value2 = {"4, 2.0, 5.0"},
                                         .value3 = arrive,
                                         .target = UnitTypeBits::infantry});
        return dynamic_cast<Effect_vordalAce*>(ace->EffectComp()->EffectDic().at(id).get());
    }
    // Apart: half extents 3 x 3, 0 ahead; in contact: 4 x 5, 1 ahead.
    Effect_vordalAce2* Ace2(ActorComp* ace)
    {
        const std::string id = Add(ace, {.type = EffectType::vordalAce2,
                                         .value2 = {"3, 3, 0 | 4, 5, 1 | " + hold},
                                         .value3 = arrive,
                                         .target = UnitTypeBits::infantry});
        return dynamic_cast<Effect_vordalAce2*>(ace->EffectComp()->EffectDic().at(id).get());
    }
    // The ace and its watched riflemen, registered on the field's grid by one tick; the ace put back where
    // it was set down.
    ActorComp* Place(DVector2 acePos, std::initializer_list<DVector2> friends)
    {
        ActorComp* ace = SpawnAt("US_Gunner", 0, acePos);
        watched.clear();
        for (const DVector2& pos : friends)
            watched.push_back(SpawnAt("US_Rifle", 0, pos));
        TickBattle();
        ActorCompAccess::Pos(*ace) = acePos;
        return ace;
    }
    static DVector2 Backward(DVector2 from, fixfloat dist)
    {
        DVector2 p = from - DVector2::AngleVector(BattleUtil::GetTeamDir(BattleTeam::blue)) * dist;
        p.Y = p.Y.Clamp(fixfloat(-17), fixfloat(17));
        return p;
    }
};

TEST_F(AceTest, AnAceOutsideTheMiddleBandDoesNothing)
{
    ActorComp* ace = Place(At(0, 18), {At(1, 16)});
    Effect_vordalAce* effect = Ace(ace);
    TickBattle(5);
    EXPECT_FALSE(ace->MoveComp()->IsAssaulting());
    EXPECT_FALSE(effect->mIsTogether);
}

// Behind means lower Y for blue. The step is 5 against blue's facing, never below Y -17.
TEST_F(AceTest, WithEveryWatchedActorBehindItStepsBackAndRests)
{
    const struct
    {
        DVector2 ace, watched;
        bool steps;
    } cases[] = {{At(0, -2), At(1, -4), true}, {At(0, -13), At(1, -14), true}, {At(0, -2), At(1, 0), false}};
    for (const auto& c : cases) {
        ActorComp* ace = Place(c.ace, {c.watched});
        Effect_vordalAce* effect = Ace(ace);
        TickBattle();
        EXPECT_TRUE(effect->mIsTogether);
        EXPECT_EQ(ace->MoveComp()->IsAssaulting(), c.steps) << c.ace.Y.RawValue();
        if (c.steps) {
            EXPECT_EQ(ace->MoveComp()->AssaultingPos().Vector, Backward(c.ace, fixfloat(5)));
            EXPECT_EQ(effect->mRemainTime, fixfloat(2));
        }
        Kill(ace);
        TickBattle();
    }
}

TEST_F(AceTest, RetreatsOnceWhenItLosesItsLastContactAndNeverWithoutContact)
{
    ActorComp* lonely = Place(At(-6, -4), {});
    Effect_vordalAce* alone = Ace(lonely);
    TickBattle(30);
    EXPECT_FALSE(lonely->MoveComp()->IsAssaulting());
    EXPECT_FALSE(alone->mIsTogether);
    Kill(lonely);

    ActorComp* ace = Place(At(0, -2), {At(1, 0)});
    Effect_vordalAce* effect = Ace(ace);
    TickBattle();
    ASSERT_TRUE(effect->mIsTogether);
    Kill(watched.at(0));
    TickBattle(2);
    ASSERT_TRUE(ace->MoveComp()->IsAssaulting());
    EXPECT_EQ(ace->MoveComp()->AssaultingPos().Vector, At(2, -17));
    EXPECT_FALSE(effect->mIsTogether);
    ace->MoveComp()->CancelAssault();
    EXPECT_TRUE(ace->EffectComp()->HaveEffect(arrive));
    TickBattle(40);
    EXPECT_FALSE(ace->MoveComp()->IsAssaulting()) << "one retreat only";
}

TEST_F(AceTest, AcesNeverCountEachOther)
{
    ActorComp* front = Place(At(0, -2), {});
    ActorComp* back = SpawnAt("US_Gunner", 0, At(1, -4));
    TickBattle();
    ActorCompAccess::Pos(*front) = At(0, -2);
    ActorCompAccess::Pos(*back) = At(1, -4);
    Effect_vordalAce* a = Ace(front);
    Effect_vordalAce* b = Ace(back);
    TickBattle();
    EXPECT_FALSE(a->mIsTogether);
    EXPECT_FALSE(b->mIsTogether);
    EXPECT_FALSE(front->MoveComp()->IsAssaulting()) << "the other ace behind would have made it step back";
}

// The rectangle apart spans 3 x 3 around (0, -7); the bound starts at Y -10 + 3 = -7 and the pick is the
// lowest watched actor below it (more than 3 away, so that the assault does not end at once).
TEST_F(AceTest, TheSecondKindJoinsTheRearMostWatchedActorWhenContactBegins)
{
    ActorComp* ace = Place(At(0, -10), {At(2, -5), At(-2.8f, -7.6f), At(1, -6.5f)});
    Effect_vordalAce2* effect = Ace2(ace);
    TickBattle();
    EXPECT_TRUE(effect->mIsTogether);
    ASSERT_TRUE(ace->MoveComp()->IsAssaulting());
    EXPECT_EQ(ace->MoveComp()->AssaultingPos().Vector, At(-2.8f, -7.6f));
    EXPECT_EQ(ace->MoveComp()->AssaultingPos().Actor, nullptr);
    EXPECT_EQ(effect->mQueryRangeY2, fixfloat(5));
    EXPECT_EQ(effect->mOffset2, fixfloat(1));
    EXPECT_EQ(effect->mEffectId, hold);
}

TEST_F(AceTest, TheSecondKindRetreatsHoldingItsEffectWhenItSeesNobody)
{
    ActorComp* ace = Place(At(0, -8), {});
    Ace2(ace);
    TickBattle();
    ASSERT_TRUE(ace->MoveComp()->IsAssaulting());
    EXPECT_EQ(ace->MoveComp()->AssaultingPos().Vector, At(2, -17));
    EXPECT_TRUE(ace->EffectComp()->HaveEffect(hold));
    ace->MoveComp()->CancelAssault();
    EXPECT_FALSE(ace->EffectComp()->HaveEffect(hold));
    EXPECT_TRUE(ace->EffectComp()->HaveEffect(arrive));
}

}  // namespace
}  // namespace Torka
