// The gathered stat and flag kinds: while attached (and while their condition checks true) they add a
// part to the stat queries of their type and do nothing else.
#pragma once

#include "Externals/OstrelLib/LFixFloat.h"
#include "Scripts/Battle/Component/EffectInst.h"
#include "Scripts/Battle/WeaponInst.h"
#include "Scripts/Share/BattleDataEnums.h"

#include <tsl/ordered_set.h>

#include <optional>
#include <string>

namespace Torka {

namespace EffectKindUtil {
// value2 of the effect read as weapon type bits: names, comma lists or a number; 0 when it does not parse.
int32_t ParseWeaponBits(const EffectInst& effect);
// Passes when the bits are 0 or hold the weapon's type; a missing weapon passes only bits 0.
bool PassWeapon(int32_t weaponBits, const WeaponInst* weapon);
}  // namespace EffectKindUtil

// A kind that appends the level's value by the data's method.
class AppendingEffect : public EffectInst
{
public:
    void Gather(EffectGatherContext& ctx) override { AppendValue(ctx); }

protected:
    // The level's value truncated to fixed point.
    OstrelLib::fixfloat Value() const { return OstrelLib::fixfloat::FromFloat(DataValue()); }
    void AppendValue(EffectGatherContext& ctx) const;
};

// A kind that sets the query's flag.
class FlagEffect : public EffectInst
{
public:
    void Gather(EffectGatherContext& ctx) override { ctx.SetTrue(); }
};

class Effect_maxHp final : public AppendingEffect
{
};
class Effect_recoveryMp final : public AppendingEffect
{
};
class Effect_maxMp final : public AppendingEffect
{
};
class Effect_recoveryCp final : public AppendingEffect
{
};
class Effect_maxCp final : public AppendingEffect
{
};
class Effect_atkSplashRange final : public AppendingEffect
{
};
class Effect_moveSpeed final : public AppendingEffect
{
};
class Effect_lifeDuration final : public AppendingEffect
{
};
class Effect_deployTime final : public AppendingEffect
{
};
class Effect_appearTime final : public AppendingEffect
{
};
class Effect_atkPrepareSec final : public AppendingEffect
{
};
class Effect_rotateSpeed final : public AppendingEffect
{
};
class Effect_turretSpeed final : public AppendingEffect
{
};
class Effect_slowStart final : public AppendingEffect
{
};
class Effect_healUp final : public AppendingEffect
{
};
class Effect_trainingSpeed final : public AppendingEffect
{
};

class Effect_atkHold final : public FlagEffect
{
};
class Effect_arriveStop final : public FlagEffect
{
};
class Effect_movingShotDisable final : public FlagEffect
{
};
class Effect_noBaseMove final : public FlagEffect
{
};
class Effect_decelerationDisable final : public FlagEffect
{
};
class Effect_holdRotateTurret final : public FlagEffect
{
};

// Shield points; when value2 names an effect, it is attached to the actor whenever its shield breaks.
class Effect_shieldHp final : public AppendingEffect
{
public:
    void Init() override;
};

// Card cost; first input the card's unit type, filtered by the data's target bits.
class Effect_costMp final : public AppendingEffect
{
public:
    void Gather(EffectGatherContext& ctx) override;
};

// Attack; first input the target's unit type (target bits), second the weapon (weapon bits of value2).
class Effect_atk final : public AppendingEffect
{
public:
    void Init() override { mWeaponBits = EffectKindUtil::ParseWeaponBits(*this); }
    void Gather(EffectGatherContext& ctx) override;

    int32_t mWeaponBits = 0;
};

// Attack cool time; first input the weapon.
class Effect_atkSpeed final : public AppendingEffect
{
public:
    void Init() override { mWeaponBits = EffectKindUtil::ParseWeaponBits(*this); }
    void Gather(EffectGatherContext& ctx) override;

    int32_t mWeaponBits = 0;
};

// Attack range; first input the weapon.
class Effect_atkRange final : public AppendingEffect
{
public:
    void Init() override { mWeaponBits = EffectKindUtil::ParseWeaponBits(*this); }
    void Gather(EffectGatherContext& ctx) override;

    int32_t mWeaponBits = 0;
};

// Damage taken; first input (attacker, weapon), second (damage, fired angle). value2 lists attacker unit
// ids and weapon ids it ignores; value3 "min~max" is the window of damage / max HP in which it applies.
class Effect_reduceDamage : public AppendingEffect
{
public:
    void Init() override;
    void Gather(EffectGatherContext& ctx) override;

    std::optional<tsl::ordered_set<std::string>> mExceptAttackerIds;
    OstrelLib::fixfloat mMinRatio;
    OstrelLib::fixfloat mMaxRatio;
};

// Parsed like reduceDamage; no query gathers its type.
class Effect_reduceDamage2 final : public Effect_reduceDamage
{
};

// Disables the weapon types of value2 (all three when empty).
class Effect_atkDisable final : public EffectInst
{
public:
    void Init() override;
    void Gather(EffectGatherContext& ctx) override { ctx.BitOR(mWeaponBits); }

    int32_t mWeaponBits = 0;
};

// Attack cool time that changes by the level's value for each step of lost HP (value2, default 1).
class Effect_atkSpeedBsk final : public AppendingEffect
{
public:
    void Init() override;
    void Gather(EffectGatherContext& ctx) override;

    OstrelLib::fixfloat mStepHp;
};

// The unit types whose cloak the actor sees through (value2; all five when empty).
class Effect_cloakDetect final : public EffectInst
{
public:
    void Init() override;
    void Gather(EffectGatherContext& ctx) override { ctx.BitOR(static_cast<int32_t>(mDetectTypes)); }

    UnitTypeBits mDetectTypes = UnitTypeBits::none;
};

// Refuses the effect ids listed in value2; first input the effect id being attached.
class Effect_immuneEffect final : public EffectInst
{
public:
    void Init() override;
    void Gather(EffectGatherContext& ctx) override;

    tsl::ordered_set<std::string> mImmuneIds;
};

class Effect_disableExtraRange final : public EffectInst
{
public:
    void Gather(EffectGatherContext& ctx) override { ctx.mIntValue = 1; }
};

class Effect_secondRangeCheck final : public EffectInst
{
public:
    void Gather(EffectGatherContext& ctx) override { ctx.mIntValue = 1; }
};

// Makes one weapon type kill at once: value2 parsed as weapon type bits is taken as a bit number.
class Effect_instantDeath final : public EffectInst
{
public:
    void Init() override { mWeaponBits = EffectKindUtil::ParseWeaponBits(*this); }
    void Gather(EffectGatherContext& ctx) override;

    int32_t mWeaponBits = 0;
};

// Move speed that follows the attacker's, faster while the attacker is ahead: value is the distance
// without adjustment, value2 the percentage and value3 the distance of the full adjustment.
class Effect_syncSpeed final : public AppendingEffect
{
public:
    void Init() override;
    void Gather(EffectGatherContext& ctx) override;

    OstrelLib::fixfloat mAdjustMaxRange;
    OstrelLib::fixfloat mAdjustMaxPercent;
};

// Toggles the weapon's target types of value2 (all five when empty).
class Effect_ignoreWeaponTarget final : public EffectInst
{
public:
    void Init() override;
    void Gather(EffectGatherContext& ctx) override { ctx.mIntValue |= static_cast<int32_t>(mIgnoreTypes); }

    UnitTypeBits mIgnoreTypes = UnitTypeBits::none;
};

}  // namespace Torka
