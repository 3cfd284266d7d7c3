/*
 * Follows the rebuild effect from the choice of a fallen unit to the end of the work, and breaks
 * the sequence at different steps. Attaching the effect gives friends in range a coma, and a fatal
 * hit then leaves such a unit at 1 HP with a wreck effect. The next application picks it as the
 * target, and once the rebuilder is in reach and faces it, a timed action starts that ends in the
 * fixed effect. The tests therefore keep to one order: attach, fell, DoApply, tick. DoApply and
 * Tick are called by hand where a step must happen at an exact moment.
 */
#include "SupportTestFixture.h"

#include "Scripts/Battle/Component/AttackComp.h"
#include "Scripts/Battle/Component/EffectHealthKinds.h"
#include "Scripts/Battle/Component/EffectRebuildKind.h"
#include "Scripts/Battle/Component/MoveComp.h"
#include "Scripts/Battle/Component/TimeAction.h"

#include <gtest/gtest.h>

#include <string>

namespace Torka {
namespace {

using OstrelLib::DVector2;
using OstrelLib::fixangle;
using OstrelLib::fixfloat;
using namespace Torka::Test;

// A gunner (range 3, hit radius 0.3: reach 3.3) rebuilds jeeps (card cost 4) at 1.5 s a point. Its coma
// holds a jeep for 8 s and brings the wreck, which ends in the scrap effect after 5 s.
class RebuildTest : public SupportTest
{
protected:
    // The rows are built in the order of declaration and each may use the ids above it: the wreck
    // names scrap and the coma names the wreck. Moving one up would read a string that doesn't
    // exist yet.
    const std::string scrap = Effect({.type = EffectType::noop});
    const std::string wreck = Effect({.type = EffectType::noop, .duration = 5, .chainEffect = scrap});
    const std::string coma = Effect({.type = EffectType::coma, .value = {8}, .value2 = {wreck}});
    const std::string fixed = Effect({.type = EffectType::noop});
    // Put into the sheet by hand because this row needs a chosen id, while Effect hands out ids of
    // its own.
    const std::string start = [this] {
        sheet->EffectData["P_Rebuild_Start"] =
            MakeEffectData({.id = "P_Rebuild_Start", .type = EffectType::noop});
        return std::string("P_Rebuild_Start");
    }();

    std::string RebuildRow(float range = 5)
    {
        // The order of the ids in value2 matters: the first goes to friends in range, the second
        // marks the target when work starts, and the third arrives when the work is done. value3
        // is the number of seconds per point of card cost.
        return Effect({.type = EffectType::rebuild,
                       .value = {range},
                       .value2 = {coma + ", " + start + ", " + fixed},
                       .value3 = "1.5",
                       .target = UnitTypeBits::light});
    }
    // The rebuilder's effect, attached (and so applied once) after a tick, so that the field's grid holds
    // the actors just set down.
    Effect_rebuild* Rebuilder(ActorComp* actor, float range = 5)
    {
        TickBattle();
        const std::string id = RebuildRow(range);
        actor->EffectComp()->AddEffect(id, EffectParam());
        // The effect component keeps ownership of the returned effect.
        return dynamic_cast<Effect_rebuild*>(actor->EffectComp()->EffectDic().at(id).get());
    }
    // A hit that would kill the jeep: its coma holds it at 1 HP and brings the wreck.
    static void Fell(ActorComp* jeep)
    {
        jeep->AddDamageDirect(10000, nullptr, nullptr, jeep->Pos(), false, false);
        // The jeep must already carry the coma, from the rebuilder or by hand. A failed ASSERT
        // leaves only this helper, and the calling test runs on.
        ASSERT_TRUE(jeep->EffectComp()->IsComa());
    }
    // Ticks until the rebuilder, walking and turning to its target, starts the work.
    void TickUntilRebuilding(const Effect_rebuild* rebuild)
    {
        // The limit keeps a rebuilder that never gets there from looping forever; the check below
        // then reports it.
        for (int32_t i = 0; i < 30 && !rebuild->IsRebuilding(); ++i)
            TickBattle();
        ASSERT_TRUE(rebuild->IsRebuilding());
    }
    EffectInst* EffectOf(ActorComp* actor, const std::string& id) const
    {
        const auto& dic = actor->EffectComp()->EffectDic();
        const auto found = dic.find(id);
        // Null when the id is not attached.
        return found == dic.end() ? nullptr : found->second.get();
    }
};

TEST_F(RebuildTest, ValueZeroNeverSearches)
{
    ActorComp* rebuilder = SpawnAt("US_Gunner", 0, At(0, -8));
    ActorComp* jeep = SpawnAt("US_Jeep", 0, At(0, -6));
    Effect_rebuild* rebuild = Rebuilder(rebuilder, 0);
    // With a range of 0 the rebuilder hands out no coma, so the jeep gets it by hand; without it
    // the hit would kill.
    jeep->EffectComp()->AddEffect(coma, EffectParam());
    Fell(jeep);
    rebuild->DoApply();
    EXPECT_EQ(rebuild->Target(), nullptr);
    TickBattle(30);
    EXPECT_FALSE(jeep->EffectComp()->HaveEffect(fixed));
}

// Card cost 4 x 1.5 s: the work takes 6 s (a timed step of 61 ticks) and the wreck is prolonged to 7 s.
TEST_F(RebuildTest, RebuildsAFallenFriendInCostTimesValue3Seconds)
{
    ActorComp* rebuilder = SpawnAt("US_Gunner", 0, At(0, -8));
    ActorComp* jeep = SpawnAt("US_Jeep", 0, At(0, -6));
    Effect_rebuild* rebuild = Rebuilder(rebuilder);
    ASSERT_TRUE(jeep->EffectComp()->HaveEffect(coma)) << "the friends in range fall into a coma, not dead";
    EXPECT_EQ(EffectOf(jeep, coma)->Param().Attacker, rebuilder);
    EXPECT_EQ(rebuild->Target(), nullptr) << "nobody has fallen yet";
    Fell(jeep);
    // The application on attaching came before the fall and found no target, so a second one is
    // needed.
    rebuild->DoApply();
    ASSERT_EQ(rebuild->Target(), jeep);
    EXPECT_EQ(rebuild->mTargetCost, 4);
    EXPECT_EQ(rebuilder->EffectComp()->GetRebuildTarget(), jeep);

    TickUntilRebuilding(rebuild);
    EXPECT_EQ(rebuilder->EffectComp()->GetRebuilderEffect(), rebuild);
    // 6 s of work plus 1 s. With its own 5 s the wreck would run out during the work and bring the
    // scrap effect.
    EXPECT_EQ(EffectOf(jeep, wreck)->Param().Duration, fixfloat(7));
    EXPECT_EQ(EffectOf(jeep, start)->Param().Duration, fixfloat(7));
    EXPECT_EQ(rebuilder->EffectComp()->GetRebuildTarget(), nullptr) << "the target is being rebuilt";
    ASSERT_TRUE(rebuilder->TimeAction().HaveAction());
    EXPECT_EQ(rebuilder->TimeAction().At(0).Remain(), fixfloat(6));

    // 6 s is raw 393216 and 60 steps of 6553 take 393180, so raw 36 is left for the 61st tick.
    TickBattle(60);
    EXPECT_FALSE(jeep->EffectComp()->HaveEffect(fixed));
    TickBattle();
    EXPECT_TRUE(jeep->EffectComp()->HaveEffect(fixed));
    EXPECT_FALSE(jeep->EffectComp()->HaveEffect(wreck));
    EXPECT_FALSE(jeep->EffectComp()->HaveEffect(start));
    EXPECT_FALSE(jeep->EffectComp()->HaveEffect(scrap)) << "the wreck was removed without its chain";
    EXPECT_EQ(rebuild->Target(), nullptr);
    EXPECT_FALSE(rebuild->IsRebuilding());
}

// Reach is the range 3 + the hit radius 0.3 (raw 216268), compared squared and strictly; the facing
// differs by less than 900 raw either way.
TEST_F(RebuildTest, StartsOnlyWithinReachAndFacingTheTarget)
{
    // The jeep stands straight ahead at angle 0, so dirOffset is the whole facing error. 899
    // passes and 900 fails on both sides; 3.2 is within reach and 3.3 no longer is.
    const struct
    {
        int32_t dirOffset;
        float distance;
        bool starts;
    } cases[] = {{899, 2, true},  {0, 3.2f, true}, {0, 3.3f, false},
                 {900, 2, false}, {-899, 2, true}, {-900, 2, false}};
    for (const auto& c : cases) {
        ActorComp* rebuilder = SpawnAt("US_Gunner", 0, At(0, -8));
        ActorComp* jeep = SpawnAt("US_Jeep", 0, At(0, -8 + c.distance));
        Effect_rebuild* rebuild = Rebuilder(rebuilder);
        Fell(jeep);
        rebuild->DoApply();
        ASSERT_EQ(rebuild->Target(), jeep);
        // The tick in Rebuilder may have moved or turned the units, and these limits need exact
        // values, so the placing is set again.
        ActorCompAccess::Pos(*rebuilder) = At(0, -8);
        ActorCompAccess::Pos(*jeep) = At(0, -8 + c.distance);
        ActorCompAccess::Dir(*rebuilder) = fixangle::FromValue(c.dirOffset);
        // Called directly, because a whole battle tick could move or turn the rebuilder before the
        // check.
        rebuild->Tick();
        EXPECT_EQ(rebuild->IsRebuilding(), c.starts) << c.dirOffset << " " << c.distance;
        Kill(rebuilder);
        Kill(jeep);
        // Lets both dead units leave, so that the next row's search meets only its own jeep.
        TickBattle();
    }
}

TEST_F(RebuildTest, WhileATargetIsSetTheRebuilderWalksToItAndHoldsFire)
{
    ActorComp* rebuilder = SpawnAt("US_Gunner", 0, At(0, -10));
    // 3 across and 4 up make a distance of 5, beyond the reach of 3.3, so the rebuilder has to
    // walk first.
    ActorComp* jeep = SpawnAt("US_Jeep", 0, At(3, -6));
    Effect_rebuild* rebuild = Rebuilder(rebuilder);
    Fell(jeep);
    rebuild->DoApply();
    TickBattle();
    EXPECT_EQ(rebuilder->MoveComp()->TargetPos().Actor, jeep);
    EXPECT_EQ(rebuilder->MoveComp()->TargetPos().Flag, MovingPos::Flags::Move);
    EXPECT_TRUE(rebuilder->MoveComp()->AttackComp()->IsDisabled());
    // Another rebuilder's start marks the target: this one gives up at its next application.
    jeep->EffectComp()->AddEffect(start, EffectParam());
    TickBattle();
    EXPECT_FALSE(rebuilder->MoveComp()->AttackComp()->IsDisabled());
    // The hold on fire ends with the tick, but the target itself is let go only when the effect is
    // applied again.
    rebuild->DoApply();
    EXPECT_EQ(rebuild->Target(), nullptr);
}

TEST_F(RebuildTest, OfTwoRebuildersTheSecondDropsTheTargetAtItsNextApply)
{
    ActorComp* first = SpawnAt("US_Gunner", 0, At(0, -8));
    ActorComp* second = SpawnAt("US_Gunner", 0, At(-1, -8));
    ActorComp* jeep = SpawnAt("US_Jeep", 0, At(0, -6));
    Effect_rebuild* a = Rebuilder(first);
    Effect_rebuild* b = Rebuilder(second);
    Fell(jeep);
    // Choosing a target doesn't reserve it, so both rebuilders settle on the same jeep until one
    // starts the work.
    a->DoApply();
    b->DoApply();
    ASSERT_EQ(a->Target(), jeep);
    ASSERT_EQ(b->Target(), jeep);
    ActorCompAccess::Pos(*first) = At(0, -8);
    ActorCompAccess::Pos(*jeep) = At(0, -6);
    ActorCompAccess::Dir(*first) = fixangle::FromValue(0);
    a->Tick();
    ASSERT_TRUE(a->IsRebuilding());
    b->DoApply();
    EXPECT_EQ(b->Target(), nullptr);
    EXPECT_EQ(second->EffectComp()->GetRebuildTarget(), nullptr);
}

TEST_F(RebuildTest, ARetreatDuringTheWorkKeepsTheComaAndDropsTheWreckWithItsChain)
{
    ActorComp* rebuilder = SpawnAt("US_Gunner", 0, At(0, -8));
    ActorComp* jeep = SpawnAt("US_Jeep", 0, At(0, -6));
    Effect_rebuild* rebuild = Rebuilder(rebuilder);
    Fell(jeep);
    rebuild->DoApply();
    TickUntilRebuilding(rebuild);
    // The component names its rebuilder effect once work is under way, so the retreat is reported
    // through it.
    rebuilder->EffectComp()->GetRebuilderEffect()->OnRebuilderRetreat();
    EXPECT_TRUE(jeep->EffectComp()->IsComa());
    EXPECT_FALSE(jeep->EffectComp()->HaveEffect(wreck));
    // Here the wreck ends with its chain and leaves scrap, whereas finished work removes it
    // without one.
    EXPECT_TRUE(jeep->EffectComp()->HaveEffect(scrap));
    EXPECT_FALSE(rebuilder->TimeAction().HaveAction());
    EXPECT_EQ(rebuild->Target(), nullptr);
    EXPECT_EQ(rebuilder->EffectComp()->GetRebuilderEffect(), nullptr);
    // More than the 61 ticks the work would have needed, so an action that was still running would
    // have shown.
    TickBattle(80);
    EXPECT_FALSE(jeep->EffectComp()->HaveEffect(fixed));
}

TEST_F(RebuildTest, TheRebuildersDeathDropsTheWreckWithItsChainEvenAfterTheEffectEnded)
{
    ActorComp* rebuilder = SpawnAt("US_Gunner", 0, At(0, -8));
    ActorComp* jeep = SpawnAt("US_Jeep", 0, At(0, -6));
    Effect_rebuild* rebuild = Rebuilder(rebuilder);
    Fell(jeep);
    rebuild->DoApply();
    TickUntilRebuilding(rebuild);
    // Ends the effect while its work is under way; the death that follows must still reach the
    // wreck.
    rebuilder->EffectComp()->RemoveEffect(rebuild->Data().id, false);
    TickBattle(2);  // the ended effect stays with its component
    Kill(rebuilder);
    TickBattle();
    EXPECT_FALSE(jeep->EffectComp()->HaveEffect(wreck));
    EXPECT_TRUE(jeep->EffectComp()->HaveEffect(scrap));
    EXPECT_TRUE(jeep->EffectComp()->IsComa());
}

TEST_F(RebuildTest, ARebuilderWithoutAMainAttackHasNoReachAndNeverStarts)
{
    ActorComp* rebuilder = SpawnAt("US_Rifle", 0, At(0, -8));
    ActorComp* jeep = SpawnAt("US_Jeep", 0, At(0, -7));
    Effect_rebuild* rebuild = Rebuilder(rebuilder);
    Fell(jeep);
    rebuild->DoApply();
    // The search goes by the effect's own range of 5, so a target is found even without a weapon.
    ASSERT_EQ(rebuild->Target(), jeep);
    // The jeep is only 1 away, so distance is not what stops the work: reach comes from the main
    // attack, and this unit has none.
    rebuild->Tick();
    TickBattle(5);
    EXPECT_FALSE(rebuild->IsRebuilding());
}

TEST_F(RebuildTest, AFallenActorWithoutACardIsNeverChosen)
{
    ActorComp* rebuilder = SpawnAt("US_Gunner", 0, At(0, -8));
    ActorComp* other = SpawnAt("US_Jeep", 0, At(0, -6));
    // Swapped before the rebuild effect is attached, so its first application already sees the
    // changed unit.
    ActorCompAccess::UnitData(*other) = sheet->UnitData.at("US_Tank").get();  // no card of its id
    Effect_rebuild* rebuild = Rebuilder(rebuilder);
    Fell(other);
    rebuild->DoApply();
    // A missing card counts as cost 0, and a unit of cost 0 is passed over although it lies fallen
    // in range.
    EXPECT_EQ(rebuild->GetUnitCost("US_Tank"), 0);
    EXPECT_EQ(rebuild->Target(), nullptr);
}

}  // namespace
}  // namespace Torka
