/*
 * Lets an actor bring comatose friends back. Each Apply spreads the coma effect over the actors in
 * range and picks one comatose unit as mTarget; Tick waits until that unit is within reach and
 * faced, then attaches the start effects and schedules FinishRebuilding on the rebuilder's
 * TimeAction. mTarget is the candidate and mRebuilding the unit being worked on, and while the
 * latter is set no second rebuild starts. A retreat of the rebuilder undoes the work through
 * StopRebuilding.
 */
#include "Scripts/Battle/Component/EffectRebuildKind.h"

#include "Externals/OstrelLib/LExtension.h"
#include "Externals/OstrelLib/LUtil.h"
#include "Scripts/Battle/BattleField.h"
#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/BattleRenderer.h"
#include "Scripts/Battle/Component/ActorComp.h"
#include "Scripts/Battle/Component/AttackComp.h"
#include "Scripts/Battle/Component/EffectComp.h"
#include "Scripts/Battle/Component/EffectHealthKinds.h"
#include "Scripts/Battle/Component/TimeAction.h"
#include "Scripts/Share/BattleDatasheet.h"

namespace Torka {

using OstrelLib::DVector2;
using OstrelLib::fixfloat;

void Effect_rebuild::Init()
{
    mQueryRange = fixfloat::FromFloat(DataValue());
    auto [coma, start, success] = OstrelLib::LExtenstion::SplitWord3(DataValue2(), ',', true);
    mComaEffect = std::move(coma);
    mStartEffect = std::move(start);
    mSuccessEffect = std::move(success);
    mCostToTime = fixfloat::FromFloat(OstrelLib::LUtil::ParseFloat(DataValue3(), 0.0f));
    // The callback captures this and is not removed here, so the object has to live as long as the
    // actor can raise DeathEvent, even after the effect ended.
    mActor->DeathEvent.Add([this] { OnRebuilderDeath(); });
}

void Effect_rebuild::Apply()
{
    if (mQueryRange == fixfloat::Zero)
        return;
    BattleMachine& bm = mActor->BM();
    BattleMachine::ActorList actors = bm.AcquireActorList();
    bm.Field().QueryActorsAtPos(mActor->PlayerFilter(), Data().target, mActor->Pos(), mQueryRange, true,
                                actors);
    const EffectParam param(mActor, mActor->Pos(), nullptr, fixfloat::Zero);
    for (ActorComp* friendly : actors)
        if (friendly->EffectComp())
            friendly->EffectComp()->AddEffect(mComaEffect, param);
    // Must come before the release, which moves the list away.
    CheckRebuildTarget(actors);
    bm.ReleaseActorList(std::move(actors));
}

void Effect_rebuild::CheckRebuildTarget(const std::vector<ActorComp*>& actors)
{
    const std::string start(RebuildStartEffect);
    if (mTarget) {
        // The start effect marks a unit as already being rebuilt, by this actor or another. Our
        // own target therefore drops out here once work has begun, while mRebuilding still holds
        // it.
        if (mTarget->IsDead() || (mTarget->EffectComp() && mTarget->EffectComp()->HaveEffect(start)))
            mTarget = nullptr;
        if (mTarget)
            return;
    }
    for (ActorComp* actor : actors) {
        const EffectComp* effects = actor->EffectComp();
        if (!effects || !effects->IsComa() || effects->HaveEffect(start) || !actor->UnitData())
            continue;
        const int32_t cost = GetUnitCost(actor->UnitData()->id);
        // Units without a card cost 0 and are passed over, so a chosen target has a rebuild time
        // scaled by a positive cost. The first match in query order wins.
        if (cost <= 0)
            continue;
        mTarget = actor;
        mTargetCost = cost;
        return;
    }
}

int32_t Effect_rebuild::GetUnitCost(const std::string& unitId) const
{
    const auto& cards = mActor->BM().Datasheet().CardData;
    const auto card = cards.find(unitId);
    return card != cards.end() && card->second ? card->second->mpCost : 0;
}

void Effect_rebuild::Tick()
{
    if (!mTarget || mRebuilding || mActor->IsBusy())
        return;
    // Reach is the main weapon's: a rebuilder without one never starts.
    const AttackComp* attack = mActor->Get<AttackComp>();
    const WeaponData* weapon = attack ? attack->WeaponData() : nullptr;
    if (!weapon)
        return;
    const fixfloat reach =
        fixfloat::FromFloat(weapon->atkRangeMax + weapon->extraAtkRange) + mActor->HitRadius();
    const DVector2 d = mTarget->Pos() - mActor->Pos();
    // Compares squares to avoid a root, and strictly: with ranges 4 + 1 and a hit radius of 0.5, a
    // target exactly 5.5 away is still too far.
    if (!(reach * reach > d.LengthSq()) || !d.Angle().IsSame(mActor->Dir(), FacingTolerance))
        return;

    ActorComp* target = mTarget;
    mRebuilding = target;
    // Seconds per cost point times the cost: 0.5 x 6 gives 3 s.
    const fixfloat time = mCostToTime * mTargetCost;
    const std::string comaEffect = ActivatedComaEffect(target);
    if (!comaEffect.empty() && target->EffectComp()) {
        // One second longer than the work, 4 s for a 3 s rebuild, so that FinishRebuilding removes
        // the effects before they run out by themselves.
        const EffectParam param(mActor, mActor->Pos(), nullptr, time + fixfloat::One);
        target->EffectComp()->AddEffect(comaEffect, param);
        target->EffectComp()->AddEffect(mStartEffect, param);
    }
    mActor->BM().Renderer()->OnActorRebuild(target, mActor, time);
    // Target and effect name are captured by value because mTarget may be cleared or replaced by a
    // later Apply before the time is up.
    mActor->TimeAction().Add(
        time, {}, [this, target, comaEffect] { FinishRebuilding(target, comaEffect); }, 0);
}

void Effect_rebuild::FinishRebuilding(ActorComp* target, const std::string& comaEffect)
{
    if (EffectComp* effects = target->EffectComp()) {
        if (!comaEffect.empty())
            effects->RemoveEffect(comaEffect, false);
        effects->RemoveEffect(mStartEffect, false);
        effects->AddEffect(mSuccessEffect, EffectParam());
    }
    mTarget = nullptr;
    mRebuilding = nullptr;
    // A null target tells the renderer that this rebuilder has stopped.
    mActor->BM().Renderer()->OnActorRebuild(nullptr, mActor, fixfloat::Zero);
}

std::string Effect_rebuild::ActivatedComaEffect(const ActorComp* target)
{
    const EffectComp* effects = target ? target->EffectComp() : nullptr;
    const auto* coma = effects ? effects->GetEffectInst<Effect_coma>(EffectType::coma) : nullptr;
    return coma ? coma->ActivatedEffect() : std::string();
}

void Effect_rebuild::StopRebuilding()
{
    // Takes back only the activated coma effect and reads mRebuilding for it; resetting the
    // pointers and the timer is left to the caller.
    if (!mRebuilding)
        return;
    const std::string comaEffect = ActivatedComaEffect(mRebuilding);
    if (!comaEffect.empty() && mRebuilding->EffectComp())
        mRebuilding->EffectComp()->RemoveEffect(comaEffect, true);
}

void Effect_rebuild::OnRebuilderRetreat()
{
    // Has to run before mRebuilding is cleared, or it would find nothing to undo.
    StopRebuilding();
    mTarget = nullptr;
    mRebuilding = nullptr;
    // Drops the pending FinishRebuilding, so the success effect is not granted, along with
    // anything else queued on this actor's TimeAction.
    mActor->TimeAction().Clear();
}

}  // namespace Torka
