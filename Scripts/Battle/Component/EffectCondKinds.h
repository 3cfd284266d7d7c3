// The condition kinds, one class per EffectConditionType (`onDamageTaken` has none). The value text of
// the effect's data (`conditionValue`) is parsed in Init; texts that are not numbers read as 0 and
// enumeration names outside the enumeration as 0.
//
// Gates (CheckResult) are the last check result unless said otherwise. "Notifies" means the result is
// stored with the renderer's OnActorEffectRefresh when it changed.
#pragma once

#include "Externals/OstrelLib/LExtensionString.h"
#include "Externals/OstrelLib/LFixFloat.h"
#include "Scripts/Battle/Component/EffectCondition.h"
#include "Scripts/Battle/Cooltime.h"
#include "Scripts/Battle/WeaponInst.h"
#include "Scripts/Share/BattleDataEnums.h"
#include "Scripts/Share/BattleDatasheet.h"
#include "Scripts/Share/MinMaxRange.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Torka {

// An enumeration name of a condition's value, exactly as written (blanks around it aside); 0 for any
// other text.
template <class E> E ConditionNameOrZero(std::string_view text)
{
    namespace Ext = OstrelLib::LExtenstion;
    return Ext::ToEnumOrDefault<E>(Ext::TrimAsciiBlanks(text), static_cast<E>(0));
}

class ActorParty;
class AttackComp;

// ---- State gates (EffectCondState.cpp) -----------------------------------------------------------

// "distance, count range, UnitTypeBits name or unit id list": true while the count of the holder's own
// player's actors of those types (and ids) within the distance, the holder not counted, lies in the
// range. Counted at most every third tick; a distance of 0 never counts. Notifies.
class EffectCond_withFriendly final : public EffectCondition
{
public:
    void Init() override;
    void Tick() override;

    OstrelLib::fixfloat mDist;
    UnitTypeBits mTypeBits = UnitTypeBits::none;
    MinMaxRange mCountRange;
    std::optional<IdSet> mUnitIds;
    int32_t mLastCheckTick = 0;
};

// The steering moves. Notifies.
class EffectCond_moving final : public EffectCondition
{
public:
    void Tick() override;
};

// The steering drives backwards. Notifies.
class EffectCond_backMoving final : public EffectCondition
{
public:
    void Tick() override;
};

// The movement has an assault target. Notifies.
class EffectCond_unitTarget final : public EffectCondition
{
public:
    void Tick() override;
};

// Fixed at Init: the name of the unit's deploy area is the text.
class EffectCond_deployArea final : public EffectCondition
{
public:
    void Init() override;
};

// HP ratio < 1 + v (v is written as an offset from full health). Notifies.
class EffectCond_hpRate final : public EffectCondition
{
public:
    void Tick() override;
};

// "probability|cooldown seconds": each tick outside the cooldown one draw of the battle generator passes
// when its low 16 bits are below the raw probability; inside the cooldown, or with a probability of 0 or
// less, false without a draw.
class EffectCond_dice final : public EffectCondition
{
public:
    void Init() override;
    void Tick() override;
    // The cooldown starts now: no draw before the current tick + the cooldown.
    void SetCooldown();

    int32_t mNextCooldownTick = 0;
    OstrelLib::fixfloat mProb;
    int32_t mCooldown = 0;  // ticks
};

// A TargetTeam name: true while the half of the field under the holder is that team's (as seen from the
// holder's team); applies when it turns true.
class EffectCond_area final : public EffectCondition
{
public:
    void Init() override;
    void Tick() override;

    BattleTeam mTargetAreaTeam = BattleTeam::none;
};

// A factor v: true while the movement goal is an actor within (range + extra range of the main attack)
// x v. False for a holder without a main attack.
class EffectCond_targetInAtkRng final : public EffectCondition
{
public:
    void Tick() override;
};

// Fixed at Init: the holder's unit type is in the UnitTypeBits of the text.
class EffectCond_unitType final : public EffectCondition
{
public:
    void Init() override;
};

// Effect ids: true while any is attached; applies when it turns true.
class EffectCond_haveEffect final : public EffectCondition
{
public:
    void Init() override;
    void Tick() override;

    IdSet mEffectIds;
};

// Effect ids: true while none is attached; applies when it turns true, so on the first tick when none is.
class EffectCond_haveNotEffect final : public EffectCondition
{
public:
    void Init() override;
    void Tick() override;

    IdSet mEffectIds;
};

// Squad HP ratio < 1 + v. Notifies.
class EffectCond_partyHpRate final : public EffectCondition
{
public:
    void Tick() override;
};

// The holder is appearing.
class EffectCond_whileAppear final : public EffectCondition
{
public:
    void Tick() override;
};

// The holder is not appearing; applies when that turns true, so on the first tick after appearing.
class EffectCond_afterAppear final : public EffectCondition
{
public:
    void Tick() override;
};

// Degrees v: a hit passes while it comes from the holder's front within v degrees (the fired angle of the
// damage query's second input), stored with a notice; otherwise false without one.
class EffectCond_attackedAngle final : public EffectCondition
{
public:
    void Init() override;
    bool CheckResult(EffectGatherContext& ctx) override;

    OstrelLib::fixfloat ANGLE_LIMIT;
};

// Seconds v: true while the holder is cloaked; while cloaked a countdown of v applies each time it runs
// out, and it restarts while visible.
class EffectCond_cloak final : public EffectCondition
{
public:
    void Init() override;
    void Tick() override;
    Cooltime& Timer() { return mTimer; }

    Cooltime mTimer{OstrelLib::fixfloat::Zero, false, false};
};

// A number v: applies once in the effect's life, when the HP ratio falls to 1 + v or below between two
// ticks.
class EffectCond_hpChange final : public EffectCondition
{
public:
    void Tick() override;

    OstrelLib::fixfloat mPrevRatio;
    bool mApplied = false;
};

// ---- Events, timers and counters (EffectCondEvent.cpp) -------------------------------------------

// A UnitTypeBits name: applies once for every actor of the other team with a type in the bits that the
// field spawned in its last update.
class EffectCond_enemyDeployUnit final : public EffectCondition
{
public:
    void Init() override;
    void Tick() override;

    UnitTypeBits mUnitType = UnitTypeBits::none;
};

// "team, squad, stack, type|list or ids, range": counts the units (or wiped-out squads) removed in the
// field's last removal that match; every stack of matches applies the effect once per tick.
class EffectCond_destroy final : public EffectCondition
{
public:
    void Init() override;
    void Tick() override;

    bool mIsSquad = false;
    BattleTeam mTargetTeam = BattleTeam::none;
    UnitTypeBits mUnitTypes = UnitTypeBits::none;
    std::optional<IdSet> mUnitIds;
    int32_t mRequiredStack = 0;
    int32_t mRangeSquare = 0;
    int32_t mStacked = 0;
    bool mPlayerOnly = false;
};

// "team, squad, stack, type or ids": as destroy, for the holder's own kills, while it is alive.
class EffectCond_attackDestroy final : public EffectCondition
{
public:
    void Init() override;
    void Tick() override;

    bool mIsSquad = false;
    BattleTeam mTargetTeam = BattleTeam::none;
    UnitTypeBits mTargetUnitTypes = UnitTypeBits::none;
    std::optional<IdSet> mTargetUnitIds;
    int32_t mRequiredStack = 0;
    int32_t mStacked = 0;
    bool mPlayerOnly = false;
};

// Seconds v: applies each time a countdown of v runs out, the overshoot carried (0 never fires); the
// renderer sees the countdown every tick.
class EffectCond_timer final : public EffectCondition
{
public:
    void Init() override;
    void Tick() override;
    Cooltime& Timer() { return mTimer; }

    Cooltime mTimer{OstrelLib::fixfloat::Zero, false, false};
};

// "isLeader" or anything else: applies on each attack while cloaked, with "isLeader" only for a primary
// member.
class EffectCond_cloakAttack final : public EffectCondition
{
public:
    void Init() override;
    void OnEvent(EffectParam param) override;

    bool mIsLeader = false;
};

// Applies on each forced decloak.
class EffectCond_cloakDetected final : public EffectCondition
{
public:
    void OnEvent(EffectParam param) override;
};

// Applies when the dead holder is removed from the field, also after the effect ended.
class EffectCond_death final : public EffectCondition
{
public:
    void Init() override;
};

// True, and applies, when the holder reaches its deploy marking (also after the effect ended).
class EffectCond_arrive final : public EffectCondition
{
public:
    void Init() override;
};

// True, and applies, when the holder's move to a marking ends (also after the effect ended).
class EffectCond_moveArrive final : public EffectCondition
{
public:
    void Init() override;
};

// A count n: every n ticks in which the holder's player used a commander skill apply the effect once.
class EffectCond_cmdrSkillUse final : public EffectCondition
{
public:
    void Init() override;
    void Tick() override;

    int32_t mStackCount = 0;
    int32_t mApplyCount = 0;
};

// Seconds v: applies once when v seconds from Init have run out (0 never fires).
class EffectCond_during final : public EffectCondition
{
public:
    void Init() override;
    void Tick() override;

    std::optional<Cooltime> mTimer;
};

// Applies on the first shot of an attack component or the squad weapon.
class EffectCond_firstAttack final : public EffectCondition
{
public:
    void OnEvent(EffectParam param) override;
};

// "shot range, WeaponTypeBits name": counts the shots of the weapon types (main when 0); true, and
// applies, while the count lies in the range.
class EffectCond_weaponUsage final : public EffectCondition
{
public:
    void Init() override;
    void OnEvent(EffectParam param) override;

    WeaponTypeBits mWeaponTypeBits = WeaponTypeBits::none;
    MinMaxRange mUsageRange;
    int32_t mFireCount = 0;
};

// Applies on every shot of an attack component.
class EffectCond_onAttack final : public EffectCondition
{
public:
    void OnEvent(EffectParam param) override;
};

// Applies when the squad of the main attack's target changes or the target is lost, not when the first
// target is found. Never for a holder without a main attack.
class EffectCond_targetChange final : public EffectCondition
{
public:
    void Init() override;
    void Tick() override;

    AttackComp* mAtkComp = nullptr;
    const ActorParty* mTargetParty = nullptr;  // compared only, never read
};

// Applies on each completion of a spawn on arrival.
class EffectCond_arriveSpawnFinish final : public EffectCondition
{
public:
    void OnEvent(EffectParam param) override;
};

// Applies on each completion of a spawn on engagement (also after the effect ended).
class EffectCond_completeEngageSpawn final : public EffectCondition
{
public:
    void Init() override;
};

}  // namespace Torka
