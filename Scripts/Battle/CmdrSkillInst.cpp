#include "Scripts/Battle/CmdrSkillInst.h"

#include "Scripts/Battle/BattleCmdrSkill.h"
#include "Scripts/Battle/BattlePlayer.h"

namespace Torka {

std::unique_ptr<CmdrSkillInst> CmdrSkillInst::Create(BattleCmdrSkill* /*cmdrSkill*/,
                                                     std::shared_ptr<const CmdrSkillData> /*skillData*/)
{
    return nullptr;  // the skill kinds come with the commander-skill code
}

BattleTeam CmdrSkillInst::TargetBattleTeam() const
{
    return mCmdrSkill->Player().Team();
}

}  // namespace Torka
