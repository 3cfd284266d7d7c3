// Weapon kinds: fire an extra weapon on a schedule, drive on as a charge that fires when enemies come
// near, refill cooldowns, swap the main weapon (for good, for a number of shots, or periodically for a
// special weapon), take over the weapon of a destroyed enemy crew, limit weapon use by shot count, heat
// up with each shot and overheat, and deal delayed damage after a hit. `value` is the float of the
// actor's level, `value2` its text, `value3` the row's one text; a tick is raw 6553 of a second.
//
// A kind whose slot the actor lacks, or whose weapon id the datasheet does not hold, does nothing.
#pragma once

#include "Externals/OstrelLib/LFixFloat.h"
#include "Scripts/Battle/Component/EffectInst.h"
#include "Scripts/Battle/QueryActorParam.h"
#include "Scripts/Battle/WeaponInst.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Torka {

class AttackComp;
class SquadWeapon;
struct WeaponData;

// Fires the weapon of value2 (at the player's faction level with value3 "FactionLevel", else the
// actor's level) at the actor's position at once and then every max(atkSpeed, 0.1) s of the duration.
class Effect_useWeapon final : public EffectInst
{
public:
    void Init() override;

    std::shared_ptr<WeaponInst> mWeapon;  // none for an unknown id

protected:
    void Apply() override;
};

// The actor drives straight on; after value seconds it fires the weapon of value2 whenever its target
// query finds an enemy, and on the effect's last tick in any case.
class Effect_deathBlow final : public EffectInst
{
public:
    void Init() override;
    void Tick() override;

    std::shared_ptr<WeaponInst> mWeapon;  // none for an unknown id
    QueryActorParam mQueryParm;

protected:
    void Apply() override;
};

// Refills the cooldowns of the slots of value2 (WeaponTypeBits; empty or none: all).
class Effect_coolReset final : public EffectInst
{
public:
    void Init() override;

    WeaponTypeBits mWeaponBits = WeaponTypeBits::all;

protected:
    void Apply() override;
};

// Swaps the main weapon for value2 until the new weapon has fired value shots (0: while attached); the
// unit's weapon comes back when the effect ends.
class Effect_changePrimaryWeapon final : public EffectInst
{
public:
    void Init() override;
    void Tick() override;
    void Close() override { Restore(); }
    void Restore();

    AttackComp* mAtkComp = nullptr;
    bool mChanged = false;
    int32_t mLimitAttackCount = 0;

protected:
    void Apply() override;
};

// Swaps the main weapon for value2 for good.
class Effect_changeWeapon final : public EffectInst
{
public:
    void Init() override;

    AttackComp* mAtkComp = nullptr;

protected:
    void Apply() override;
};

// When the main slot's target is the last of a destroyed crew whose weapon has a kind (one of value2's
// ids when given), every member of the actor's squad with this kind takes that weapon over in 2 s and
// carries the ids of value3 meanwhile; the effects then end.
class Effect_captureWeapon final : public EffectInst
{
public:
    void Init() override;
    void Tick() override;

    void StartCaptureWeapon(const WeaponData& weaponData);
    // Mounts the weapon on the main slot of `actor`; the step that ends the capture calls it after the
    // effect itself is gone.
    static void CaptureWeapon(ActorComp* actor, const WeaponData& weaponData);

    AttackComp* mAtkComp = nullptr;
    std::optional<std::vector<std::string>> mIncludeWeapon;  // none: any weapon
    std::optional<std::vector<std::string>> mEffectIds;
    bool mIsCaptured = false;
};

// Once the counted slot (the first of main, second, squad in value2's bits; none: all) has fired value
// shots of its current weapon, every slot of the bits is disabled.
class Effect_weaponUsageLimit final : public EffectInst
{
public:
    void Init() override;
    void Tick() override;
    void Gather(EffectGatherContext& ctx) override;

    AttackComp* mAtkComp = nullptr;
    AttackComp* mSecondAtkComp = nullptr;
    SquadWeapon* mSquadWeapon = nullptr;
    int32_t mLimitAttackCount = 0;
    WeaponTypeBits mWeaponBits = WeaponTypeBits::all;
    bool mLimited = false;
};

// Each application adds value heat; at value2's maximum heat it overheats and attaches value3's ids
// (which do the disabling). Cooling starts value2's recovery delay after the last application and takes
// the cool time (overheated: the overheat cool time) from full heat.
class Effect_overHeat final : public EffectInst
{
public:
    void Init() override;
    void Tick() override;
    void UpdateHeatGauge();

    OstrelLib::fixfloat mChargeAmount;
    OstrelLib::fixfloat mMaxHeat;
    OstrelLib::fixfloat mRecoveryDelay;
    OstrelLib::fixfloat mCoolTime;
    OstrelLib::fixfloat mOverHeatCoolTime;
    std::optional<std::vector<std::string>> mOverHeatEffectIds;
    OstrelLib::fixfloat mHeatAmount;
    bool mIsOverHeating = false;
    OstrelLib::fixfloat mRemainTime;

protected:
    void Apply() override;
};

// Mounts the special weapon of value2 on the slot of value3 ("weapon", "secondWeapon", "squadWeapon";
// anything else the main slot), takes it off after its first shot and mounts it again after value s.
class Effect_coolTimeWeapon final : public EffectInst
{
public:
    void Init() override;
    void Tick() override;
    void SwitchWeapon(bool toSpecialWeapon);

    OstrelLib::fixfloat mCoolTime;
    std::string mSpecialWeapon;
    WeaponType mSpecialWeaponType = WeaponType::main;
    OstrelLib::fixfloat mRemainCoolTime;
    bool mCanShootSpecialWeapon = false;
};

// Every hit that attaches it (or attaches it again) deals, value seconds later, value2 x the latest
// attaching weapon's attack as direct damage and attaches value3's ids. Ends after its last timer.
// Without a weapon in its param the timers run and deal nothing.
class Effect_delayedDamage final : public EffectInst
{
public:
    struct Timer
    {
        OstrelLib::fixfloat sec;
        bool isAffect = false;
    };

    void Init() override;
    void OnReattach() override;
    void Tick() override;
    void AddDamage(const std::string& timerId, Timer& timer);
    void PlayFx();

    // The pending hits in table order: a freed slot is taken by the next timer added (the latest freed
    // first), as the table of the original keeps it.
    struct Slot
    {
        std::string key;
        Timer timer;
    };
    std::vector<std::optional<Slot>> timerDict;
    std::vector<std::size_t> mFreeSlots;
    int32_t TimerCount() const;

    OstrelLib::fixfloat delaySec;
    OstrelLib::fixfloat damageRatio;
    std::optional<std::vector<std::string>> delayedDamageEffectIds;
    int32_t count = 0;

private:
    void AddTimer();
};

}  // namespace Torka
