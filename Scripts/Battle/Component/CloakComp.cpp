/*
 * Decides at intervals whether an actor is hidden and keeps its not-targetable flag equal to that
 * answer. Tick asks IsCloakedStatus when the cooldown allows and acts on a change alone. Enable
 * and Disable just store settings and clear the cooldown, so their effect shows in a later Tick.
 */
#include "Scripts/Battle/Component/CloakComp.h"

#include "Scripts/Battle/BattleExtension.h"
#include "Scripts/Battle/BattleField.h"
#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/BattleRenderer.h"
#include "Scripts/Battle/BattleUtil.h"
#include "Scripts/Battle/Component/ActorComp.h"
#include "Scripts/Battle/Component/EffectComp.h"

namespace Torka {

using OstrelLib::fixfloat;

namespace {

// Every unit type, object included.
constexpr auto AnyUnitType = static_cast<UnitTypeBits>(31);

// now - since, taken in 64 bits so that no pair of ticks can overflow.
int64_t WideTicksSince(int32_t now, int32_t since)
{
    return int64_t{now} - since;
}

}  // namespace

void CloakComp::Init()
{
    mCooltime = TickCooltime(CheckIntervalTick, true, false);
    // Flag and actor start in agreement; Tick compares against this value to find the first
    // change.
    mCloaked = true;
    mActor->SetNotTargetable(true);
}

void CloakComp::Tick(float /*deltaTime*/)
{
    if (!mCooltime.Tick())
        return;
    const bool cloaked = IsCloakedStatus();
    if (cloaked == mCloaked)
        return;
    mCloaked = cloaked;
    mActor->SetNotTargetable(cloaked);
    // IsCloakedStatus resets this flag and sets it for damage or a detector, so the event fires on
    // a forced change to visible, not after the actor's own attack or Disable.
    if (mForcedDecloak) {
        if (mActor->EffectComp())
            mActor->EffectComp()->TriggerEvent(EffectConditionType::cloakDetected, EffectParam());
        mForcedDecloak = false;
    }
    BM().Renderer()->OnActorCloakChanged(mActor, cloaked);
}

void CloakComp::Enable(float cloakVisibleSec)
{
    // A window of 0 ticks would make the "less than visible" tests below fail, and attacks would
    // not reveal the actor; hence the separate value for zero or less.
    mVisibleCheckTick = cloakVisibleSec > 0.0f
                            ? BattleUtil::SecondToTick(fixfloat::FromFloat(cloakVisibleSec))
                            : EndlessVisibleTick;
    mCooltime.Clear();
    mEnabled = true;
}

void CloakComp::Disable()
{
    mCooltime.Clear();
    mEnabled = false;
}

bool CloakComp::IsCloakedStatus()
{
    mForcedDecloak = false;
    if (!mEnabled)
        return false;
    const int32_t now = BM().CurrentTick();
    const int64_t visible = mVisibleCheckTick;
    // With a window of 30 ticks, an attack at tick 100 shows the actor up to tick 129. This test
    // precedes the damage test, so an actor that did both counts as not forced.
    if (WideTicksSince(now, mActor->LastAttackTick()) < visible)
        return false;  // its own attack shows it; not forced
    if (WideTicksSince(now, mActor->LastDamageTick()) < visible) {
        mForcedDecloak = true;
        return false;
    }
    if (IsDetectedByDetector()) {
        mForcedDecloak = true;
        // Remembering the tick keeps the actor visible for the whole window after it leaves the
        // detector's range.
        mLastDetectedTick = now;
        return false;
    }
    return WideTicksSince(now, mLastDetectedTick) >= visible;
}

bool CloakComp::IsDetectedByDetector()
{
    const auto enemy = static_cast<TargetFilter>(BattleExtension::Opponent(mActor->Team()));
    return BM().Field().QueryNearestActor(enemy, AnyUnitType, mActor, mActor->Pos(), fixfloat::Zero,
                                          fixfloat(DetectRange), QueryCondition::CloakDetector) != nullptr;
}

}  // namespace Torka
