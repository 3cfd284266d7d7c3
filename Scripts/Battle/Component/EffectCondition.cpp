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

using Kinds = OstrelLib::LKindTable<EffectConditionType, EffectCondition>;

// Every condition kind with its class. A kind joins the battle by its line here; onDamageTaken has none.
constexpr Kinds::Entry kEntries[] = {
    {EffectConditionType::withFriendly, Kinds::Make<EffectCond_withFriendly>},
    {EffectConditionType::moving, Kinds::Make<EffectCond_moving>},
    {EffectConditionType::backMoving, Kinds::Make<EffectCond_backMoving>},
    {EffectConditionType::unitTarget, Kinds::Make<EffectCond_unitTarget>},
    {EffectConditionType::deployArea, Kinds::Make<EffectCond_deployArea>},
    {EffectConditionType::hpRate, Kinds::Make<EffectCond_hpRate>},
    {EffectConditionType::dice, Kinds::Make<EffectCond_dice>},
    {EffectConditionType::area, Kinds::Make<EffectCond_area>},
    {EffectConditionType::targetInAtkRng, Kinds::Make<EffectCond_targetInAtkRng>},
    {EffectConditionType::unitType, Kinds::Make<EffectCond_unitType>},
    {EffectConditionType::haveEffect, Kinds::Make<EffectCond_haveEffect>},
    {EffectConditionType::haveNotEffect, Kinds::Make<EffectCond_haveNotEffect>},
    {EffectConditionType::enemyDeployUnit, Kinds::Make<EffectCond_enemyDeployUnit>},
    {EffectConditionType::destroy, Kinds::Make<EffectCond_destroy>},
    {EffectConditionType::attackDestroy, Kinds::Make<EffectCond_attackDestroy>},
    {EffectConditionType::timer, Kinds::Make<EffectCond_timer>},
    {EffectConditionType::cloak, Kinds::Make<EffectCond_cloak>},
    {EffectConditionType::hpChange, Kinds::Make<EffectCond_hpChange>},
    {EffectConditionType::cloakAttack, Kinds::Make<EffectCond_cloakAttack>},
    {EffectConditionType::cloakDetected, Kinds::Make<EffectCond_cloakDetected>},
    {EffectConditionType::death, Kinds::Make<EffectCond_death>},
    {EffectConditionType::arrive, Kinds::Make<EffectCond_arrive>},
    {EffectConditionType::moveArrive, Kinds::Make<EffectCond_moveArrive>},
    {EffectConditionType::partyHpRate, Kinds::Make<EffectCond_partyHpRate>},
    {EffectConditionType::cmdrSkillUse, Kinds::Make<EffectCond_cmdrSkillUse>},
    {EffectConditionType::whileAppear, Kinds::Make<EffectCond_whileAppear>},
    {EffectConditionType::during, Kinds::Make<EffectCond_during>},
    {EffectConditionType::firstAttack, Kinds::Make<EffectCond_firstAttack>},
    {EffectConditionType::weaponUsage, Kinds::Make<EffectCond_weaponUsage>},
    {EffectConditionType::afterAppear, Kinds::Make<EffectCond_afterAppear>},
    {EffectConditionType::onAttack, Kinds::Make<EffectCond_onAttack>},
    {EffectConditionType::targetChange, Kinds::Make<EffectCond_targetChange>},
    {EffectConditionType::arriveSpawnFinish, Kinds::Make<EffectCond_arriveSpawnFinish>},
    {EffectConditionType::attackedAngle, Kinds::Make<EffectCond_attackedAngle>},
    {EffectConditionType::engageSpawnFinish, Kinds::Make<EffectCond_completeEngageSpawn>},
};

constexpr Kinds kKinds(kEntries, "Invalid effect condition type ");

}  // namespace

std::unique_ptr<EffectCondition> EffectCondition::Create(EffectConditionType type)
{
    if (type == EffectConditionType::none)
        return nullptr;
    return kKinds.Create(type);
}

bool EffectCondition::HasClass(EffectConditionType type)
{
    return type == EffectConditionType::none || kKinds.Has(type);
}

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
    cond->mFloatValue = fixfloat::FromFloat(OstrelLib::LExtenstion::ToFloatSafe(data.conditionValue));
    cond->Init();
    return cond;
}

void EffectCondition::SetCheckedResult(bool value, bool notifyRenderer)
{
    const bool changed = value != mCheckResult;
    mCheckResult = value;
    if (changed && notifyRenderer && mActor)
        mActor->BM().Renderer()->OnActorEffectRefresh(mActor, mInst);
}

BattleMachine& EffectCondition::BM() const
{
    return mActor->BM();
}

void EffectCondition::ApplyOnRise(bool value)
{
    const bool rose = value && !mCheckResult;
    mCheckResult = value;
    if (rose)
        mInst->DoApply();
}

}  // namespace Torka
