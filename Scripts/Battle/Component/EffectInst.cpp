#include "Scripts/Battle/Component/EffectInst.h"

#include "Externals/OstrelLib/LKindTable.h"
#include "Scripts/Battle/BattleExtensionUnit.h"
#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/BattleRenderer.h"
#include "Scripts/Battle/Component/ActorComp.h"
#include "Scripts/Battle/Component/EffectAceKinds.h"
#include "Scripts/Battle/Component/EffectComp.h"
#include "Scripts/Battle/Component/EffectCondition.h"
#include "Scripts/Battle/Component/EffectHealthKinds.h"
#include "Scripts/Battle/Component/EffectMoveKinds.h"
#include "Scripts/Battle/Component/EffectRebuildKind.h"
#include "Scripts/Battle/Component/EffectSpreadKinds.h"
#include "Scripts/Battle/Component/EffectStatKinds.h"
#include "Scripts/Battle/Component/EffectWeaponKinds.h"
#include "Scripts/Battle/WeaponInst.h"
#include "Scripts/Share/BattleDatasheet.h"

#include <algorithm>

namespace Torka {

using OstrelLib::fixfloat;

// ---- EffectParam -------------------------------------------------------------------------------------

EffectParam::EffectParam(ActorComp* attacker, const OstrelLib::DVector2& attackPos, WeaponInst* attackWeapon,
                         fixfloat duration)
    : Attacker(attacker), AttackPos(attackPos), AttackWeapon(attackWeapon ? attackWeapon->Share() : nullptr),
      Duration(duration)
{
}

// ---- EffectGatherContext ---------------------------------------------------------------------------

void EffectGatherContext::Append(EffectMethod method, fixfloat value)
{
    switch (method) {
    case EffectMethod::absolute:
        mFixedValue = value;
        break;
    case EffectMethod::add:
        mAbsolute += value;
        break;
    case EffectMethod::ratio:
        mRelative += value;
        break;
    default:
        break;
    }
}

fixfloat EffectGatherContext::CalcValue(fixfloat pivotValue) const
{
    if (mFixedValue)
        return *mFixedValue;
    return (pivotValue + pivotValue * mRelative) + mAbsolute;
}

fixfloat EffectGatherContext::CalcValue(fixfloat pivotValue, EffectMethod method, fixfloat value)
{
    switch (method) {
    case EffectMethod::ratio:
        return pivotValue * (fixfloat::One + value);
    case EffectMethod::add:
        return pivotValue + value;
    case EffectMethod::absolute:
        return value;
    default:
        return pivotValue;
    }
}

// ---- The kind table --------------------------------------------------------------------------------

namespace {

using Kinds = OstrelLib::LKindTable<EffectType, EffectInst>;

// Every effect kind with its class. A kind joins the battle by its line here.
constexpr Kinds::Entry kEntries[] = {
    {EffectType::hp, Kinds::Make<Effect_hp>},
    {EffectType::maxHp, Kinds::Make<Effect_maxHp>},
    {EffectType::increaseMaxHp, Kinds::Make<Effect_increaseMaxHp>},
    {EffectType::shieldHp, Kinds::Make<Effect_shieldHp>},
    {EffectType::mp, Kinds::Make<Effect_mp>},
    {EffectType::recoveryMp, Kinds::Make<Effect_recoveryMp>},
    {EffectType::maxMp, Kinds::Make<Effect_maxMp>},
    {EffectType::costMp, Kinds::Make<Effect_costMp>},
    {EffectType::cp, Kinds::Make<Effect_cp>},
    {EffectType::recoveryCp, Kinds::Make<Effect_recoveryCp>},
    {EffectType::maxCp, Kinds::Make<Effect_maxCp>},
    {EffectType::atk, Kinds::Make<Effect_atk>},
    {EffectType::atkSpeed, Kinds::Make<Effect_atkSpeed>},
    {EffectType::atkRange, Kinds::Make<Effect_atkRange>},
    {EffectType::atkSplashRange, Kinds::Make<Effect_atkSplashRange>},
    {EffectType::reduceDamage, Kinds::Make<Effect_reduceDamage>},
    {EffectType::reduceDamage2, Kinds::Make<Effect_reduceDamage2>},
    {EffectType::moveSpeed, Kinds::Make<Effect_moveSpeed>},
    {EffectType::lifeDuration, Kinds::Make<Effect_lifeDuration>},
    {EffectType::deployTime, Kinds::Make<Effect_deployTime>},
    {EffectType::appearTime, Kinds::Make<Effect_appearTime>},
    {EffectType::atkDisable, Kinds::Make<Effect_atkDisable>},
    {EffectType::atkSpeedBsk, Kinds::Make<Effect_atkSpeedBsk>},
    {EffectType::atkPrepareSec, Kinds::Make<Effect_atkPrepareSec>},
    {EffectType::atkHold, Kinds::Make<Effect_atkHold>},
    {EffectType::arriveStop, Kinds::Make<Effect_arriveStop>},
    {EffectType::cloakDetect, Kinds::Make<Effect_cloakDetect>},
    {EffectType::cloak, Kinds::Make<Effect_cloak>},
    {EffectType::immuneEffect, Kinds::Make<Effect_immuneEffect>},
    {EffectType::immuneTarget, Kinds::Make<Effect_immuneTarget>},
    {EffectType::rotateSpeed, Kinds::Make<Effect_rotateSpeed>},
    {EffectType::turretSpeed, Kinds::Make<Effect_turretSpeed>},
    {EffectType::movingShotDisable, Kinds::Make<Effect_movingShotDisable>},
    {EffectType::coma, Kinds::Make<Effect_coma>},
    {EffectType::slowStart, Kinds::Make<Effect_slowStart>},
    {EffectType::noBaseMove, Kinds::Make<Effect_noBaseMove>},
    {EffectType::decelerationDisable, Kinds::Make<Effect_decelerationDisable>},
    {EffectType::healUp, Kinds::Make<Effect_healUp>},
    {EffectType::makeDeath, Kinds::Make<Effect_makeDeath>},
    {EffectType::spawnReplica, Kinds::Make<Effect_spawnReplica>},
    {EffectType::noop, Kinds::Make<Effect_noop>},
    {EffectType::activateBase, Kinds::Make<Effect_activateBase>},
    {EffectType::determination, Kinds::Make<Effect_determination>},
    {EffectType::disableExtraRange, Kinds::Make<Effect_disableExtraRange>},
    {EffectType::instantDeath, Kinds::Make<Effect_instantDeath>},
    {EffectType::secondRangeCheck, Kinds::Make<Effect_secondRangeCheck>},
    {EffectType::occupyTile, Kinds::Make<Effect_occupyTile>},
    {EffectType::demolition, Kinds::Make<Effect_demolition>},
    {EffectType::syncSpeed, Kinds::Make<Effect_syncSpeed>},
    {EffectType::trainingSpeed, Kinds::Make<Effect_trainingSpeed>},
    {EffectType::ignoreWeaponTarget, Kinds::Make<Effect_ignoreWeaponTarget>},
    {EffectType::holdRotateTurret, Kinds::Make<Effect_holdRotateTurret>},
    {EffectType::applyEffect, Kinds::Make<Effect_applyEffect>},
    {EffectType::assignEffect, Kinds::Make<Effect_assignEffect>},
    {EffectType::clearEffect, Kinds::Make<Effect_clearEffect>},
    {EffectType::atkTogether, Kinds::Make<Effect_atkTogether>},
    {EffectType::redirectTarget, Kinds::Make<Effect_redirectTarget>},
    {EffectType::provocation, Kinds::Make<Effect_provocation>},
    {EffectType::spawnCard, Kinds::Make<Effect_spawnCard>},
    {EffectType::useWeapon, Kinds::Make<Effect_useWeapon>},
    {EffectType::deathBlow, Kinds::Make<Effect_deathBlow>},
    {EffectType::coolReset, Kinds::Make<Effect_coolReset>},
    {EffectType::changePrimaryWeapon, Kinds::Make<Effect_changePrimaryWeapon>},
    {EffectType::changeWeapon, Kinds::Make<Effect_changeWeapon>},
    {EffectType::captureWeapon, Kinds::Make<Effect_captureWeapon>},
    {EffectType::weaponUsageLimit, Kinds::Make<Effect_weaponUsageLimit>},
    {EffectType::overHeat, Kinds::Make<Effect_overHeat>},
    {EffectType::coolTimeWeapon, Kinds::Make<Effect_coolTimeWeapon>},
    {EffectType::delayedDamage, Kinds::Make<Effect_delayedDamage>},
    {EffectType::assemble, Kinds::Make<Effect_assemble>},
    {EffectType::patrol, Kinds::Make<Effect_patrol>},
    {EffectType::moveRush, Kinds::Make<Effect_moveRush>},
    {EffectType::retreat, Kinds::Make<Effect_retreat>},
    {EffectType::rebuild, Kinds::Make<Effect_rebuild>},
    {EffectType::vordalAce, Kinds::Make<Effect_vordalAce>},
    {EffectType::vordalAce2, Kinds::Make<Effect_vordalAce2>},
};

constexpr Kinds kKinds(kEntries, "invalid effect type : ");

const std::string kEmptyText;

// max(0, level - 1), without overflow.
int32_t LevelIndex(int32_t level)
{
    return level > 0 ? level - 1 : 0;
}

}  // namespace

// ---- EffectInst ------------------------------------------------------------------------------------

EffectInst::~EffectInst() = default;

std::unique_ptr<EffectInst> EffectInst::Create(EffectType type)
{
    return kKinds.Create(type);
}

bool EffectInst::HasKind(EffectType type)
{
    return kKinds.Has(type);
}

std::unique_ptr<EffectInst> EffectInst::Create(EffectComp* parent, const EffectData* data,
                                               const EffectParam& param)
{
    auto inst = Create(data->type);
    inst->mParent = parent;
    inst->mActor = parent->Actor();
    inst->mData = data;
    inst->mParam = param;
    inst->RestartTime();
    inst->mCond = EffectCondition::Create(inst.get());
    inst->Init();
    return inst;
}

EffectType EffectInst::Type() const
{
    return mData->type;
}

void EffectInst::RestartTime()
{
    if (mParam.Duration == fixfloat::Zero)
        mParam.Duration = fixfloat::FromFloat(mData->duration);
    mRemainSec = mParam.Duration;
}

void EffectInst::Reattach(const EffectParam& param)
{
    mParam = param;
    RestartTime();
    OnReattach();
}

void EffectInst::DoApply()
{
    Apply();
    mActor->BM().Renderer()->OnActorEffectApply(mActor, this);
}

bool EffectInst::Advance(fixfloat deltaTime)
{
    if (mCond)
        mCond->Tick();
    Tick();
    if (mRemainSec <= fixfloat::Zero)
        return false;
    mRemainSec -= deltaTime;
    if (mRemainSec <= fixfloat::Zero) {
        mRemainSec = fixfloat(-1);
        return true;
    }
    return false;
}

void EffectInst::Stop()
{
    mRemainSec = fixfloat::Small;
}

bool EffectInst::CheckCondition() const
{
    return !mCond || mCond->CheckedResult();
}

bool EffectInst::CheckCondition(EffectGatherContext& ctx) const
{
    return !mCond || mCond->CheckResult(ctx);
}

bool EffectInst::CheckUnitType(UnitType targetType) const
{
    return mData->target == UnitTypeBits::none || BattleExtension::Contains(mData->target, targetType);
}

float EffectInst::DataValue() const
{
    const auto& values = mData->value;
    if (values.empty())
        return 0.0f;
    const int32_t last = static_cast<int32_t>(values.size()) - 1;
    const int32_t index = std::clamp(LevelIndex(mActor->Level()), 0, last);
    return values[static_cast<std::size_t>(index)];
}

const std::string& EffectInst::DataValue2() const
{
    const auto& values = mData->value2;
    if (values.empty())
        return kEmptyText;
    const int32_t last = static_cast<int32_t>(values.size()) - 1;
    const int32_t index = std::clamp(LevelIndex(mActor->Level()), 0, last);
    const auto& text = values[static_cast<std::size_t>(index)];
    return text ? *text : kEmptyText;
}

const std::string& EffectInst::DataValue3() const
{
    return mData->value3;
}

}  // namespace Torka
