#include "Scripts/Battle/CmdrSkillInst.h"

#include "Externals/OstrelLib/LErrors.h"
#include "Scripts/Battle/BattleCmdrSkill.h"
#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/BattlePlayer.h"
#include "Scripts/Battle/CmdrSkillDeploy.h"
#include "Scripts/Battle/CmdrSkillEffect.h"
#include "Scripts/Battle/CmdrSkillInterfere.h"
#include "Scripts/Battle/CmdrSkillMove.h"
#include "Scripts/Battle/CmdrSkillPassive.h"
#include "Scripts/Battle/CmdrSkillRespawn.h"
#include "Scripts/Battle/CmdrSkillStrike.h"
#include "Scripts/Battle/Const.h"

#include <algorithm>

namespace Torka {

using OstrelLib::fixfloat;

// ---- The kind table --------------------------------------------------------------------------------

namespace {

using Creator = std::unique_ptr<CmdrSkillInst> (*)();

template <class Kind> std::unique_ptr<CmdrSkillInst> Make()
{
    return std::make_unique<Kind>();
}

struct KindEntry
{
    CmdrSkillType type;
    Creator create;
};

// Every commander skill kind with its class. A kind joins the battle by its line here.
constexpr KindEntry kKinds[] = {
    {CmdrSkillType::weaponAttack, &Make<CmdrSkill_weaponAttack>},
    {CmdrSkillType::weaponAttackRnd, &Make<CmdrSkill_weaponAttackRnd>},
    {CmdrSkillType::weaponAttackTarget, &Make<CmdrSkill_weaponAttackTarget>},
    {CmdrSkillType::deployUnit, &Make<CmdrSkill_deployUnit>},
    {CmdrSkillType::deployUnitAuto, &Make<CmdrSkill_deployUnitAuto>},
    {CmdrSkillType::deployUnitAdd, &Make<CmdrSkill_deployUnitAdd>},
    {CmdrSkillType::deployUnitDeath, &Make<CmdrSkill_deployUnitDeath>},
    {CmdrSkillType::deployUnitRnd, &Make<CmdrSkill_deployUnitRnd>},
    {CmdrSkillType::deployUnitAll, &Make<CmdrSkill_deployUnitAll>},
    {CmdrSkillType::deployUnitMp, &Make<CmdrSkill_deployUnitMp>},
    {CmdrSkillType::spawnUnitByTarget, &Make<CmdrSkill_spawnUnitByTarget>},
    {CmdrSkillType::cpToMp, &Make<CmdrSkill_cpToMp>},
    {CmdrSkillType::identifySkill, &Make<CmdrSkill_identifySkill>},
    {CmdrSkillType::blockSkill, &Make<CmdrSkill_blockSkill>},
    {CmdrSkillType::enemySkillCostUp, &Make<CmdrSkill_enemySkillCostUp>},
    {CmdrSkillType::copySkill, &Make<CmdrSkill_copySkill>},
    {CmdrSkillType::retreat, &Make<CmdrSkill_retreat>},
    {CmdrSkillType::respawn, &Make<CmdrSkill_respawn>},
    {CmdrSkillType::delayedRespawn, &Make<CmdrSkill_delayedRespawn>},
    {CmdrSkillType::moveImmediate, &Make<CmdrSkill_moveImmediate>},
    {CmdrSkillType::moveBackward, &Make<CmdrSkill_moveBackward>},
    {CmdrSkillType::applyEffect, &Make<CmdrSkill_applyEffect>},
    {CmdrSkillType::spawnEffect, &Make<CmdrSkill_spawnEffect>},
    {CmdrSkillType::disableRoad, &Make<CmdrSkill_disableRoad>},
    {CmdrSkillType::effectRoad, &Make<CmdrSkill_effectRoad>},
    {CmdrSkillType::effectLane, &Make<CmdrSkill_effectLane>},
    {CmdrSkillType::changeCard, &Make<CmdrSkill_changeCard>},
};

const KindEntry* FindKind(CmdrSkillType type)
{
    for (const KindEntry& entry : kKinds)
        if (entry.type == type)
            return &entry;
    return nullptr;
}

}  // namespace

CmdrSkillInst::~CmdrSkillInst() = default;

std::unique_ptr<CmdrSkillInst> CmdrSkillInst::Create(CmdrSkillType type)
{
    const KindEntry* entry = FindKind(type);
    if (!entry)
        throw OstrelLib::ArgumentError("Invalid skill type : " +
                                       OstrelLib::LEnum<CmdrSkillType>::ToString(type));
    return entry->create();
}

bool CmdrSkillInst::HasKind(CmdrSkillType type)
{
    return FindKind(type) != nullptr;
}

std::unique_ptr<CmdrSkillInst> CmdrSkillInst::Create(BattleCmdrSkill* parent,
                                                     std::shared_ptr<const CmdrSkillData> data)
{
    if (!parent || !data)
        throw OstrelLib::NullReferenceError("CmdrSkillInst: no skill set or no skill data");
    auto inst = Create(data->skillType);
    inst->mParent = parent;
    inst->mLevel = parent->Player().UserLevel();
    // Float seconds truncate to fixed point; 0.1 s (raw 6553) is the shortest pool.
    const fixfloat duration = std::max(Const::TickDeltaTime, fixfloat::FromFloat(data->coolTime));
    const bool chargeSkill = data->kind == CmdrSkillKind::active && data->cpCost == 0;
    const int32_t maxPoint = chargeSkill ? std::max(1, data->stackCount) : 1;
    inst->mCooldown = PointCooltime(chargeSkill ? 0 : maxPoint, maxPoint, duration);
    inst->mData = std::move(data);
    inst->Init();
    return inst;
}

int32_t CmdrSkillInst::GetCpCost() const
{
    return mParent->AdjustCost(mData->cpCost);
}

BattleTeam CmdrSkillInst::TargetBattleTeam() const
{
    return Player().Team();
}

bool CmdrSkillInst::IsShowMarkBaseBuilding() const
{
    return mData->actionType == CmdrActionType::base ||
           mData->actionType == CmdrActionType::ground_or_allUnit;
}

bool CmdrSkillInst::IsBaseBuildingTargetOnly() const
{
    return mData->actionType == CmdrActionType::base;
}

bool CmdrSkillInst::IsOneShotUsed() const
{
    return !Cooldown().IsFull() && Cooldown().Duration() >= Const::OneShotSkillCool;
}

bool CmdrSkillInst::CheckUnitType(UnitType unitType) const
{
    const auto bits = static_cast<uint32_t>(mData->target);
    const auto type = static_cast<uint32_t>(unitType);
    return bits == 0 || (type < 32 && (bits & (1u << type)) != 0);
}

bool CmdrSkillInst::IsCoolRemain() const
{
    return Cooldown().Point() <= 0 || IsOneShotUsed();
}

bool CmdrSkillInst::NoCostSkill() const
{
    return mData->kind == CmdrSkillKind::active && mData->cpCost == 0;
}

BattlePlayer& CmdrSkillInst::Player() const
{
    return mParent->Player();
}

BattleMachine& CmdrSkillInst::BM() const
{
    return mParent->Player().BM();
}

const BattleDatasheet& CmdrSkillInst::Datasheet() const
{
    return BM().Datasheet();
}

}  // namespace Torka
