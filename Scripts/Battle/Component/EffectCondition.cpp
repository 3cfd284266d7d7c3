/*
 * Builds the condition of an effect and carries the shared ways in which a kind reports its
 * result. Creation looks the kind up in a constant table, fills in the actor, the instance and the
 * value as text and number, and then lets the kind's Init parse what it needs. After that a kind's
 * Tick or event handler feeds its finding through SetCheckedResult, which tells the renderer about
 * a change, or ApplyOnRise, which applies the effect on a change to true. Both keep the outcome in
 * one stored flag that CheckedResult hands out.
 */
#include "Scripts/Battle/Component/EffectCondition.h"

#include "Externals/OstrelLib/LErrors.h"
#include "Externals/OstrelLib/LExtension.h"
#include "Externals/OstrelLib/LKindTable.h"
#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/BattleRenderer.h"
#include "Scripts/Battle/Component/ActorComp.h"
#include "Scripts/Battle/Component/EffectCondKinds.h"
#include "Scripts/Share/BattleDatasheet.h"

namespace Torka {

using OstrelLib::fixfloat;

namespace {

using ConditionKinds = OstrelLib::LKindTable<EffectConditionType, EffectCondition>;

// Every condition kind with its class. A kind joins the battle by its line here; onDamageTaken has none.
constexpr ConditionKinds::Entry kConditionEntries[] = {
    {EffectConditionType::withFriendly, ConditionKinds::Make<EffectCond_withFriendly>},
    {EffectConditionType::moving, ConditionKinds::Make<EffectCond_moving>},
    {EffectConditionType::backMoving, ConditionKinds::Make<EffectCond_backMoving>},
    {EffectConditionType::unitTarget, ConditionKinds::Make<EffectCond_unitTarget>},
    {EffectConditionType::deployArea, ConditionKinds::Make<EffectCond_deployArea>},
    {EffectConditionType::hpRate, ConditionKinds::Make<EffectCond_hpRate>},
    {EffectConditionType::dice, ConditionKinds::Make<EffectCond_dice>},
    {EffectConditionType::area, ConditionKinds::Make<EffectCond_area>},
    {EffectConditionType::targetInAtkRng, ConditionKinds::Make<EffectCond_targetInAtkRng>},
    {EffectConditionType::unitType, ConditionKinds::Make<EffectCond_unitType>},
    {EffectConditionType::haveEffect, ConditionKinds::Make<EffectCond_haveEffect>},
    {EffectConditionType::haveNotEffect, ConditionKinds::Make<EffectCond_haveNotEffect>},
    {EffectConditionType::enemyDeployUnit, ConditionKinds::Make<EffectCond_enemyDeployUnit>},
    {EffectConditionType::destroy, ConditionKinds::Make<EffectCond_destroy>},
    {EffectConditionType::attackDestroy, ConditionKinds::Make<EffectCond_attackDestroy>},
    {EffectConditionType::timer, ConditionKinds::Make<EffectCond_timer>},
    {EffectConditionType::cloak, ConditionKinds::Make<EffectCond_cloak>},
    {EffectConditionType::hpChange, ConditionKinds::Make<EffectCond_hpChange>},
    {EffectConditionType::cloakAttack, ConditionKinds::Make<EffectCond_cloakAttack>},
    {EffectConditionType::cloakDetected, ConditionKinds::Make<EffectCond_cloakDetected>},
    {EffectConditionType::death, ConditionKinds::Make<EffectCond_death>},
    {EffectConditionType::arrive, ConditionKinds::Make<EffectCond_arrive>},
    {EffectConditionType::moveArrive, ConditionKinds::Make<EffectCond_moveArrive>},
    {EffectConditionType::partyHpRate, ConditionKinds::Make<EffectCond_partyHpRate>},
    {EffectConditionType::cmdrSkillUse, ConditionKinds::Make<EffectCond_cmdrSkillUse>},
    {EffectConditionType::whileAppear, ConditionKinds::Make<EffectCond_whileAppear>},
    {EffectConditionType::during, ConditionKinds::Make<EffectCond_during>},
    {EffectConditionType::firstAttack, ConditionKinds::Make<EffectCond_firstAttack>},
    {EffectConditionType::weaponUsage, ConditionKinds::Make<EffectCond_weaponUsage>},
    {EffectConditionType::afterAppear, ConditionKinds::Make<EffectCond_afterAppear>},
    {EffectConditionType::onAttack, ConditionKinds::Make<EffectCond_onAttack>},
    {EffectConditionType::targetChange, ConditionKinds::Make<EffectCond_targetChange>},
    {EffectConditionType::arriveSpawnFinish, ConditionKinds::Make<EffectCond_arriveSpawnFinish>},
    {EffectConditionType::attackedAngle, ConditionKinds::Make<EffectCond_attackedAngle>},
    {EffectConditionType::engageSpawnFinish, ConditionKinds::Make<EffectCond_completeEngageSpawn>},
};

// The text opens the error message for a kind that has no line above.
constexpr ConditionKinds kConditionKinds(kConditionEntries, "Invalid effect condition type ");

}  // namespace

std::unique_ptr<EffectCondition> EffectCondition::Create(EffectConditionType type)
{
    // `none` has no line in the table, so it must be caught before the lookup, which would fail
    // for it.
    if (type == EffectConditionType::none)
        return nullptr;
    return kConditionKinds.Create(type);
}

// Answers without creating an object. True for `none` means only that Create will not fail; it
// still gives null there.
bool EffectCondition::HasClass(EffectConditionType type)
{
    return type == EffectConditionType::none || kConditionKinds.Has(type);
}

// The instance must already have its data and actor, since both are read here. The condition keeps
// a plain pointer back to the instance and does not own it.
std::unique_ptr<EffectCondition> EffectCondition::Create(EffectInst* inst)
{
    const EffectData& data = inst->Data();
    auto cond = Create(data.condition);
    if (!cond)
        return nullptr;
    cond->mActor = inst->Actor();
    cond->mInst = inst;
    cond->mCondition = data.condition;
    cond->mStrValue = data.conditionValue;
    // The whole text is read as one number for the kinds that take a single value. Kinds with a
    // compound text, such as a chance and a cooldown, split mStrValue themselves and leave this
    // field unused.
    cond->mFloatValue = fixfloat::FromFloat(OstrelLib::LExtenstion::ToFloatSafe(data.conditionValue));
    // Init comes last because kinds read the actor and the value text in it; run any earlier it
    // would meet a null actor and empty parameters.
    cond->Init();
    return cond;
}

void EffectCondition::SetCheckedResult(bool value, bool notifyRenderer)
{
    // The compare has to come before the store, or no change would ever be seen.
    const bool changed = value != mCheckResult;
    mCheckResult = value;
    // A condition made by type alone has no actor and so no renderer to tell.
    if (changed && notifyRenderer && mActor)
        mActor->BM().Renderer()->OnActorEffectRefresh(mActor, mInst);
}

// Needs mActor, so it can be used from Init onward but not in a kind's constructor.
BattleMachine& EffectCondition::BM() const
{
    return mActor->BM();
}

// For the values false, true, true, false, true the effect applies at the second and the fifth.
void EffectCondition::ApplyOnRise(bool value)
{
    const bool rose = value && !mCheckResult;
    // Stored before the apply, so an effect that checks its own condition while applying already
    // sees true, and a nested call with true is no second rise.
    mCheckResult = value;
    if (rose)
        mInst->DoApply();
}

}  // namespace Torka
