// One attached effect: the base of the effect kinds (`Effect_<kind>`, one small class per EffectType,
// created through one registration table), the param it was attached with, and the accumulator through
// which every effect-adjusted stat is computed.
#pragma once

#include "Externals/OstrelLib/DVector.h"
#include "Externals/OstrelLib/LErrors.h"
#include "Externals/OstrelLib/LExtensionString.h"
#include "Externals/OstrelLib/LFixAngle.h"
#include "Externals/OstrelLib/LFixFloat.h"
#include "Externals/OstrelLib/LTuple.h"
#include "Scripts/Share/BattleDataEnums.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace Torka {

class ActorComp;
class EffectComp;
class EffectCondition;
class WeaponInst;
struct EffectData;

// What caused an attached effect. The all-zero param (no attacker, position (0, 0), no weapon,
// duration 0 = the data's duration) is what most callers pass. The weapon is held: an effect outlives the
// hit that attached it, and its weapon's holder may drop the weapon meanwhile.
struct EffectParam
{
    ActorComp* Attacker = nullptr;
    OstrelLib::DVector2 AttackPos;
    std::shared_ptr<WeaponInst> AttackWeapon;
    OstrelLib::fixfloat Duration;

    EffectParam() = default;
    // A weapon must be held by a std::shared_ptr (WeaponInst::Share fails otherwise).
    EffectParam(ActorComp* attacker, const OstrelLib::DVector2& attackPos, WeaponInst* attackWeapon,
                OstrelLib::fixfloat duration);
};

// The accumulator of one stat query: ratio parts are summed and applied to the pivot with one product,
// add parts are summed and added, and an absolute part replaces the result (the last gathered wins).
class EffectGatherContext
{
public:
    // The inputs a query passes to the kinds, read back by type with Input<T>.
    using AttackerWeapon = OstrelLib::LTuple<ActorComp*, const WeaponInst*>;
    using DamageAngle = OstrelLib::LTuple<OstrelLib::fixfloat, OstrelLib::fixangle>;
    using UserData = std::variant<std::monostate, UnitType, const WeaponInst*, std::string_view,
                                  AttackerWeapon, DamageAngle>;

    EffectGatherContext() = default;
    EffectGatherContext(UserData userData1, UserData userData2) : mUserData1(userData1), mUserData2(userData2)
    {
    }

    // Input 0 or 1 read back as T. OutOfRangeError for another index; InvalidCastError when the input is of
    // another type; an absent input reads as a null pointer (NullReferenceError when T is not a pointer).
    template <class T> T Input(int32_t index) const
    {
        if (index != 0 && index != 1)
            throw OstrelLib::OutOfRangeError("EffectGatherContext.Input: no input " + std::to_string(index));
        const UserData& data = index == 0 ? mUserData1 : mUserData2;
        if (const T* value = std::get_if<T>(&data))
            return *value;
        if (std::holds_alternative<std::monostate>(data)) {
            if constexpr (std::is_pointer_v<T>)
                return nullptr;
            else
                throw OstrelLib::NullReferenceError("EffectGatherContext.Input: input " +
                                                    std::to_string(index) + " is absent");
        }
        throw OstrelLib::InvalidCastError("EffectGatherContext.Input: input " + std::to_string(index) +
                                          " is of another type");
    }

    // ratio: adds to the ratio sum; add: adds to the add sum; absolute: replaces the absolute value;
    // anything else: nothing. Sums wrap in 32 bits.
    void Append(EffectMethod method, OstrelLib::fixfloat value);
    void SetTrue() { mIntValue = 1; }
    void BitOR(int32_t value) { mIntValue |= value; }
    // The absolute value when one was given; else (pivot + pivot x ratio sum) + add sum, with one fixed-point
    // product (halves up) and wrapping additions.
    OstrelLib::fixfloat CalcValue(OstrelLib::fixfloat pivotValue) const;
    bool IsTrue() const { return mIntValue > 0; }
    int32_t GetIntValue() const { return mIntValue; }

    // One value on a pivot: ratio pivot x (1 + value) (one product), add pivot + value, absolute value,
    // anything else the pivot.
    static OstrelLib::fixfloat CalcValue(OstrelLib::fixfloat pivotValue, EffectMethod method,
                                         OstrelLib::fixfloat value);

    UserData mUserData1;
    UserData mUserData2;
    OstrelLib::fixfloat mRelative;  // sum of the ratio parts
    OstrelLib::fixfloat mAbsolute;  // sum of the add parts
    int32_t mIntValue = 0;          // flag or bit set of the flag and bit kinds
    std::optional<OstrelLib::fixfloat> mFixedValue;
};

// A number of an effect's value text as fixed point; 0 when the text is not a number.
inline OstrelLib::fixfloat EffectValueAsFixed(std::string_view text)
{
    return OstrelLib::fixfloat::FromFloat(OstrelLib::LExtenstion::ToFloatSafe(text));
}

// The base of every effect kind. The virtual operations do nothing unless a kind overrides them.
class EffectInst
{
public:
    EffectInst() = default;
    EffectInst(const EffectInst&) = delete;
    EffectInst& operator=(const EffectInst&) = delete;
    virtual ~EffectInst();

    // The kind's object for the row, with parent, actor, data and param set, its time started, its
    // condition made and its Init run. Fails as Create(type) does, and with the condition factory's error.
    static std::unique_ptr<EffectInst> Create(EffectComp* parent, const EffectData* data,
                                              const EffectParam& param);
    // A new object of the kind's class. ArgumentError "invalid effect type : " and the type's name (its
    // number when it has none) for none, an unknown value, or a kind that is not registered.
    static std::unique_ptr<EffectInst> Create(EffectType type);
    // The type has a kind (Create(type) makes an object).
    static bool HasKind(EffectType type);

    // Once, after creation; the condition and the effective duration are already set.
    virtual void Init() {}
    // Every tick, after the condition's tick and before the countdown.
    virtual void Tick() {}
    // The same id was attached again.
    virtual void OnReattach() {}
    // Expiry or removal.
    virtual void Close() {}
    // A stat query of the kind's type.
    virtual void Gather(EffectGatherContext& ctx) { (void)ctx; }
    // The kind subscribed to an event of its holder for the holder's life: its effect component keeps it
    // after it ended, as for a condition that did so.
    virtual bool HasHolderSubscription() const { return false; }

    // A param duration of 0 becomes the data's duration (truncated to fixed point); the remaining time
    // restarts from it.
    void RestartTime();
    // New param, time restarted, OnReattach.
    void Reattach(const EffectParam& param);
    // Apply, then the renderer's OnActorEffectApply.
    void DoApply();
    // The condition's tick, the kind's tick, then the countdown by deltaTime (wrapping). True when the
    // remaining time reached 0 or below in this call (it is then -1); a permanent or expired effect
    // (remaining time <= 0) never expires here.
    bool Advance(OstrelLib::fixfloat deltaTime);
    // Remaining time raw 65 (0.001 s), so the next countdown expires the effect, even a permanent one.
    void Stop();
    // True without condition, else the condition's last check result.
    bool CheckCondition() const;
    // True without condition, else the condition's check for that query.
    bool CheckCondition(EffectGatherContext& ctx) const;
    // True when the data's target bits are 0 or hold the unit type.
    bool CheckUnitType(UnitType targetType) const;

    const EffectData& Data() const { return *mData; }
    EffectType Type() const;
    EffectCondition* Condition() const { return mCond.get(); }
    // The level's value (index max(0, level - 1) clamped to the array); 0 without values.
    float DataValue() const;
    // The level's text of value2 (same index); empty without one.
    const std::string& DataValue2() const;
    // value3, not per level.
    const std::string& DataValue3() const;
    OstrelLib::fixfloat RemainSec() const { return mRemainSec; }
    const EffectParam& Param() const { return mParam; }
    ActorComp* Actor() const { return mActor; }
    EffectComp* Parent() const { return mParent; }

protected:
    // The kind's action; reached only through DoApply.
    virtual void Apply() {}

    ActorComp* mActor = nullptr;
    EffectComp* mParent = nullptr;
    const EffectData* mData = nullptr;
    OstrelLib::fixfloat mRemainSec;  // 0 permanent; -1 once expired
    std::unique_ptr<EffectCondition> mCond;
    EffectParam mParam;

private:
    friend class EffectComp;
    // Tests that give an effect a condition by hand.
    friend struct EffectInstAccess;
    bool mClosed = false;  // closed by its component: not closed a second time
};

// Effect ids that code refers to by name.
struct PredefinedEffect
{
    static constexpr std::string_view MoraleDown = "A_MoraleDown";
    static constexpr std::string_view TrackBroken = "P_TrackBroken";
    static constexpr std::string_view TankBarrier = "C_US_ARM_A_03";
    static constexpr std::string_view Grenade = "C_GO_ASS_A_02";
    static constexpr std::string_view Cloak13 = "P_Cloak_13";
    static constexpr std::string_view P2640Stop = "A_P2640_Stop";
    static constexpr std::array<std::string_view, 3> Confuse = {"A_GraySmoke", "A_Matador", "C_GO_ASS_A_04"};
};

}  // namespace Torka
