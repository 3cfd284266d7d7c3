#include "Scripts/Battle/Component/EffectCondition.h"

#include "Externals/OstrelLib/LErrors.h"
#include "Externals/OstrelLib/LExtension.h"
#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/BattleRenderer.h"
#include "Scripts/Battle/Component/ActorComp.h"
#include "Scripts/Battle/Component/EffectCondKinds.h"
#include "Scripts/Share/BattleDatasheet.h"

#include <array>

namespace Torka {

using OstrelLib::fixfloat;

namespace {

using Creator = std::unique_ptr<EffectCondition> (*)();

template <class Kind> std::unique_ptr<EffectCondition> Make()
{
    return std::make_unique<Kind>();
}

struct KindEntry
{
    EffectConditionType type;
    Creator create;
};

// Every condition kind with its class. A kind joins the battle by its line here; onDamageTaken has none.
constexpr KindEntry kKinds[] = {
    {EffectConditionType::withFriendly, &Make<EffectCond_withFriendly>},
    {EffectConditionType::moving, &Make<EffectCond_moving>},
    {EffectConditionType::backMoving, &Make<EffectCond_backMoving>},
    {EffectConditionType::unitTarget, &Make<EffectCond_unitTarget>},
    {EffectConditionType::deployArea, &Make<EffectCond_deployArea>},
    {EffectConditionType::hpRate, &Make<EffectCond_hpRate>},
    {EffectConditionType::dice, &Make<EffectCond_dice>},
    {EffectConditionType::area, &Make<EffectCond_area>},
    {EffectConditionType::targetInAtkRng, &Make<EffectCond_targetInAtkRng>},
    {EffectConditionType::unitType, &Make<EffectCond_unitType>},
    {EffectConditionType::haveEffect, &Make<EffectCond_haveEffect>},
    {EffectConditionType::haveNotEffect, &Make<EffectCond_haveNotEffect>},
    {EffectConditionType::enemyDeployUnit, &Make<EffectCond_enemyDeployUnit>},
    {EffectConditionType::destroy, &Make<EffectCond_destroy>},
    {EffectConditionType::attackDestroy, &Make<EffectCond_attackDestroy>},
    {EffectConditionType::timer, &Make<EffectCond_timer>},
    {EffectConditionType::cloak, &Make<EffectCond_cloak>},
    {EffectConditionType::hpChange, &Make<EffectCond_hpChange>},
    {EffectConditionType::cloakAttack, &Make<EffectCond_cloakAttack>},
    {EffectConditionType::cloakDetected, &Make<EffectCond_cloakDetected>},
    {EffectConditionType::death, &Make<EffectCond_death>},
    {EffectConditionType::arrive, &Make<EffectCond_arrive>},
    {EffectConditionType::moveArrive, &Make<EffectCond_moveArrive>},
    {EffectConditionType::partyHpRate, &Make<EffectCond_partyHpRate>},
    {EffectConditionType::cmdrSkillUse, &Make<EffectCond_cmdrSkillUse>},
    {EffectConditionType::whileAppear, &Make<EffectCond_whileAppear>},
    {EffectConditionType::during, &Make<EffectCond_during>},
    {EffectConditionType::firstAttack, &Make<EffectCond_firstAttack>},
    {EffectConditionType::weaponUsage, &Make<EffectCond_weaponUsage>},
    {EffectConditionType::afterAppear, &Make<EffectCond_afterAppear>},
    {EffectConditionType::onAttack, &Make<EffectCond_onAttack>},
    {EffectConditionType::targetChange, &Make<EffectCond_targetChange>},
    {EffectConditionType::arriveSpawnFinish, &Make<EffectCond_arriveSpawnFinish>},
    {EffectConditionType::attackedAngle, &Make<EffectCond_attackedAngle>},
    {EffectConditionType::engageSpawnFinish, &Make<EffectCond_completeEngageSpawn>},
};

constexpr std::size_t kTypeCount = 37;  // EffectConditionType values 0 to 36

// The condition kinds by EffectConditionType value.
const std::array<Creator, kTypeCount>& ConditionTable()
{
    static const std::array<Creator, kTypeCount> table = [] {
        std::array<Creator, kTypeCount> byType{};
        for (const KindEntry& entry : kKinds)
            byType.at(static_cast<std::size_t>(entry.type)) = entry.create;
        return byType;
    }();
    return table;
}

Creator FindCreator(EffectConditionType type)
{
    const auto index = static_cast<uint32_t>(type);
    const auto& table = ConditionTable();
    return index < table.size() ? table[index] : nullptr;
}

}  // namespace

std::unique_ptr<EffectCondition> EffectCondition::Create(EffectConditionType type)
{
    if (type == EffectConditionType::none)
        return nullptr;
    const Creator create = FindCreator(type);
    if (!create)
        throw OstrelLib::ArgumentError("Invalid effect condition type " +
                                       OstrelLib::LEnum<EffectConditionType>::ToString(type));
    return create();
}

bool EffectCondition::HasClass(EffectConditionType type)
{
    return type == EffectConditionType::none || FindCreator(type) != nullptr;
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
