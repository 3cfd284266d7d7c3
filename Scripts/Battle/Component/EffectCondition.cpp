#include "Scripts/Battle/Component/EffectCondition.h"

#include "Externals/OstrelLib/LErrors.h"
#include "Externals/OstrelLib/LExtension.h"
#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/BattleRenderer.h"
#include "Scripts/Battle/Component/ActorComp.h"
#include "Scripts/Share/BattleDatasheet.h"

namespace Torka {

using OstrelLib::fixfloat;

namespace {

using Creator = std::unique_ptr<EffectCondition> (*)();

// The condition kinds by EffectConditionType value. A kind joins the battle by its line here.
const std::array<Creator, 37>& ConditionTable()
{
    static const std::array<Creator, 37> table = [] {
        std::array<Creator, 37> kinds{};
        return kinds;
    }();
    return table;
}

}  // namespace

std::unique_ptr<EffectCondition> EffectCondition::Create(EffectConditionType type)
{
    if (type == EffectConditionType::none)
        return nullptr;
    const auto index = static_cast<uint32_t>(type);
    const auto& table = ConditionTable();
    if (index >= table.size() || !table[index])
        throw OstrelLib::ArgumentError("Invalid effect condition type " +
                                       OstrelLib::LEnum<EffectConditionType>::ToString(type));
    return table[index]();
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

}  // namespace Torka
