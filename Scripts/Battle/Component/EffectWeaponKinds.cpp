/*
 * Runs battle effects that act on an actor's weapons: extra shots, cooldown refills, weapon swaps,
 * use limits, heat and delayed hits. Init turns the datasheet texts into numbers, ids and slot
 * bits, Apply does the work of an attach, and Tick advances countdowns or watches a slot's shot
 * count. The kinds share no state with one another; they meet in the actor's attack slots, in the
 * party's squad weapon and in the effect component that attaches listed follow-up ids. Init has to
 * run before Apply and Tick, because both read what it has looked up.
 */
#include "Scripts/Battle/Component/EffectWeaponKinds.h"

#include "Externals/OstrelLib/LExtension.h"
#include "Externals/OstrelLib/LUtil.h"
#include "Scripts/Battle/BattleField.h"
#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/BattlePlayer.h"
#include "Scripts/Battle/BattleRenderer.h"
#include "Scripts/Battle/BattleUtilData.h"
#include "Scripts/Battle/Component/ActorComp.h"
#include "Scripts/Battle/Component/ActorParty.h"
#include "Scripts/Battle/Component/AttackComp.h"
#include "Scripts/Battle/Component/AttackMethod.h"
#include "Scripts/Battle/Component/EffectComp.h"
#include "Scripts/Battle/Component/MoveComp.h"
#include "Scripts/Battle/Component/MoveSteer.h"
#include "Scripts/Battle/Component/SecondAttackComp.h"
#include "Scripts/Battle/Component/SquadWeapon.h"
#include "Scripts/Battle/Component/TimeAction.h"
#include "Scripts/Battle/Component/Timer.h"
#include "Scripts/Battle/Const.h"
#include "Scripts/Share/BattleDatasheet.h"

#include <algorithm>

namespace Torka {

using OstrelLib::DVector2;
using OstrelLib::fixfloat;

namespace {

// Raw 6553 is slightly less than a tenth of raw 65536, so ten ticks take raw 65530 off a second
// and leave 6. A countdown from a whole second therefore passes zero in the eleventh tick.
constexpr fixfloat TickTime = Const::TickDeltaTime;  // raw 6553

// Every id of a comma list attached to the actor with an all-zero param.
void AttachListed(EffectComp& comp, const std::optional<std::vector<std::string>>& ids)
{
    // A missing list attaches nothing. Otherwise the ids go on in list order, so an earlier effect
    // is already present when a later one is attached.
    if (ids)
        for (const std::string& id : *ids)
            comp.AddEffect(id, EffectParam());
}

// A comma list, or none for an empty text.
std::optional<std::vector<std::string>> OptionalList(const std::string& text)
{
    // No list and an empty list mean different things to callers: captureWeapon takes no list as
    // "no filter", while a list without entries would refuse each weapon it is compared with.
    if (text.empty())
        return std::nullopt;
    return OstrelLib::LExtenstion::ParseCSV(text);
}

// The slot bits of value2; none (or no text) stands for all three.
WeaponTypeBits BitsOrAll(const std::string& text)
{
    // An effect row that leaves the slot text blank thus acts on all slots instead of on none, and
    // callers never have to handle an empty mask.
    const auto bits = OstrelLib::LUtil::ParseEnum<WeaponTypeBits>(text);
    return bits == WeaponTypeBits::none ? WeaponTypeBits::all : bits;
}

// Tests for overlap rather than equality, so a mask that combines several slots matches each of
// them in turn.
bool HasBit(WeaponTypeBits bits, WeaponTypeBits bit)
{
    return (static_cast<int32_t>(bits) & static_cast<int32_t>(bit)) != 0;
}

// The weapon of useWeapon and deathBlow: value2 at the player's faction level with value3
// "FactionLevel", else at the actor's level.
std::shared_ptr<WeaponInst> SpecialWeapon(const EffectInst& effect)
{
    // A faction level can only be read from a player. An actor without one falls back to its own
    // level even if value3 asks for the faction level.
    const ActorComp* actor = effect.Actor();
    const int32_t level = effect.DataValue3() == "FactionLevel" && actor->Player()
                              ? actor->Player()->UserLevel()
                              : actor->Level();
    return BattleUtil::GetWeaponInst(actor->BM().Datasheet(), effect.DataValue2(), level,
                                     WeaponType::special);
}

// Callers test the id before a swap, so an unknown id leaves the slot's present weapon, target and
// cooldown untouched.
bool KnownWeapon(const ActorComp* actor, const std::string& id)
{
    return BattleUtil::GetWeaponData(actor->BM().Datasheet(), id) != nullptr;
}

// A slot swap that keeps the slot's target: ChangeWeapon, then the target again (greedy).
void SwapKeepingTarget(AttackComp& slot, const std::string& weaponId, bool fillCool, bool affectCool,
                       bool checkMovingShot, bool forceFireWeaponSound)
{
    // The target has to be read before ChangeWeapon, as it is the one to be set again afterwards.
    // A slot that had no target is left to find one by itself.
    ActorComp* target = slot.Target();
    slot.ChangeWeapon(weaponId, fillCool, affectCool, checkMovingShot, forceFireWeaponSound);
    if (target)
        slot.ChangeTarget(target, true);
}

// Gives null both for an actor without a party and for a party without a squad weapon, so one null
// test at the caller covers both cases.
SquadWeapon* SquadWeaponOf(const ActorComp* actor)
{
    return actor->Party() ? actor->Party()->SquadWeapon() : nullptr;
}

}  // namespace

// ---- useWeapon ----------------------------------------------------------------------------------------

void Effect_useWeapon::Init()
{
    // Looked up once, so all shots of the effect share one weapon instance at the level that held
    // when Init ran.
    mWeapon = SpecialWeapon(*this);
}

// Puts the whole firing schedule into the actor's timer at once instead of counting in Tick. The
// end is inclusive: with a duration of 1 and an interval of 0.5 shots are set for 0, 0.5 and 1 s,
// and a duration of 0 still gives the shot at 0.
void Effect_useWeapon::Apply()
{
    if (!mWeapon)
        return;
    // The shot times are summed in single precision and each truncated to fixed point, as the timer
    // reads them: 0.3 over 1 s fires after 0, 2, 5 and 8 ticks.
    const float interval = std::max(mWeapon->data->atkSpeed, 0.1f);
    // Copied to a local so that the callbacks capture the actor and not this effect, which they
    // may outlive.
    ActorComp* actor = mActor;
    // The floor of 0.1 s on the interval keeps this loop finite when the weapon's atkSpeed is 0.
    for (float t = 0.0f; fixfloat::FromFloat(t) <= mParam.Duration; t += interval) {
        // The callback holds its own shared pointer to the weapon, so the instance lives until the
        // last shot has run. The position is read when the shot fires, so shots follow a moving
        // actor.
        actor->Timer().Add(
            fixfloat::FromFloat(t),
            [actor, weapon = mWeapon] { AttackMethod::FireWeapon(actor, actor->Pos(), weapon.get()); }, 0);
    }
}

// ---- deathBlow ----------------------------------------------------------------------------------------

void Effect_deathBlow::Init()
{
    mWeapon = SpecialWeapon(*this);
    // The query is derived from the blow's own weapon, not from the one on the main slot, so the
    // trigger distance fits the weapon that will fire. Tick refreshes just its position.
    if (mWeapon)
        mQueryParm = AttackComp::GetAtkQueryParam(mActor, *mWeapon->data);
}

void Effect_deathBlow::Apply()
{
    // Drops the assault and deploy goals and switches the steering to its death-blow mode.
    if (MoveComp* move = mActor->MoveComp())
        move->SetDeathBlow();
    // Pending time actions would make MoveComp::Tick hold the actor busy, so they are cleared to
    // let the charge begin at once.
    mActor->TimeAction().Clear();
}

void Effect_deathBlow::Tick()
{
    // Without a weapon the actor still drives the charge that Apply started; it just never fires.
    if (!mWeapon)
        return;
    mQueryParm.Pos = mActor->Pos();
    // Time since the attach, from the row's duration and what remains of it. With duration 5 and
    // 3.5 s left, 1.5 s have passed, so a value of 1 already lets the query run.
    const fixfloat elapsed = fixfloat::FromFloat(Data().duration) - mRemainSec;
    // The field is asked only once the charge has run value seconds.
    const bool near = elapsed >= fixfloat::FromFloat(DataValue()) &&
                      mActor->BM().Field().QueryNearestActor(mQueryParm) != nullptr;
    // The second condition is the last tick of the effect, on which the weapon fires even with
    // nobody near. A shot does not end the effect here, so it can fire again on the next tick if
    // the query still finds someone.
    if (near || mRemainSec <= TickTime)
        AttackMethod::FireWeapon(mActor, mActor->Pos(), mWeapon.get());
}

// ---- coolReset ----------------------------------------------------------------------------------------

void Effect_coolReset::Init()
{
    mWeaponBits = BitsOrAll(DataValue2());
}

// Slots are handled independently, and one that the actor lacks is passed over without affecting
// the others.
void Effect_coolReset::Apply()
{
    if (HasBit(mWeaponBits, WeaponTypeBits::weapon))
        if (AttackComp* atk = mActor->Get<AttackComp>())
            atk->RefillAttackCool();
    // This bit stands for two components: the second and the third attack slot are refilled
    // together.
    if (HasBit(mWeaponBits, WeaponTypeBits::secondWeapon)) {
        if (SecondAttackComp* second = mActor->Get<SecondAttackComp>())
            second->RefillAttackCool();
        if (ThirdAttackComp* third = mActor->Get<ThirdAttackComp>())
            third->RefillAttackCool();
    }
    // The squad weapon belongs to the party, so this refill reaches a weapon shared by the squad
    // and not just this actor's own.
    if (HasBit(mWeaponBits, WeaponTypeBits::squadWeapon))
        if (SquadWeapon* squad = SquadWeaponOf(mActor))
            squad->RefillAttackCool();
}

// ---- changePrimaryWeapon ------------------------------------------------------------------------------

void Effect_changePrimaryWeapon::Init()
{
    mAtkComp = mActor->Get<AttackComp>();
    // Rounded to a whole number of shots. A result of 0 switches the limit in Tick off.
    mLimitAttackCount = fixfloat::FromFloat(DataValue()).Round();
}

void Effect_changePrimaryWeapon::Apply()
{
    // A repeated application while the swap is active stops here; it neither mounts the weapon
    // again nor refills its cooldown.
    if (mChanged || !mAtkComp || !KnownWeapon(mActor, DataValue2()))
        return;
    // Set only after all checks have passed, so Restore never puts back a weapon that was not
    // replaced. It also tells Tick that mAtkComp is not null.
    mChanged = true;
    SwapKeepingTarget(*mAtkComp, DataValue2(), true, true, false, false);
}

void Effect_changePrimaryWeapon::Tick()
{
    // Removing the effect is what ends the swap: Close calls Restore, which brings the unit's
    // weapon back. With a limit of 3, the first tick that sees a count of 3 removes it.
    if (mChanged && mLimitAttackCount != 0 && mAtkComp->FireCount() >= mLimitAttackCount)
        mParent->RemoveEffect(Data().id, false);
}

void Effect_changePrimaryWeapon::Restore()
{
    // Makes repeated calls harmless: the first one clears mChanged, and a later one returns here
    // without touching the slot.
    if (!mChanged)
        return;
    // What comes back is the weapon of the unit's data, not whatever was mounted just before this
    // effect. Its cooldown is not filled, unlike the swap in Apply.
    mAtkComp->ChangeWeapon(mActor->UnitData()->weapon, false, true, true, false);
    mChanged = false;
}

// ---- changeWeapon -------------------------------------------------------------------------------------

void Effect_changeWeapon::Init()
{
    mAtkComp = mActor->Get<AttackComp>();
}

void Effect_changeWeapon::Apply()
{
    // No earlier weapon is remembered, since this swap is not undone when the effect ends.
    if (!mAtkComp || !KnownWeapon(mActor, DataValue2()))
        return;
    SwapKeepingTarget(*mAtkComp, DataValue2(), true, true, false, false);
}

// ---- captureWeapon ------------------------------------------------------------------------------------

void Effect_captureWeapon::Init()
{
    mAtkComp = mActor->Get<AttackComp>();
    mIncludeWeapon = OptionalList(DataValue2());
    mEffectIds = OptionalList(DataValue3());
}

void Effect_captureWeapon::Tick()
{
    // A capture that has begun is never started again by the same instance, and an empty main slot
    // has nothing to aim at a wreck with.
    if (mActor->IsDead() || mIsCaptured || !mAtkComp || !mAtkComp->WeaponData())
        return;
    ActorComp* target = mAtkComp->Target();
    // The target must belong to a party whose members are all dead, and must still be attackable
    // by this actor. A dead target with living comrades is not enough.
    if (!target || !target->Party() || !target->Party()->IsAllDead() || !mAtkComp->IsAttackableTarget(target))
        return;
    const AttackComp* crew = target->Get<AttackComp>();
    const WeaponData* weapon = crew ? crew->WeaponData() : nullptr;
    if (!weapon || weapon->weaponKind == WeaponKind::none)
        return;
    // With a list given, the weapon's id has to be in it; without one this test is skipped and any
    // weapon that has a kind passes.
    if (mIncludeWeapon &&
        std::find(mIncludeWeapon->begin(), mIncludeWeapon->end(), weapon->id) == mIncludeWeapon->end())
        return;
    ActorParty* party = mActor->Party();
    if (!party)
        return;
    mActor->BM().Renderer()->OnPartyCaptureWeapon(party, weapon->weaponKind);
    // A copy of the member list, so that attaching and stopping effects inside the loop cannot
    // disturb the iteration.
    const std::vector<ActorComp*> members(party->Members().begin(), party->Members().end());
    for (ActorComp* member : members) {
        auto* capture =
            member->EffectComp()
                ? member->EffectComp()->GetEffectInst<Effect_captureWeapon>(EffectType::captureWeapon)
                : nullptr;
        if (!capture)
            continue;
        // Start comes before Stop because it attaches the follow-up ids and queues the time
        // action. Stop then ends this instance, while the queued action runs on without it.
        capture->StartCaptureWeapon(*weapon);
        capture->Stop();
    }
}

void Effect_captureWeapon::StartCaptureWeapon(const WeaponData& weaponData)
{
    mIsCaptured = true;
    ActorComp* actor = mActor;
    // The queued action keeps the actor and the weapon data but not `this`, as the effect has
    // already been stopped when the 2 s are over.
    const WeaponData* data = &weaponData;
    // While this action is pending, MoveComp::Tick keeps the actor busy, so a crew member stands
    // still during the takeover unless it is in its appear move.
    actor->TimeAction().Add(
        fixfloat(2), nullptr, [actor, data] { CaptureWeapon(actor, *data); },
        ActorParty::SpawnActionData::SpawnActionTag);
    if (MoveSteer* steer = actor->MoveSteer())
        steer->mSteerWeight = SteerWeight::heavy;
    actor->BM().Renderer()->OnActorSpawnUnit(actor, fixfloat(2));
    AttachListed(*mParent, mEffectIds);
}

void Effect_captureWeapon::CaptureWeapon(ActorComp* actor, const WeaponData& weaponData)
{
    // Looked up again at the end of the wait rather than handed over from the effect. An actor
    // without a main slot keeps things as they are.
    AttackComp* atk = actor->Get<AttackComp>();
    if (!atk)
        return;
    // The cooldown is filled on mounting, and no target is carried over as the other swaps do: the
    // old target was the wreck.
    atk->ChangeWeapon(weaponData.id, true, true, false, true);
    actor->BM().Renderer()->OnActorCaptureWeapon(actor, weaponData.weaponKind);
}

// ---- weaponUsageLimit ---------------------------------------------------------------------------------

void Effect_weaponUsageLimit::Init()
{
    mAtkComp = mActor->Get<AttackComp>();
    mSecondAtkComp = mActor->Get<SecondAttackComp>();
    mSquadWeapon = SquadWeaponOf(mActor);
    mLimitAttackCount = fixfloat::FromFloat(DataValue()).Round();
    mWeaponBits = BitsOrAll(DataValue2());
}

// Reads the shot count of one slot and decides for all. With bits for main and second and a limit
// of 3, three main shots set the limit, however often the second slot has fired.
void Effect_weaponUsageLimit::Tick()
{
    // The squad weapon comes after the members, whose creation attaches this effect: looked up again.
    if (!mSquadWeapon)
        mSquadWeapon = SquadWeaponOf(mActor);
    // -1 means that the counted slot does not exist, which never limits. An existing slot starts
    // at 0, so a limit of 0 applies from the first tick.
    int32_t fired = -1;
    if (HasBit(mWeaponBits, WeaponTypeBits::weapon)) {
        if (mAtkComp)
            fired = mAtkComp->FireCount();
    } else if (HasBit(mWeaponBits, WeaponTypeBits::secondWeapon)) {
        if (mSecondAtkComp)
            fired = mSecondAtkComp->FireCount();
    } else if (HasBit(mWeaponBits, WeaponTypeBits::squadWeapon)) {
        if (mSquadWeapon)
            fired = mSquadWeapon->FireCount();
    }
    // Worked out anew each tick instead of being latched, so the limit is lifted if the slot's
    // count falls below it again.
    mLimited = fired >= 0 && fired >= mLimitAttackCount;
}

void Effect_weaponUsageLimit::Gather(EffectGatherContext& ctx)
{
    // Passes on all bits of the mask, not just the slot that was counted.
    if (mLimited)
        ctx.BitOR(static_cast<int32_t>(mWeaponBits));
}

// ---- overHeat -----------------------------------------------------------------------------------------

void Effect_overHeat::Init()
{
    mChargeAmount = fixfloat::FromFloat(DataValue());
    const auto [maxHeat, recovery, cool, overHeatCool] =
        OstrelLib::LExtenstion::SplitWord4(DataValue2(), ',', true);
    // An entry that cannot be parsed becomes 0.
    const auto number = [](const std::string& text) {
        return fixfloat::FromFloat(OstrelLib::LUtil::ParseFloat(text, 0.0f));
    };
    mMaxHeat = number(maxHeat);
    mRecoveryDelay = number(recovery);
    mCoolTime = number(cool);
    mOverHeatCoolTime = number(overHeatCool);
    mOverHeatEffectIds = OptionalList(DataValue3());
    mHeatAmount = fixfloat::Zero;
    mIsOverHeating = false;
    mRemainTime = fixfloat::Zero;
}

// While overheated, further applications add no heat and do not restart the recovery delay, so
// cooling runs down undisturbed.
void Effect_overHeat::Apply()
{
    if (mIsOverHeating)
        return;
    mHeatAmount += mChargeAmount;
    mRemainTime = mRecoveryDelay;
    // The heat is not cut to the maximum: 9 plus a charge of 2 gives 11 against a maximum of 10,
    // and cooling then starts from 11.
    if (mHeatAmount >= mMaxHeat) {
        mIsOverHeating = true;
        // Overheating skips the recovery delay, so cooling begins with the next tick.
        mRemainTime = fixfloat::Zero;
        AttachListed(*mParent, mOverHeatEffectIds);
    }
    UpdateHeatGauge();
}

void Effect_overHeat::Tick()
{
    if (mActor->IsDead())
        return;
    // The delay is counted down only while there is heat to lose. Each application sets it back to
    // full, so steady firing holds cooling off.
    if (mHeatAmount > fixfloat::Zero) {
        mRemainTime -= TickTime;
        if (mRemainTime > fixfloat::Zero)
            return;
        // Heat lost per second. With a maximum of 10, a cool time of 5 and an overheat cool time
        // of 8, that is 2 normally and 1.25 when overheated.
        fixfloat rate = mMaxHeat / (mIsOverHeating ? mOverHeatCoolTime : mCoolTime);
        // The delay left is 0 or below: the first cooling step is shortened by what it overran.
        rate = rate * (fixfloat::One + mRemainTime);
        mHeatAmount -= rate * TickTime;
        // The next tick counts on from 0 to about -0.1, which makes the factor above about 0.9: a
        // rate of 2 then takes off about 0.18 per tick.
        mRemainTime = fixfloat::Zero;
        // Overheating ends only when all heat is gone, not when it falls below the maximum.
        if (mHeatAmount <= fixfloat::Zero) {
            mHeatAmount = fixfloat::Zero;
            mIsOverHeating = false;
        }
    }
    UpdateHeatGauge();
}

void Effect_overHeat::UpdateHeatGauge()
{
    BattleRenderer* renderer = mActor->BM().Renderer();
    // A party in coma is reported with -1 for both heat and maximum in place of its real values.
    if (mParent->IsComa())
        renderer->OnHeatGaugeProgress(mActor->Party(), -1.0f, -1.0f, false);
    else
        renderer->OnHeatGaugeProgress(mActor->Party(), static_cast<float>(mHeatAmount),
                                      static_cast<float>(mMaxHeat), mIsOverHeating);
}

// ---- coolTimeWeapon -----------------------------------------------------------------------------------

void Effect_coolTimeWeapon::Init()
{
    mCoolTime = fixfloat::FromFloat(DataValue());
    mSpecialWeapon = DataValue2();
    const std::string& slot = DataValue3();
    mSpecialWeaponType = slot == "secondWeapon"  ? WeaponType::sub
                         : slot == "squadWeapon" ? WeaponType::squad
                                                 : WeaponType::main;
    // Starting at zero makes the first tick mount the special weapon without waiting for value
    // seconds.
    mRemainCoolTime = fixfloat::Zero;
}

void Effect_coolTimeWeapon::Tick()
{
    // While the special weapon is mounted the cooldown stands still; it starts from full once a
    // shot has been seen. Comparing with 0 relies on the slot's count starting afresh with the
    // mounted weapon.
    if (mCanShootSpecialWeapon) {
        int32_t fired = 0;
        if (mSpecialWeaponType == WeaponType::squad) {
            if (const SquadWeapon* squad = SquadWeaponOf(mActor))
                fired = squad->FireCount();
        } else if (mSpecialWeaponType == WeaponType::sub) {
            if (const SecondAttackComp* second = mActor->Get<SecondAttackComp>())
                fired = second->FireCount();
        } else if (const AttackComp* atk = mActor->Get<AttackComp>()) {
            fired = atk->FireCount();
        }
        if (fired > 0) {
            SwitchWeapon(false);
            mCanShootSpecialWeapon = false;
            mRemainCoolTime = mCoolTime;
        }
        return;
    }
    // For a cooldown of 1 s, ten ticks leave raw 6, the eleventh goes below zero and the twelfth
    // mounts the weapon.
    if (mRemainCoolTime <= fixfloat::Zero) {
        if (!KnownWeapon(mActor, mSpecialWeapon))
            return;
        SwitchWeapon(true);
        mCanShootSpecialWeapon = true;
    } else {
        mRemainCoolTime -= TickTime;
    }
}

void Effect_coolTimeWeapon::SwitchWeapon(bool toSpecialWeapon)
{
    const UnitData& unit = *mActor->UnitData();
    if (mSpecialWeaponType == WeaponType::squad) {
        if (SquadWeapon* squad = SquadWeaponOf(mActor)) {
            // ChangeSquadWeapon reports the replaced id through this argument. It is not needed,
            // as the way back takes the unit's own squad weapon.
            std::string oldWeapon;
            squad->ChangeSquadWeapon(toSpecialWeapon ? mSpecialWeapon : unit.squadWeapon, false, false, true,
                                     oldWeapon);
        }
        return;
    }
    AttackComp* slot =
        mSpecialWeaponType == WeaponType::sub ? mActor->Get<SecondAttackComp>() : mActor->Get<AttackComp>();
    if (!slot)
        return;
    const std::string& back = mSpecialWeaponType == WeaponType::sub ? unit.secondWeapon : unit.weapon;
    // The cooldown is not filled in either direction, so the swap itself hands out no ready shot,
    // and the slot keeps aiming at the same target.
    SwapKeepingTarget(*slot, toSpecialWeapon ? mSpecialWeapon : back, false, false, true, true);
}

// ---- delayedDamage ------------------------------------------------------------------------------------

void Effect_delayedDamage::Init()
{
    delaySec = fixfloat::FromFloat(DataValue());
    damageRatio = fixfloat::FromFloat(OstrelLib::LUtil::ParseFloat(DataValue2(), 0.0f));
    delayedDamageEffectIds = OptionalList(DataValue3());
    // The first hit is queued last, because AddTimer copies delaySec, which is set above.
    AddTimer();
}

void Effect_delayedDamage::OnReattach()
{
    // A further hit gets a timer of its own and leaves the pending ones running, so quick hits
    // overlap instead of prolonging one another.
    AddTimer();
}

void Effect_delayedDamage::AddTimer()
{
    // Each hit's timer has a key of its own: the attacker and the number of timers made so far.
    const std::string key =
        (mParam.Attacker ? mParam.Attacker->DebugName : std::string()) + "_" + std::to_string(count);
    Slot slot{key, Timer{delaySec, false}};
    // With slots 0 and 1 freed in one tick the free list holds 0, 1; the next timer goes into 1
    // and the one after it into 0.
    if (!mFreeSlots.empty()) {
        timerDict[mFreeSlots.back()] = std::move(slot);
        mFreeSlots.pop_back();
    } else {
        timerDict.emplace_back(std::move(slot));
    }
    // Never goes down, so a key is not used twice even after its slot has been taken by another
    // timer.
    count += 1;
}

int32_t Effect_delayedDamage::TimerCount() const
{
    return static_cast<int32_t>(timerDict.size() - mFreeSlots.size());
}

void Effect_delayedDamage::Tick()
{
    // The tick that deals the last damage leaves the table empty, and the effect ends on the tick
    // after it.
    if (TimerCount() == 0) {
        Stop();
        return;
    }
    // Expired timers are collected first and handled afterwards as indexes. Damage or follow-up
    // effects could add a timer meanwhile, and growing the vector would invalidate references held
    // across the loop.
    std::vector<std::size_t> due;
    for (std::size_t i = 0; i < timerDict.size(); ++i) {
        if (!timerDict[i])
            continue;
        Timer& timer = timerDict[i]->timer;
        timer.sec -= TickTime;
        if (timer.sec <= fixfloat::Zero && !timer.isAffect)
            due.push_back(i);
    }
    for (const std::size_t i : due) {
        AddDamage(timerDict[i]->key, timerDict[i]->timer);
        PlayFx();
        // The slot is freed only after damage and effects are done, so a timer added during them
        // cannot overwrite the one being handled.
        timerDict[i].reset();
        mFreeSlots.push_back(i);
    }
}

void Effect_delayedDamage::AddDamage(const std::string& /*timerId*/, Timer& timer)
{
    timer.isAffect = true;
    // The attacker and weapon of the latest attach, not of that timer's hit.
    WeaponInst* weapon = mParam.AttackWeapon.get();
    if (!weapon)
        return;
    // The attack value is taken against this actor's unit type and then scaled: 100 with a ratio
    // of 0.5 deals 50.
    const fixfloat atk = fixfloat(weapon->Atk(mActor->UnitType())) * damageRatio;
    mActor->AddDamageDirect(static_cast<int32_t>(atk), mParam.Attacker, weapon, mActor->Pos(), false, false);
}

void Effect_delayedDamage::PlayFx()
{
    AttachListed(*mParent, delayedDamageEffectIds);
}

}  // namespace Torka
