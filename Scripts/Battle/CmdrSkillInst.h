// One commander skill of a player in battle: its skill record, its cooldown pool, its level and the
// behaviour of its kind. Each kind is a subclass CmdrSkill_<kind> registered in the kind table of
// CmdrSkillInst.cpp; the player's skill set (BattleCmdrSkill) drives the skill through the virtual
// operations below, and the HUD and the battle AI query it through them.
#pragma once

#include "Externals/OstrelLib/DVector.h"
#include "Externals/OstrelLib/LFixAngle.h"
#include "Externals/OstrelLib/LFixFloat.h"
#include "Scripts/Battle/Cooltime.h"
#include "Scripts/Share/BattleDatasheet.h"
#include "Scripts/Share/TeamAndType.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Torka {

class ActorComp;
class BattleCmdrSkill;
class BattleMachine;
class BattlePlayer;
class MapEntrance;

class CmdrSkillInst
{
public:
    virtual ~CmdrSkillInst();

    // The instance for data.skillType with parent, data, the player's faction level and the cooldown
    // pool set, then its Init run. The pool lasts max(0.1 s, coolTime); an active skill without CP cost
    // holds max(1, stackCount) charges and starts empty, every other skill holds one and starts with it.
    // ArgumentError as Create(type); NullReferenceError without parent or data.
    static std::unique_ptr<CmdrSkillInst> Create(BattleCmdrSkill* parent,
                                                 std::shared_ptr<const CmdrSkillData> data);
    // The bare instance of a kind. ArgumentError "Invalid skill type : {name}" for a kind without class.
    static std::unique_ptr<CmdrSkillInst> Create(CmdrSkillType type);
    // The kind has a class in the kind table.
    static bool HasKind(CmdrSkillType type);

    // Virtual operations, in slot order.
    virtual void Init() {}
    // Every battle tick, after the cooldown pool's tick.
    virtual void Tick() {}
    // Runs the skill; true means used, and the caller pays CP and a cooldown point.
    virtual bool Do(const OstrelLib::DVector2& /*pos*/, OstrelLib::fixangle /*dir*/, ActorComp* /*target*/,
                    MapEntrance* /*entrance*/)
    {
        return false;
    }
    // Asked by the HUD before it sends the command.
    virtual bool CheckUsable() { return true; }
    virtual bool CheckSelectable() { return true; }
    // The data's cpCost with the opponent's cost-up.
    virtual int32_t GetCpCost() const;
    // The running part of a toggle skill; 0 when not running.
    virtual OstrelLib::fixfloat ToggleRemainRatio() const { return OstrelLib::fixfloat::Zero; }
    // The side the skill is aimed at: the player's own team.
    virtual BattleTeam TargetBattleTeam() const;
    virtual bool IsMultiDeploy() const { return false; }
    // The entrance kinds the HUD offers; none.
    virtual std::optional<std::vector<MapItemType>> VisibleEntranceType() const { return std::nullopt; }
    // actionType base or ground_or_allUnit.
    virtual bool IsShowMarkBaseBuilding() const;
    // actionType base.
    virtual bool IsBaseBuildingTargetOnly() const;
    virtual TeamAndType ShowMarkUnitType() const { return TeamAndType::Empty(); }
    // The pool is not full and lasts at least Const::OneShotSkillCool.
    virtual bool IsOneShotUsed() const;

    // data.target is 0 or has the bit of the unit type.
    bool CheckUnitType(UnitType unitType) const;
    // No cooldown point, or a point of a used one-shot skill.
    bool IsCoolRemain() const;
    bool IsToggleOn() const { return ToggleRemainRatio() > OstrelLib::fixfloat::Zero; }
    // An active skill whose cpCost is 0.
    bool NoCostSkill() const;
    void OverrideLevel(int32_t level) { mLevel = level; }
    // The skill spends and recharges `pool` from now on instead of its own (a copy shares its copySkill's).
    // The pool must outlive the skill.
    void OverrideCooldown(PointCooltime& pool) { mSharedCooldown = &pool; }

    const std::string& Id() const { return mData->id; }
    const CmdrSkillData& Data() const { return *mData; }
    PointCooltime& Cooldown() { return mSharedCooldown ? *mSharedCooldown : mCooldown; }
    const PointCooltime& Cooldown() const { return mSharedCooldown ? *mSharedCooldown : mCooldown; }
    BattleCmdrSkill& Parent() const { return *mParent; }
    BattlePlayer& Player() const;
    BattleMachine& BM() const;
    // The battle data table of the parent's machine.
    const BattleDatasheet& Datasheet() const;
    int32_t Level() const { return mLevel; }

protected:
    BattleCmdrSkill* mParent = nullptr;
    std::shared_ptr<const CmdrSkillData> mData;
    PointCooltime mCooldown{0, 0, OstrelLib::fixfloat::Zero};
    PointCooltime* mSharedCooldown = nullptr;
    int32_t mLevel = 0;
};

}  // namespace Torka
