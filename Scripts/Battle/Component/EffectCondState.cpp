// The condition kinds that gate an effect on the holder's state: neighbours, movement, health, area,
// attached effects, appearance, the angle of a hit and the cloak.
#include "Scripts/Battle/Component/EffectCondKinds.h"

#include "Externals/OstrelLib/LExtension.h"
#include "Scripts/Battle/BattleExtension.h"
#include "Scripts/Battle/BattleExtensionUnit.h"
#include "Scripts/Battle/BattleField.h"
#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/BattleUtil.h"
#include "Scripts/Battle/BattleUtilEntrance.h"
#include "Scripts/Battle/Component/ActorComp.h"
#include "Scripts/Battle/Component/ActorParty.h"
#include "Scripts/Battle/Component/AttackComp.h"
#include "Scripts/Battle/Component/CloakComp.h"
#include "Scripts/Battle/Component/EffectComp.h"
#include "Scripts/Battle/Component/MoveComp.h"
#include "Scripts/Battle/Component/MoveSteer.h"

#include <cstdlib>

namespace Torka {

using OstrelLib::fixfloat;
namespace Ext = OstrelLib::LExtenstion;

namespace {

// The full-health reference of the HP kinds: the value is written as an offset from 1.
fixfloat Threshold(fixfloat offset)
{
    // The offset is normally negative: a value of -0.25 gives 1 - 0.25 = 0.75, so the mark lies at
    // 75 percent health. A value of 0 puts it at full health.
    return fixfloat::One + offset;
}

}  // namespace

// ---- withFriendly --------------------------------------------------------------------------------

void EffectCond_withFriendly::Init()
{
    // The text carries a distance, a count range and a filter, in that order.
    const auto [dist, range, filter] = Ext::SplitWord3(mStrValue, ',', true);
    mDist = EffectValueAsFixed(dist);
    mCountRange = MinMaxRange::Parse(range);
    // The filter is tried as unit type names first. When that gives no type bits it is read as a
    // list of unit ids, and the type bits are then widened to all, because a mask of none would
    // pass no type and the ids alone should narrow the count.
    mTypeBits = ConditionNameOrZero<UnitTypeBits>(filter);
    if (mTypeBits == UnitTypeBits::none) {
        mUnitIds = Ext::ParseCSVToHashSet(filter);
        mTypeBits = UnitTypeBits::all;
    }
}

// Recounts at most every third tick, since a field query is costlier than a compare: after a check
// at tick 10, ticks 11 and 12 return early and 13 counts again. In between the last result stands,
// so it can lag the field by two ticks.
void EffectCond_withFriendly::Tick()
{
    // A distance of 0 turns the check off and leaves the result at its initial false.
    if (mDist == fixfloat::Zero)
        return;
    const int32_t tick = BM().CurrentTick();
    if (tick - mLastCheckTick <= 2)
        return;
    mLastCheckTick = tick;
    const int32_t count = BM().Field().CountActorsAtPos(mActor->PlayerFilter(), mTypeBits, mActor->Pos(),
                                                        mDist, mActor, mUnitIds ? &*mUnitIds : nullptr);
    SetCheckedResult(mCountRange.IsInRange(count), true);
}

// ---- Movement ------------------------------------------------------------------------------------

void EffectCond_moving::Tick()
{
    // An actor without a steer counts as standing still.
    const MoveSteer* steer = mActor->MoveSteer();
    SetCheckedResult(steer && steer->IsMoving(), true);
}

void EffectCond_backMoving::Tick()
{
    const MoveSteer* steer = mActor->MoveSteer();
    SetCheckedResult(steer && steer->BackwardMove(), true);
}

void EffectCond_unitTarget::Tick()
{
    const MoveComp* move = mActor->MoveComp();
    SetCheckedResult(move && move->IsAssaulting(), true);
}

// Passes while the target is nearer than the attack reach scaled by the value. With a range of 5,
// an extra range of 1 and a value of 1.5 the reach is 9, and squared lengths are compared (81) to
// spare a root. A target exactly at the reach fails. The result is written directly, so the
// renderer gets no notice.
void EffectCond_targetInAtkRng::Tick()
{
    const MoveComp* move = mActor->MoveComp();
    const AttackComp* attack = mActor->Get<AttackComp>();
    if (!move || !attack) {
        mCheckResult = false;
        return;
    }
    const ActorComp* target = move->TargetPos().Actor;
    // The result must be cleared here, or a true from an earlier target would outlive that target.
    if (!target) {
        mCheckResult = false;
        return;
    }
    const QueryActorParam& query = attack->QueryParam();
    const fixfloat reach = (query.RangeMax + query.ExtraRange) * mFloatValue;
    mCheckResult = (target->Pos() - mActor->Pos()).LengthSq() < reach * reach;
}

// ---- Fixed at creation ---------------------------------------------------------------------------

void EffectCond_deployArea::Init()
{
    const UnitData* unit = mActor->UnitData();
    mCheckResult = unit && OstrelLib::LEnum<DeployArea>::ToString(unit->deployArea) == mStrValue;
}

void EffectCond_unitType::Init()
{
    mCheckResult =
        BattleExtension::Contains(ConditionNameOrZero<UnitTypeBits>(mStrValue), mActor->UnitType());
}

// ---- Health --------------------------------------------------------------------------------------

void EffectCond_hpRate::Tick()
{
    // The compare is strict: with a value of -0.5, a ratio of exactly 0.5 does not pass yet.
    SetCheckedResult(mActor->HPRatio() < Threshold(mFloatValue), true);
}

void EffectCond_partyHpRate::Tick()
{
    // An actor without a party fails whatever its own health is.
    const ActorParty* party = mActor->Party();
    SetCheckedResult(party && party->HPRatio() < Threshold(mFloatValue), true);
}

// Triggers once, on the tick that finds health fallen to the threshold or past it since the
// previous tick. With a value of -0.5, going from 0.6 to 0.5 counts, since equality is included
// here, while staying at 0.4 does not. The stored check result is left alone.
void EffectCond_hpChange::Tick()
{
    const fixfloat ratio = mActor->HPRatio();
    const fixfloat threshold = Threshold(mFloatValue);
    const bool crossed = ratio <= threshold && mPrevRatio > threshold;
    mPrevRatio = ratio;
    if (crossed && !mApplied) {
        // Set before the apply and not cleared here, so healing up and falling again does not
        // trigger a second time.
        mApplied = true;
        mInst->DoApply();
    }
}

// ---- Chance --------------------------------------------------------------------------------------

void EffectCond_dice::Init()
{
    // The text is a chance and a cooldown in seconds, parted by a bar; the cooldown is kept in
    // ticks to compare with the battle clock.
    const auto [prob, cooldown] = Ext::SplitWord(mStrValue, '|');
    mProb = EffectValueAsFixed(prob);
    mCooldown = BattleUtil::SecondToTick(EffectValueAsFixed(cooldown));
}

void EffectCond_dice::Tick()
{
    // During the cooldown, or without a chance, no number is drawn. Moving the draw above this
    // test would shift the battle's random sequence for everything that draws later.
    if (BM().CurrentTick() < mNextCooldownTick || mProb <= fixfloat::Zero) {
        mCheckResult = false;
        return;
    }
    // The low 16 bits give 0 to 65535, compared with the raw fixed-point chance: a raw value of
    // 16384 passes for a quarter of the draws, and one of 65536 or more passes for all of them.
    const auto low = static_cast<int32_t>(BM().Random().RandUInt() & 0xFFFFu);
    mCheckResult = low < mProb.RawValue();
}

// A passing roll does not start the cooldown by itself; this call does. With a cooldown of 30
// ticks set at tick 100, ticks up to 129 fail and 130 rolls again.
void EffectCond_dice::SetCooldown()
{
    mNextCooldownTick = BM().CurrentTick() + mCooldown;
}

// ---- Area ----------------------------------------------------------------------------------------

void EffectCond_area::Init()
{
    // The target is relative to the holder's team, so it is resolved here to a concrete team that
    // Tick can compare with.
    const TargetTeam target = ConditionNameOrZero<TargetTeam>(mStrValue);
    mTargetAreaTeam = static_cast<BattleTeam>(BattleExtension::Target(mActor->Team(), target));
}

void EffectCond_area::Tick()
{
    // Applies on each entry into the area, also on the first tick when the holder already stands
    // there, because the result starts false.
    ApplyOnRise(BattleUtil::GetTeamForPos(mActor->Pos()) == mTargetAreaTeam);
}

// ---- Attached effects ----------------------------------------------------------------------------

namespace {

// Gives false for an empty set.
bool HaveAny(const EffectComp& effects, const IdSet& ids)
{
    for (const std::string& id : ids)
        if (effects.HaveEffect(id))
            return true;
    return false;
}

}  // namespace

void EffectCond_haveEffect::Init()
{
    mEffectIds = Ext::ParseCSVToHashSet(mStrValue);
}

void EffectCond_haveEffect::Tick()
{
    ApplyOnRise(HaveAny(*mInst->Parent(), mEffectIds));
}

void EffectCond_haveNotEffect::Init()
{
    mEffectIds = Ext::ParseCSVToHashSet(mStrValue);
}

void EffectCond_haveNotEffect::Tick()
{
    // With none of the ids attached at the first tick this counts as a rise and applies at once;
    // it applies again each time the last of them goes.
    ApplyOnRise(!HaveAny(*mInst->Parent(), mEffectIds));
}

// ---- Appearance ----------------------------------------------------------------------------------

void EffectCond_whileAppear::Tick()
{
    mCheckResult = mActor->HasFlag(UnitFlag::appearing);
}

void EffectCond_afterAppear::Tick()
{
    // A holder that is not appearing at the first tick applies right then.
    ApplyOnRise(!mActor->HasFlag(UnitFlag::appearing));
}

// ---- The angle of a hit --------------------------------------------------------------------------

void EffectCond_attackedAngle::Init()
{
    ANGLE_LIMIT = mFloatValue;
}

// Decides anew for each hit from the angle in the query, so the query has to carry a DamageAngle
// input. The stored result is only the outcome of the latest hit.
bool EffectCond_attackedAngle::CheckResult(EffectGatherContext& ctx)
{
    const OstrelLib::fixangle fired = ctx.Input<EffectGatherContext::DamageAngle>(1).Item2;
    // 0 for a hit that travels against the holder's facing, that is one from straight ahead.
    const fixfloat d(std::abs(mActor->Dir().Degree() - fired.Degree()) - 180);
    // Facing 10 degrees and hit at 200, d is 190 - 180 = 10, which passes a limit of 15 but not
    // one of 10, as both ends are excluded.
    if (-ANGLE_LIMIT < d && d < ANGLE_LIMIT) {
        SetCheckedResult(true, true);
        return true;
    }
    // Written without a notice, so the next passing hit counts as a change and reaches the
    // renderer again.
    mCheckResult = false;
    return false;
}

// ---- Cloak ---------------------------------------------------------------------------------------

void EffectCond_cloak::Init()
{
    mTimer = Cooltime(mFloatValue, false, false);
}

void EffectCond_cloak::Tick()
{
    const CloakComp* cloak = mActor->Get<CloakComp>();
    mCheckResult = cloak && cloak->IsCloaked();
    // One uncloaked tick starts the time over, so only an unbroken cloak lets the timer run out
    // and the effect apply.
    if (!mCheckResult) {
        mTimer.Restart();
        return;
    }
    if (mTimer.Tick())
        mInst->DoApply();
}

}  // namespace Torka
