/*
 * Builds commander skills from their data and answers the questions all kinds share about cost,
 * cooldown and targets. A constant table maps each skill type to a maker, and the Create that
 * takes a parent and data uses it, then links the instance, sizes its cooldown pool and calls
 * Init. The queries read the parent and data set there and keep no copies of player or battle.
 */
#include "Scripts/Battle/CmdrSkillInst.h"

#include "Externals/OstrelLib/LErrors.h"
#include "Externals/OstrelLib/LKindTable.h"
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

using SkillKinds = OstrelLib::LKindTable<CmdrSkillType, CmdrSkillInst>;

// Every commander skill kind with its class. A kind joins the battle by its line here.
constexpr SkillKinds::Entry kSkillEntries[] = {
    {CmdrSkillType::weaponAttack, SkillKinds::Make<CmdrSkill_weaponAttack>},
    {CmdrSkillType::weaponAttackRnd, SkillKinds::Make<CmdrSkill_weaponAttackRnd>},
    {CmdrSkillType::weaponAttackTarget, SkillKinds::Make<CmdrSkill_weaponAttackTarget>},
    {CmdrSkillType::deployUnit, SkillKinds::Make<CmdrSkill_deployUnit>},
    {CmdrSkillType::deployUnitAuto, SkillKinds::Make<CmdrSkill_deployUnitAuto>},
    {CmdrSkillType::deployUnitAdd, SkillKinds::Make<CmdrSkill_deployUnitAdd>},
    {CmdrSkillType::deployUnitDeath, SkillKinds::Make<CmdrSkill_deployUnitDeath>},
    {CmdrSkillType::deployUnitRnd, SkillKinds::Make<CmdrSkill_deployUnitRnd>},
    {CmdrSkillType::deployUnitAll, SkillKinds::Make<CmdrSkill_deployUnitAll>},
    {CmdrSkillType::deployUnitMp, SkillKinds::Make<CmdrSkill_deployUnitMp>},
    {CmdrSkillType::spawnUnitByTarget, SkillKinds::Make<CmdrSkill_spawnUnitByTarget>},
    {CmdrSkillType::cpToMp, SkillKinds::Make<CmdrSkill_cpToMp>},
    {CmdrSkillType::identifySkill, SkillKinds::Make<CmdrSkill_identifySkill>},
    {CmdrSkillType::blockSkill, SkillKinds::Make<CmdrSkill_blockSkill>},
    {CmdrSkillType::enemySkillCostUp, SkillKinds::Make<CmdrSkill_enemySkillCostUp>},
    {CmdrSkillType::copySkill, SkillKinds::Make<CmdrSkill_copySkill>},
    {CmdrSkillType::retreat, SkillKinds::Make<CmdrSkill_retreat>},
    {CmdrSkillType::respawn, SkillKinds::Make<CmdrSkill_respawn>},
    {CmdrSkillType::delayedRespawn, SkillKinds::Make<CmdrSkill_delayedRespawn>},
    {CmdrSkillType::moveImmediate, SkillKinds::Make<CmdrSkill_moveImmediate>},
    {CmdrSkillType::moveBackward, SkillKinds::Make<CmdrSkill_moveBackward>},
    {CmdrSkillType::applyEffect, SkillKinds::Make<CmdrSkill_applyEffect>},
    {CmdrSkillType::spawnEffect, SkillKinds::Make<CmdrSkill_spawnEffect>},
    {CmdrSkillType::disableRoad, SkillKinds::Make<CmdrSkill_disableRoad>},
    {CmdrSkillType::effectRoad, SkillKinds::Make<CmdrSkill_effectRoad>},
    {CmdrSkillType::effectLane, SkillKinds::Make<CmdrSkill_effectLane>},
    {CmdrSkillType::changeCard, SkillKinds::Make<CmdrSkill_changeCard>},
};

constexpr SkillKinds kSkillKinds(kSkillEntries, "Invalid skill type : ");

}  // namespace

CmdrSkillInst::~CmdrSkillInst() = default;

// Gives a bare instance: parent, level, cooldown and data are not set and Init has not run.
// Queries that go through the parent or the data must wait until the other Create has filled them
// in.
std::unique_ptr<CmdrSkillInst> CmdrSkillInst::Create(CmdrSkillType type)
{
    return kSkillKinds.Create(type);
}

// Asks the table without building an instance.
bool CmdrSkillInst::HasKind(CmdrSkillType type)
{
    return kSkillKinds.Has(type);
}

std::unique_ptr<CmdrSkillInst> CmdrSkillInst::Create(BattleCmdrSkill* parent,
                                                     std::shared_ptr<const CmdrSkillData> data)
{
    // Both are dereferenced below, so a null is refused before an instance exists.
    if (!parent || !data)
        throw OstrelLib::NullReferenceError("CmdrSkillInst: no skill set or no skill data");
    auto inst = Create(data->skillType);
    // Set before Init, because the kinds reach the player, the datasheet and the battle through
    // the parent there.
    inst->mParent = parent;
    inst->mLevel = parent->Player().UserLevel();
    // Float seconds truncate to fixed point; 0.1 s (raw 6553) is the shortest pool.
    const fixfloat duration = std::max(Const::TickDeltaTime, fixfloat::FromFloat(data->coolTime));
    // An active skill without cost is limited by charges: it starts empty and fills up to
    // stackCount. Others hold a single point and start full. With stackCount 3, cost 0 starts at 0
    // of 3, while cost 4 starts at 1 of 1 and stackCount is ignored.
    const bool chargeSkill = data->kind == CmdrSkillKind::active && data->cpCost == 0;
    // A stackCount of 0 or less still gives one charge; a pool without room could never become
    // usable.
    const int32_t maxPoint = chargeSkill ? std::max(1, data->stackCount) : 1;
    inst->mCooldown = PointCooltime(chargeSkill ? 0 : maxPoint, maxPoint, duration);
    // The pointer is moved from here, so everything read through data has to stand above this
    // line.
    inst->mData = std::move(data);
    // Runs last, when parent, level, cooldown and data are all in place for the kind's own setup.
    inst->Init();
    return inst;
}

int32_t CmdrSkillInst::GetCpCost() const
{
    // The parent adjusts the cost at each call, so the result can change during the battle while
    // the data stays the same.
    return mParent->AdjustCost(mData->cpCost);
}

BattleTeam CmdrSkillInst::TargetBattleTeam() const
{
    // The default is the own team; kinds that act on a side chosen by areaLimit override it.
    return Player().Team();
}

bool CmdrSkillInst::IsShowMarkBaseBuilding() const
{
    // ground_or_allUnit shows the marks as well, but does not count as base-only in the next
    // method.
    return mData->actionType == CmdrActionType::base ||
           mData->actionType == CmdrActionType::ground_or_allUnit;
}

bool CmdrSkillInst::IsBaseBuildingTargetOnly() const
{
    return mData->actionType == CmdrActionType::base;
}

bool CmdrSkillInst::IsOneShotUsed() const
{
    // A long duration marks the skill as one-shot. It counts as used as soon as its pool is not
    // full, while a shorter cooldown never does.
    return !Cooldown().IsFull() && Cooldown().Duration() >= Const::OneShotSkillCool;
}

bool CmdrSkillInst::CheckUnitType(UnitType unitType) const
{
    // The unit type is a bit position, not a mask: type 3 is tested against 1 << 3 = 8. Target 0
    // accepts every type. The bound of 32 comes before the shift, since shifting a 32-bit value
    // that far is undefined; a negative type turns into a large unsigned number and is rejected as
    // well.
    const auto bits = static_cast<uint32_t>(mData->target);
    const auto type = static_cast<uint32_t>(unitType);
    return bits == 0 || (type < 32 && (bits & (1u << type)) != 0);
}

bool CmdrSkillInst::IsCoolRemain() const
{
    // A used one-shot stays on cooldown even when the pool still holds points.
    return Cooldown().Point() <= 0 || IsOneShotUsed();
}

bool CmdrSkillInst::NoCostSkill() const
{
    // The same condition as for charge skills in Create, and the two have to stay alike. It reads
    // the cost in the data, so a cost that the parent lowers to 0 does not make this true.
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
