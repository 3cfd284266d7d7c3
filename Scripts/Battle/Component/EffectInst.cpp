#include "Scripts/Battle/Component/EffectInst.h"

#include "Scripts/Battle/BattleExtensionUnit.h"
#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/BattleRenderer.h"
#include "Scripts/Battle/Component/ActorComp.h"
#include "Scripts/Battle/Component/EffectAceKinds.h"
#include "Scripts/Battle/Component/EffectComp.h"
#include "Scripts/Battle/Component/EffectCondition.h"
#include "Scripts/Battle/Component/EffectHealthKinds.h"
#include "Scripts/Battle/Component/EffectSpreadKinds.h"
#include "Scripts/Battle/Component/EffectMoveKinds.h"
#include "Scripts/Battle/Component/EffectRebuildKind.h"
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

using Creator = std::unique_ptr<EffectInst> (*)();

template <class Kind> std::unique_ptr<EffectInst> Make()
{
    return std::make_unique<Kind>();
}

struct KindEntry
{
    EffectType type;
    Creator create;
};

// Every effect kind with its class. A kind joins the battle by its line here.
constexpr KindEntry kKinds[] = {
    {EffectType::hp, &Make<Effect_hp>},
    {EffectType::maxHp, &Make<Effect_maxHp>},
    {EffectType::increaseMaxHp, &Make<Effect_increaseMaxHp>},
    {EffectType::shieldHp, &Make<Effect_shieldHp>},
    {EffectType::mp, &Make<Effect_mp>},
    {EffectType::recoveryMp, &Make<Effect_recoveryMp>},
    {EffectType::maxMp, &Make<Effect_maxMp>},
    {EffectType::costMp, &Make<Effect_costMp>},
    {EffectType::cp, &Make<Effect_cp>},
    {EffectType::recoveryCp, &Make<Effect_recoveryCp>},
    {EffectType::maxCp, &Make<Effect_maxCp>},
    {EffectType::atk, &Make<Effect_atk>},
    {EffectType::atkSpeed, &Make<Effect_atkSpeed>},
    {EffectType::atkRange, &Make<Effect_atkRange>},
    {EffectType::atkSplashRange, &Make<Effect_atkSplashRange>},
    {EffectType::reduceDamage, &Make<Effect_reduceDamage>},
    {EffectType::reduceDamage2, &Make<Effect_reduceDamage2>},
    {EffectType::moveSpeed, &Make<Effect_moveSpeed>},
    {EffectType::lifeDuration, &Make<Effect_lifeDuration>},
    {EffectType::deployTime, &Make<Effect_deployTime>},
    {EffectType::appearTime, &Make<Effect_appearTime>},
    {EffectType::atkDisable, &Make<Effect_atkDisable>},
    {EffectType::atkSpeedBsk, &Make<Effect_atkSpeedBsk>},
    {EffectType::atkPrepareSec, &Make<Effect_atkPrepareSec>},
    {EffectType::atkHold, &Make<Effect_atkHold>},
    {EffectType::arriveStop, &Make<Effect_arriveStop>},
    {EffectType::cloakDetect, &Make<Effect_cloakDetect>},
    {EffectType::cloak, &Make<Effect_cloak>},
    {EffectType::immuneEffect, &Make<Effect_immuneEffect>},
    {EffectType::immuneTarget, &Make<Effect_immuneTarget>},
    {EffectType::rotateSpeed, &Make<Effect_rotateSpeed>},
    {EffectType::turretSpeed, &Make<Effect_turretSpeed>},
    {EffectType::movingShotDisable, &Make<Effect_movingShotDisable>},
    {EffectType::coma, &Make<Effect_coma>},
    {EffectType::slowStart, &Make<Effect_slowStart>},
    {EffectType::noBaseMove, &Make<Effect_noBaseMove>},
    {EffectType::decelerationDisable, &Make<Effect_decelerationDisable>},
    {EffectType::healUp, &Make<Effect_healUp>},
    {EffectType::makeDeath, &Make<Effect_makeDeath>},
    {EffectType::spawnReplica, &Make<Effect_spawnReplica>},
    {EffectType::noop, &Make<Effect_noop>},
    {EffectType::activateBase, &Make<Effect_activateBase>},
    {EffectType::determination, &Make<Effect_determination>},
    {EffectType::disableExtraRange, &Make<Effect_disableExtraRange>},
    {EffectType::instantDeath, &Make<Effect_instantDeath>},
    {EffectType::secondRangeCheck, &Make<Effect_secondRangeCheck>},
    {EffectType::occupyTile, &Make<Effect_occupyTile>},
    {EffectType::demolition, &Make<Effect_demolition>},
    {EffectType::syncSpeed, &Make<Effect_syncSpeed>},
    {EffectType::trainingSpeed, &Make<Effect_trainingSpeed>},
    {EffectType::ignoreWeaponTarget, &Make<Effect_ignoreWeaponTarget>},
    {EffectType::holdRotateTurret, &Make<Effect_holdRotateTurret>},
    {EffectType::applyEffect, &Make<Effect_applyEffect>},
    {EffectType::assignEffect, &Make<Effect_assignEffect>},
    {EffectType::clearEffect, &Make<Effect_clearEffect>},
    {EffectType::atkTogether, &Make<Effect_atkTogether>},
    {EffectType::redirectTarget, &Make<Effect_redirectTarget>},
    {EffectType::provocation, &Make<Effect_provocation>},
    {EffectType::spawnCard, &Make<Effect_spawnCard>},
    {EffectType::useWeapon, &Make<Effect_useWeapon>},
    {EffectType::deathBlow, &Make<Effect_deathBlow>},
    {EffectType::coolReset, &Make<Effect_coolReset>},
    {EffectType::changePrimaryWeapon, &Make<Effect_changePrimaryWeapon>},
    {EffectType::changeWeapon, &Make<Effect_changeWeapon>},
    {EffectType::captureWeapon, &Make<Effect_captureWeapon>},
    {EffectType::weaponUsageLimit, &Make<Effect_weaponUsageLimit>},
    {EffectType::overHeat, &Make<Effect_overHeat>},
    {EffectType::coolTimeWeapon, &Make<Effect_coolTimeWeapon>},
    {EffectType::delayedDamage, &Make<Effect_delayedDamage>},
    {EffectType::assemble, &Make<Effect_assemble>},
    {EffectType::patrol, &Make<Effect_patrol>},
    {EffectType::moveRush, &Make<Effect_moveRush>},
    {EffectType::retreat, &Make<Effect_retreat>},
    {EffectType::rebuild, &Make<Effect_rebuild>},
    {EffectType::vordalAce, &Make<Effect_vordalAce>},
    {EffectType::vordalAce2, &Make<Effect_vordalAce2>},
};

constexpr std::size_t kTypeCount = 77;  // EffectType values 0 to 76

const std::array<Creator, kTypeCount>& KindTable()
{
    static const std::array<Creator, kTypeCount> table = [] {
        std::array<Creator, kTypeCount> byType{};
        for (const KindEntry& entry : kKinds)
            byType.at(static_cast<std::size_t>(entry.type)) = entry.create;
        return byType;
    }();
    return table;
}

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
    const auto index = static_cast<uint32_t>(type);
    const auto& table = KindTable();
    if (index >= table.size() || !table[index])
        throw OstrelLib::ArgumentError("invalid effect type : " +
                                       OstrelLib::LEnum<EffectType>::ToString(type));
    return table[index]();
}

bool EffectInst::HasKind(EffectType type)
{
    const auto index = static_cast<uint32_t>(type);
    const auto& table = KindTable();
    return index < table.size() && table[index] != nullptr;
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
