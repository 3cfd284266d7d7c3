// The effects on one actor (or on a player's effect carrier): attached by id with their "#" parts,
// refreshed when attached again, counted down every tick and removed with their chain effects; and every
// effect-adjusted stat of the battle, gathered from the attached effects of one type on a pivot value.
//
// Effects tick from the highest EffectType down, the latest attached first within a type; stat queries
// visit the effects of one type in attach order.
#pragma once

#include "Externals/OstrelLib/LErrors.h"
#include "Externals/OstrelLib/LFixAngle.h"
#include "Externals/OstrelLib/LFixFloat.h"
#include "Externals/OstrelLib/LSortedList.h"
#include "Scripts/Battle/Component/BattleComponent.h"
#include "Scripts/Battle/Component/EffectInst.h"
#include "Scripts/Battle/WeaponInst.h"
#include "Scripts/Share/BattleDataEnums.h"

#include <tsl/ordered_map.h>
#include <tsl/ordered_set.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Torka {

class BattleMachine;
class Effect_immuneTarget;
class Effect_rebuild;
struct EffectData;

class EffectComp : public BattleComponent
{
public:
    using EffectMap = tsl::ordered_map<std::string, std::unique_ptr<EffectInst>>;
    using UserData = EffectGatherContext::UserData;

    EffectComp();
    ~EffectComp() override;

    // ---- Attach, remove, tick ----

    // Attaches the effect of the id (mapped once through the play style's effect mapping) and then its
    // parts, the id with "#", "##" ... as far as the datasheet holds them without a gap; an attached part
    // is refreshed instead (new param, time restarted, OnReattach, not applied again). An id without data
    // or one that an immuneEffect refuses ends the walk. An effect without condition is applied at once.
    // Fails with the kind factory's and the condition factory's errors (nothing of that part attached).
    void AddEffect(const std::string& id, EffectParam param);
    // Closes and removes the effect of the id (not mapped) and its parts as far as the datasheet holds
    // them; with addChainEffects, their chain effects are attached afterwards.
    void RemoveEffect(const std::string& id, bool addChainEffects);
    // Counts every effect down, highest type first and the latest attached first within a type; expired
    // effects are closed and removed, and their chain effects attached after the walk.
    void Tick(float deltaTime) override;
    // Attaches the commander skills' spawn effects, the unit's effect ids, the spawn's effect, the play
    // style's spawn effect of the team and the entrance effect, each id once, in that order.
    void AddSpawnEffects();

    // ---- Events to the conditions ----

    // OnEvent on the condition of every attached effect whose condition is of that type, collected in
    // list order before the first call.
    void TriggerEvent(EffectConditionType type, const EffectParam& param);
    void ActivateCloakAttack() { TriggerEvent(EffectConditionType::cloakAttack, EffectParam()); }
    void ActivateCloakDetected() { TriggerEvent(EffectConditionType::cloakDetected, EffectParam()); }
    void ActivateFirstAttack() { TriggerEvent(EffectConditionType::firstAttack, EffectParam()); }
    void UpdateWeaponUsage(WeaponInst* weaponInst);
    void OnAttack() { TriggerEvent(EffectConditionType::onAttack, EffectParam()); }
    void ActivateArriveSpawnFinish() { TriggerEvent(EffectConditionType::arriveSpawnFinish, EffectParam()); }

    // The HP the actor keeps when a change would leave it at hp (prevHp before the change): at least 1
    // while a determination effect is attached; held at 1 by an activated coma (with canHeal: the larger of
    // hp and prevHp); a change to 1 or less activates an attached coma.
    int32_t CheckComaState(int32_t hp, int32_t prevHp);

    // ---- Look-ups ----

    bool HaveEffect(const std::string& id) const { return mEffectDic.contains(id); }
    const EffectMap& EffectDic() const { return mEffectDic; }
    // The attached effects in id-map order; empty when none is attached.
    std::vector<EffectInst*> GetAttachedEffects() const;
    // Adds the data of every attached effect without condition or whose last check was true.
    void GatherAttachedEffects(tsl::ordered_set<const EffectData*>& result) const;
    // The first (earliest attached) effect of the type, or none.
    EffectInst* GetEffectInst(EffectType type) const
    {
        return MayHaveType(type) ? mEffects.Get(type) : nullptr;
    }
    // The same cast to the kind's class; InvalidCastError when it is of another class.
    template <class T> T* GetEffectInst(EffectType type) const
    {
        EffectInst* inst = GetEffectInst(type);
        if (!inst)
            return nullptr;
        T* cast = dynamic_cast<T*>(inst);
        if (!cast)
            throw OstrelLib::InvalidCastError("EffectComp.GetEffectInst: the effect of type " +
                                              OstrelLib::LEnum<EffectType>::ToString(type) +
                                              " is of another class");
        return cast;
    }
    // The first effect in id-map order whose id starts with effectId and that is of class T, or none.
    template <class T> T* SearchEffect(std::string_view effectId) const
    {
        for (const auto& [id, inst] : mEffectDic)
            if (id.starts_with(effectId))
                if (T* cast = dynamic_cast<T*>(inst.get()))
                    return cast;
        return nullptr;
    }
    bool IsComa() const;
    bool ImmuneHeal() const;
    // The first rebuild effect's target while that actor is in a coma and not being rebuilt; else none.
    ActorComp* GetRebuildTarget() const;
    // The first rebuild effect while it is rebuilding; else none.
    Effect_rebuild* GetRebuilderEffect() const;

    // ---- Stat queries on a pivot (the unadjusted value) ----

    OstrelLib::fixfloat GetAtk(OstrelLib::fixfloat pivot, UnitType targetType, const WeaponInst* weaponInst);
    // NullReferenceError without a weapon.
    OstrelLib::fixfloat GetPrepareSec(const WeaponInst* weaponInst);
    // One radius per splash ring of the weapon; a ring of radius 0 or less stays 0. Empty without a weapon.
    std::vector<float> GetAtkSplashRange(const WeaponInst* weaponInst);
    OstrelLib::fixfloat GetTurretSpeed(OstrelLib::fixfloat pivot);
    int32_t GetMaxHp(int32_t pivot);
    int32_t GetShieldHp(int32_t pivot);
    OstrelLib::fixfloat GetRecoveryMp(OstrelLib::fixfloat pivot);
    int32_t GetMaxMp(int32_t pivot);
    int32_t GetCostMp(int32_t pivot, UnitType cardUnitType);
    OstrelLib::fixfloat GetRecoveryCp(OstrelLib::fixfloat pivot);
    int32_t GetMaxCp(int32_t pivot);
    OstrelLib::fixfloat GetAtkRange(OstrelLib::fixfloat pivot, const WeaponInst* weaponInst);
    OstrelLib::fixfloat GetAtkSpeed(OstrelLib::fixfloat pivot, const WeaponInst* weaponInst)
    {
        // Nothing to gather and a pivot the clamp keeps: every path of GetAtkSpeedOf gives the pivot.
        if (!MayHaveType(EffectType::atkSpeed) && !MayHaveType(EffectType::atkSpeedBsk) &&
            pivot >= AtkSpeedMin && pivot <= AtkSpeedMax)
            return pivot;
        return GetAtkSpeedOf(pivot, weaponInst);
    }
    OstrelLib::fixfloat GetTrainingSpeed(OstrelLib::fixfloat pivot);
    OstrelLib::fixfloat GetReduceDamage(OstrelLib::fixfloat origDamage, ActorComp* attacker,
                                        const WeaponInst* weapon, OstrelLib::fixangle firedAngle);
    // A heal is a negative amount: 0 for a pivot of 0 or more.
    OstrelLib::fixfloat GetHeal(OstrelLib::fixfloat pivot, ActorComp* attacker, const WeaponInst* weapon);
    OstrelLib::fixfloat GetMoveSpeed(OstrelLib::fixfloat pivot);
    OstrelLib::fixfloat GetSyncMoveSpeed(OstrelLib::fixfloat pivot, OstrelLib::fixfloat currMoveSpeed);
    OstrelLib::fixfloat GetSlowStart(OstrelLib::fixfloat pivot);
    OstrelLib::fixfloat GetLifeDuration(OstrelLib::fixfloat pivot);
    OstrelLib::fixfloat GetDeployTime(OstrelLib::fixfloat pivot);
    OstrelLib::fixfloat GetAppearTime(OstrelLib::fixfloat pivot);
    OstrelLib::fixfloat GetRotateSpeed(OstrelLib::fixfloat pivot);
    OstrelLib::fixfloat GetSyncRotateSpeed(OstrelLib::fixfloat pivot, OstrelLib::fixfloat syncSpeedRatio);
    bool GetAtkDisable(WeaponType weaponType)
    {
        // Both sets empty: no bit.
        if (!MayHaveType(EffectType::atkDisable) && !MayHaveType(EffectType::weaponUsageLimit))
            return false;
        return GetAtkDisableOf(weaponType);
    }
    bool GetInstantKill(WeaponType weaponType);
    UnitTypeBits GetCloakDetect();
    UnitTypeBits GetWeaponTarget(UnitTypeBits pivot);
    bool GetImmuneEffect(std::string_view effectId);
    bool GetAtkHold() { return GatherBool(EffectType::atkHold); }
    bool GetMovingShotDisable() { return GatherBool(EffectType::movingShotDisable); }
    bool GetArriveStop() { return GatherBool(EffectType::arriveStop); }
    bool GetPatrol() { return GatherBool(EffectType::patrol); }
    bool GetDecelerationDisable() { return GatherBool(EffectType::decelerationDisable); }
    bool GetHoldRotateTurret() { return GatherBool(EffectType::holdRotateTurret); }
    bool GetSecondRangeCheck() { return GatherBool(EffectType::secondRangeCheck); }
    bool GetNoBaseMove() { return GatherBool(EffectType::noBaseMove); }
    bool GetDisableExtraRange() { return GatherBool(EffectType::disableExtraRange); }

    // ---- Gathering ----

    // The value of the type's effects on the pivot. Without an effect of the type nothing is gathered and
    // CalcValue gives (pivot + pivot x 0) + 0 = pivot, answered here without building a context.
    OstrelLib::fixfloat GatherFloat(EffectType type, OstrelLib::fixfloat pivot, UserData userData1 = {},
                                    UserData userData2 = {})
    {
        return MayHaveType(type) ? GatherFloatOf(type, pivot, userData1, userData2) : pivot;
    }
    // The type's flag (the context's integer above 0); false without an effect of the type.
    bool GatherBool(EffectType type, UserData userData1 = {}, UserData userData2 = {})
    {
        return MayHaveType(type) && GatherBoolOf(type, userData1, userData2);
    }
    // The type's integer (bit set); 0 without an effect of the type.
    int32_t GatherInt(EffectType type, UserData userData1 = {}, UserData userData2 = {})
    {
        return MayHaveType(type) ? GatherIntOf(type, userData1, userData2) : 0;
    }
    // Every attached effect of the type whose condition passes for the context adds its part, in attach
    // order.
    void Gather(EffectGatherContext& ctx, EffectType type);

private:
    // The gathering itself behind GatherFloat, GatherBool and GatherInt.
    OstrelLib::fixfloat GatherFloatOf(EffectType type, OstrelLib::fixfloat pivot, UserData userData1,
                                      UserData userData2);
    bool GatherBoolOf(EffectType type, UserData userData1, UserData userData2);
    int32_t GatherIntOf(EffectType type, UserData userData1, UserData userData2);
    // The plain rules behind GetAtkSpeed and GetAtkDisable.
    OstrelLib::fixfloat GetAtkSpeedOf(OstrelLib::fixfloat pivot, const WeaponInst* weaponInst);
    bool GetAtkDisableOf(WeaponType weaponType);
    // GetAtkSpeed's clamp: 0.1 (truncated) .. 100.
    static constexpr OstrelLib::fixfloat AtkSpeedMin = OstrelLib::fixfloat::FromValue(6553);
    static constexpr OstrelLib::fixfloat AtkSpeedMax = OstrelLib::fixfloat(100);
    BattleMachine& Machine() const;
    // The attach hooks of the actor, the renderer and the log.
    void OnEffectAttach(EffectInst* inst);
    void OnEffectDetech(EffectInst* inst);
    // Closes an attached effect and takes it out of both containers; whether it was still attached.
    bool CloseAndDetach(EffectInst* inst);
    void AddChainEffects(const tsl::ordered_set<std::string>& chainIds);
    // The type bits follow mEffects: set when an effect of the type is added, cleared when its last one
    // goes. A type outside the bits always may have effects (the list itself answers).
    static constexpr uint32_t TypeBitCount = 128;
    bool MayHaveType(EffectType type) const
    {
        const auto t = static_cast<uint32_t>(type);
        return t >= TypeBitCount || (mTypeBits[t >> 6] >> (t & 63u) & 1u) != 0;
    }
    void MarkType(EffectType type);
    void UnmarkTypeIfGone(EffectType type);

    EffectMap mEffectDic;                                      // owns the attached effects
    OstrelLib::LSortedList<EffectType, EffectInst*> mEffects;  // by type, attach order within a type
    std::array<uint64_t, TypeBitCount / 64> mTypeBits{};       // the types mEffects holds
    // Removed effects live until the component's next tick ends, since a caller up the stack may be
    // running one of them (an effect that removes itself or a neighbour).
    std::vector<std::unique_ptr<EffectInst>> mRetired;
    // Ended effects whose condition subscribed to an event of the holder for its life: kept with the
    // component, so that the subscription can still apply them.
    std::vector<std::unique_ptr<EffectInst>> mEnded;
};

}  // namespace Torka
