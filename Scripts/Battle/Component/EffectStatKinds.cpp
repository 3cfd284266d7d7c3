/*
 * Adds the parts that effects contribute to stat queries. Init reads the data texts into filters;
 * Gather compares the inputs of the query with them and then appends a value, sets bits or raises
 * the flag, while a failed filter leaves the context as it was. The index passed to Input is a
 * contract with whoever raises the query: the weapon sits at 1 for atk but at 0 for atkSpeed and
 * atkRange.
 */
#include "Scripts/Battle/Component/EffectStatKinds.h"

#include "Externals/OstrelLib/LExtension.h"
#include "Externals/OstrelLib/LFixMath.h"
#include "Externals/OstrelLib/LUtil.h"
#include "Scripts/Battle/Component/ActorComp.h"
#include "Scripts/Battle/Component/EffectComp.h"
#include "Scripts/Battle/Component/EffectCondKinds.h"
#include "Scripts/Share/BattleDatasheet.h"

#include <string_view>

namespace Torka {

using OstrelLib::fixfloat;

namespace {

// value2 read as unit type bits, where 0 (empty or unparsable) stands for all five types.
UnitTypeBits ParseUnitTypesOrAll(const EffectInst& effect)
{
    // 31 is binary 11111, one bit for each of the five types.
    const auto bits = OstrelLib::LUtil::ParseEnum<UnitTypeBits>(effect.DataValue2());
    return bits == UnitTypeBits::none ? static_cast<UnitTypeBits>(31) : bits;
}

}  // namespace

namespace EffectKindUtil {

int32_t ParseWeaponBits(const EffectInst& effect)
{
    return static_cast<int32_t>(OstrelLib::LUtil::ParseEnum<WeaponTypeBits>(effect.DataValue2()));
}

bool PassWeapon(int32_t weaponBits, const WeaponInst* weapon)
{
    if (weaponBits == 0)
        return true;
    if (!weapon)
        return false;
    // The type is a bit position, masked to 0..31 to keep the shift defined. With bits 6 (binary
    // 110), type 2 gives 6 >> 2 = 1 and passes, while type 0 finds a 0 and fails.
    const auto bit = static_cast<uint32_t>(weapon->type) & 31u;
    return ((static_cast<uint32_t>(weaponBits) >> bit) & 1u) != 0;
}

}  // namespace EffectKindUtil

void AppendingEffect::AppendValue(EffectGatherContext& ctx) const
{
    ctx.Append(Data().method, Value());
}

void Effect_shieldHp::Init()
{
    const std::string& effectId = DataValue2();
    if (effectId.empty())
        return;
    // The handler stays registered after this effect ends; it holds the actor and the id, not the effect.
    mActor->ShieldDestroyEvent.Add([actor = mActor, effectId] {
        if (actor->EffectComp())
            actor->EffectComp()->AddEffect(effectId, EffectParam());
    });
}

void Effect_costMp::Gather(EffectGatherContext& ctx)
{
    if (CheckUnitType(ctx.Input<UnitType>(0)))
        AppendValue(ctx);
}

void Effect_atk::Gather(EffectGatherContext& ctx)
{
    const auto targetType = ctx.Input<UnitType>(0);
    const auto* weapon = ctx.Input<const WeaponInst*>(1);
    if (CheckUnitType(targetType) && EffectKindUtil::PassWeapon(mWeaponBits, weapon))
        AppendValue(ctx);
}

void Effect_atkSpeed::Gather(EffectGatherContext& ctx)
{
    if (EffectKindUtil::PassWeapon(mWeaponBits, ctx.Input<const WeaponInst*>(0)))
        AppendValue(ctx);
}

void Effect_atkRange::Gather(EffectGatherContext& ctx)
{
    if (EffectKindUtil::PassWeapon(mWeaponBits, ctx.Input<const WeaponInst*>(0)))
        AppendValue(ctx);
}

void Effect_reduceDamage::Init()
{
    if (!DataValue2().empty()) {
        // Every part between the commas, as written.
        mExceptAttackerIds.emplace();
        for (const std::string_view id : OstrelLib::LExtenstion::Split(DataValue2(), ','))
            mExceptAttackerIds->emplace(id);
    }
    if (!DataValue3().empty()) {
        const auto range = OstrelLib::LExtenstion::SplitWord(DataValue3(), '~');
        mMinRatio = EffectValueAsFixed(range.Item1);
        mMaxRatio = EffectValueAsFixed(range.Item2);
    }
}

void Effect_reduceDamage::Gather(EffectGatherContext& ctx)
{
    const auto [attacker, weapon] = ctx.Input<EffectGatherContext::AttackerWeapon>(0);
    const auto damage = ctx.Input<EffectGatherContext::DamageAngle>(1).Item1;
    // Damage without an attacker skips all the filters, the ratio window included, and gets the
    // part.
    if (attacker) {
        if (!CheckUnitType(attacker->UnitType()))
            return;
        if (mExceptAttackerIds) {
            if (attacker->UnitData() && mExceptAttackerIds->contains(attacker->UnitData()->id))
                return;
            if (weapon && weapon->data && mExceptAttackerIds->contains(weapon->data->id))
                return;
        }
        // Equal bounds switch the window off; otherwise both ends count as inside. Damage 30 on
        // max HP 200 is 0.15 and passes 0.1~0.5, while damage 10 is 0.05 and does not.
        if (mMinRatio < mMaxRatio) {
            const fixfloat ratio = damage / mActor->MaxHP();
            if (ratio < mMinRatio || ratio > mMaxRatio)
                return;
        }
    }
    AppendValue(ctx);
    // A chance-based reduction that applied starts the cooldown of its dice condition.
    if (auto* dice = dynamic_cast<EffectCond_dice*>(Condition()))
        dice->SetCooldown();
}

void Effect_atkDisable::Init()
{
    mWeaponBits = EffectKindUtil::ParseWeaponBits(*this);
    // Gather ORs these bits straight into the query, where 0 would disable nothing, so 0 is turned
    // into all. In atk a 0 can stay, because PassWeapon lets it through.
    if (mWeaponBits == 0)
        mWeaponBits = static_cast<int32_t>(WeaponTypeBits::all);
}

void Effect_atkSpeedBsk::Init()
{
    mStepHp = fixfloat::FromFloat(OstrelLib::LExtenstion::ToFloatSafe(DataValue2(), 1.0f));
}

void Effect_atkSpeedBsk::Gather(EffectGatherContext& ctx)
{
    // Only whole steps count: at HP ratio 0.4 with a step of 0.25, 0.6 is lost, 0.6 / 0.25 = 2.4
    // floors to 2, and a value of -10 gives -20. The product is taken in float and truncated once
    // at the end.
    const fixfloat lost = fixfloat::One - mActor->HPRatio();
    const int32_t steps = OstrelLib::LFixMath::Floor(lost / mStepHp);
    const float part = DataValue() * static_cast<float>(steps);
    ctx.Append(Data().method, fixfloat::FromFloat(part));
}

void Effect_cloakDetect::Init()
{
    mDetectTypes = ParseUnitTypesOrAll(*this);
}

void Effect_immuneEffect::Init()
{
    mImmuneIds = OstrelLib::LExtenstion::ParseCSVToHashSet(DataValue2());
}

void Effect_immuneEffect::Gather(EffectGatherContext& ctx)
{
    if (mImmuneIds.contains(std::string(ctx.Input<std::string_view>(0))))
        ctx.SetTrue();
}

// Parsed bits of 2 add 1 << 2 = 4. ORing keeps what other effects have already put into the query.
void Effect_instantDeath::Gather(EffectGatherContext& ctx)
{
    // The parsed bits are a bit number; the shift count is taken modulo 32 as the runtime does.
    ctx.mIntValue |= static_cast<int32_t>(1u << (static_cast<uint32_t>(mWeaponBits) & 31u));
}

void Effect_syncSpeed::Init()
{
    if (!DataValue2().empty())
        mAdjustMaxPercent = EffectValueAsFixed(DataValue2());
    if (!DataValue3().empty())
        mAdjustMaxRange = EffectValueAsFixed(DataValue3());
}

void Effect_syncSpeed::Gather(EffectGatherContext& ctx)
{
    // Without an actor to follow (or one without effects or unit data) it contributes nothing.
    const ActorComp* source = mParam.Attacker;
    if (!source || !source->EffectComp() || !source->UnitData())
        return;
    fixfloat speed = source->EffectComp()->GetMoveSpeed(fixfloat::FromFloat(source->UnitData()->moveSpeed));
    // Positive when the source is ahead: for blue that means a larger Y, for the other side a
    // smaller one.
    const fixfloat d = mActor->Team() == BattleTeam::blue ? source->Pos().Y - mActor->Pos().Y
                                                          : mActor->Pos().Y - source->Pos().Y;
    const fixfloat value = Value();
    // A source behind, or ahead by no more than value, leaves its speed as it is. With value 2,
    // full range 10, percentage 0.5 and a lead of 6, share is (6 - 2) / (10 - 2) * 0.5 = 0.25, so
    // speed 4 becomes 5.
    if (d.Abs() > value && d > fixfloat::Zero) {
        const fixfloat share = ((d.Abs() - value) / (mAdjustMaxRange - value)) * mAdjustMaxPercent;
        speed = speed + speed * share;
    }
    // Absolute whatever method the row holds, because this is a speed in itself and not a change
    // to one.
    ctx.Append(EffectMethod::absolute, speed);
}

void Effect_ignoreWeaponTarget::Init()
{
    mIgnoreTypes = ParseUnitTypesOrAll(*this);
}

}  // namespace Torka
