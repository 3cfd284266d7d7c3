// What gates or triggers an effect: one condition object per attached effect whose data names a
// condition. The base holds the parameters and the last check result; the kinds (`EffectCond_<kind>`)
// are created by type through the condition factory.
#pragma once

#include "Externals/OstrelLib/LFixFloat.h"
#include "Scripts/Battle/Component/EffectInst.h"
#include "Scripts/Share/BattleDataEnums.h"

#include <memory>
#include <string>

namespace Torka {

class ActorComp;

class EffectCondition
{
public:
    EffectCondition() = default;
    EffectCondition(const EffectCondition&) = delete;
    EffectCondition& operator=(const EffectCondition&) = delete;
    virtual ~EffectCondition() = default;

    // The condition of the instance's data, with its actor, instance, kind and parameters set and its
    // Init run; none for the condition `none`. Fails as Create(type) does.
    static std::unique_ptr<EffectCondition> Create(EffectInst* inst);
    // A new object of the kind's class; none for `none`. ArgumentError "Invalid effect condition type "
    // and the kind's name (its number when it has none) for a kind without a class.
    static std::unique_ptr<EffectCondition> Create(EffectConditionType type);

    virtual void Init() {}
    virtual void Tick() {}
    virtual void OnEvent(EffectParam param) { (void)param; }
    // Whether the effect takes part in the query; the last check result unless a kind decides otherwise.
    virtual bool CheckResult(EffectGatherContext& ctx)
    {
        (void)ctx;
        return mCheckResult;
    }

    bool CheckedResult() const { return mCheckResult; }
    // Stores the result; when it changed and notifyRenderer is set, the renderer hears
    // OnActorEffectRefresh.
    void SetCheckedResult(bool value, bool notifyRenderer);
    EffectConditionType ConditionType() const { return mCondition; }

protected:
    ActorComp* mActor = nullptr;
    EffectInst* mInst = nullptr;
    EffectConditionType mCondition = EffectConditionType::none;
    std::string mStrValue;
    OstrelLib::fixfloat mFloatValue;
    bool mCheckResult = false;
};

}  // namespace Torka
