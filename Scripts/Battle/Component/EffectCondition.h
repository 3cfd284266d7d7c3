// What gates or triggers an effect: one condition object per attached effect whose data names a
// condition. The base holds the parameters and the last check result; the kinds (`EffectCond_<kind>`,
// EffectCondKinds.h) are created by type through the condition table.
//
// A condition gates its effect through CheckResult (a stat or flag effect takes part in a query only
// while it passes) and triggers it through EffectInst::DoApply when its moment comes.
#pragma once

#include "Externals/OstrelLib/LFixFloat.h"
#include "Scripts/Battle/Component/EffectInst.h"
#include "Scripts/Share/BattleDataEnums.h"

#include <memory>
#include <string>
#include <utility>

namespace Torka {

class ActorComp;
class BattleMachine;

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
    // The kind has a class (`none` has none but needs none either: true).
    static bool HasClass(EffectConditionType type);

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
    // The condition subscribed to an event of its holder for the holder's life. Its effect component then
    // keeps the effect after it ended, so that the subscription can still apply it.
    bool HasHolderSubscription() const { return mLink != nullptr; }

protected:
    BattleMachine& BM() const;
    // Stores the result without a notice; the effect applies when it turned from false to true.
    void ApplyOnRise(bool value);
    // Adds `handler` to an event of the holder. The subscription stays for the holder's life, also after
    // the effect ended; it reaches this condition through a link that dies with the condition, so that a
    // raise after the condition is gone does nothing.
    template <class Event, class Handler> void SubscribeForLife(Event& event, Handler handler)
    {
        if (!mLink)
            mLink = std::make_shared<char>();
        event.Add([link = std::weak_ptr<char>(mLink), handler = std::move(handler)] {
            if (!link.expired())
                handler();
        });
    }

    ActorComp* mActor = nullptr;
    EffectInst* mInst = nullptr;
    EffectConditionType mCondition = EffectConditionType::none;
    std::string mStrValue;
    OstrelLib::fixfloat mFloatValue;
    bool mCheckResult = false;

private:
    std::shared_ptr<char> mLink;  // held only here; subscriptions keep weak references
};

}  // namespace Torka
