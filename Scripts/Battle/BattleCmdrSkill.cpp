#include "Scripts/Battle/BattleCmdrSkill.h"

#include "Scripts/Battle/BattlePlayer.h"
#include "Scripts/Battle/CmdrSkillInst.h"

namespace Torka {

namespace {
CmdrSkillInst* SkillAt(const std::vector<std::unique_ptr<CmdrSkillInst>>& skills, int32_t slot)
{
    if (slot < 0 || slot >= static_cast<int32_t>(skills.size()))
        return nullptr;
    return skills[static_cast<std::size_t>(slot)].get();
}
}  // namespace

BattleCmdrSkill::BattleCmdrSkill(BattlePlayer* player) : mPlayer(player) {}

BattleCmdrSkill::~BattleCmdrSkill() = default;

void BattleCmdrSkill::Init()
{
    mLastSkillUseTick = -1;
}

void BattleCmdrSkill::Tick() {}

CmdrSkillInst* BattleCmdrSkill::GetActiveSkill(int32_t slot) const
{
    return SkillAt(mActiveSkills, slot);
}

CmdrSkillInst* BattleCmdrSkill::GetDozadiRidSkill(int32_t slot) const
{
    return SkillAt(mDozadiRidSkills, slot);
}

bool BattleCmdrSkill::UseSkill(int32_t /*slot*/, const OstrelLib::DVector2& /*pos*/,
                               OstrelLib::fixangle /*dir*/, ActorComp* /*markActor*/,
                               MapEntrance* /*entrance*/)
{
    return false;  // the skill kinds, their costs and cool-downs come with the commander-skill code
}

void BattleCmdrSkill::GetSpawnEffectIds(ActorComp* /*actor*/, tsl::ordered_set<std::string>& /*result*/) const
{
    // The spawn-effect skill kinds come with the commander-skill code; until then no skill adds one.
}

void BattleCmdrSkill::AdditionalDeploy(const UnitData* /*unitData*/, const OstrelLib::DVector2& /*pos*/,
                                       ActorComp* /*markActor*/, MapEntrance* /*entrance*/, bool /*flag*/)
{
    // The deploy-add skill kinds come with the commander-skill code.
}

void BattleCmdrSkill::SpawnOnMp(int32_t /*mp*/)
{
    // The deploy-by-MP skill kind comes with the commander-skill code.
}

void BattleCmdrSkill::OnActorDeath(ActorComp* /*actor*/) {}

}  // namespace Torka
