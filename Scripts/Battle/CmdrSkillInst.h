// One commander skill of a player in battle, made from its skill record.
#pragma once

#include "Externals/OstrelLib/DVector.h"
#include "Externals/OstrelLib/LFixAngle.h"
#include "Scripts/Share/BattleDatasheet.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Torka {

class ActorComp;
class BattleCmdrSkill;
class MapEntrance;

class CmdrSkillInst
{
public:
    virtual ~CmdrSkillInst() = default;

    // The skill instance for a skill record, or none when no instance can be made for its kind.
    static std::unique_ptr<CmdrSkillInst> Create(BattleCmdrSkill* cmdrSkill,
                                                 std::shared_ptr<const CmdrSkillData> skillData);

    const std::string& Id() const { return mData->id; }
    const CmdrSkillData& Data() const { return *mData; }
    // The side the skill is aimed at.
    virtual BattleTeam TargetBattleTeam() const;
    // Runs the skill without paying CP.
    virtual bool Do(const OstrelLib::DVector2& /*pos*/, OstrelLib::fixangle /*dir*/, ActorComp* /*target*/,
                    MapEntrance* /*entrance*/)
    {
        return false;
    }

    int32_t mLevel = 0;

protected:
    BattleCmdrSkill* mCmdrSkill = nullptr;
    std::shared_ptr<const CmdrSkillData> mData;
};

}  // namespace Torka
