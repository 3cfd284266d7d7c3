// The commander skills that act on the opponents' commander skills rather than on units: identifySkill
// shows their skill panels on the HUD, blockSkill blocks their skills for a while, enemySkillCostUp raises
// their skill costs for a while, and copySkill takes over the skill the opposing team used last.
#pragma once

#include "Scripts/Battle/CmdrSkillInst.h"

#include <memory>
#include <vector>

namespace Torka {

// No behaviour in the battle: BattleCmdrSkill::HaveIdentifySkill tells the HUD that the player owns one.
class CmdrSkill_identifySkill final : public CmdrSkillInst
{
};

class CmdrSkill_blockSkill final : public CmdrSkillInst
{
public:
    // Every opponent, in team order, is blocked for value1 s (a shorter block than the running one is
    // ignored). True.
    bool Do(const OstrelLib::DVector2& pos, OstrelLib::fixangle dir, ActorComp* target,
            MapEntrance* entrance) override;
};

class CmdrSkill_enemySkillCostUp final : public CmdrSkillInst
{
public:
    // Every opponent, in team order, pays value2 (rounded, halves to even) more CP for value1 s. True.
    bool Do(const OstrelLib::DVector2& pos, OstrelLib::fixangle dir, ActorComp* target,
            MapEntrance* entrance) override;
};

class CmdrSkill_copySkill final : public CmdrSkillInst
{
public:
    // Takes a new copy when the opposing team's last used skill is no copySkill and has another id than
    // the current copy; the copy spends this skill's cooldown pool. Then ticks the copy.
    void Tick() override;
    // The copy's Do (false without copy); a success marks the copy used.
    bool Do(const OstrelLib::DVector2& pos, OstrelLib::fixangle dir, ActorComp* target,
            MapEntrance* entrance) override;
    bool CheckUsable() override;
    bool CheckSelectable() override;
    // 0 while the copy runs as a toggle; otherwise this skill's own cost, whatever the copy costs.
    int32_t GetCpCost() const override;
    OstrelLib::fixfloat ToggleRemainRatio() const override;
    // The own team without copy; with one, the side of the copy's areaLimit seen from the own team.
    BattleTeam TargetBattleTeam() const override;
    bool IsMultiDeploy() const override;
    std::optional<std::vector<MapItemType>> VisibleEntranceType() const override;
    bool IsShowMarkBaseBuilding() const override;
    TeamAndType ShowMarkUnitType() const override;
    // False while the shared pool holds no point or without copy; otherwise whether the copy is a
    // one-shot skill (cool time of 9998 s or more) used since it was taken.
    bool IsOneShotUsed() const override;

    CmdrSkillInst* CopiedSkill() const { return mCopiedSkill; }
    bool CopiedSkillUsed() const { return mCopiedSkillUsed; }

private:
    CmdrSkillInst* mCopiedSkill = nullptr;
    bool mCopiedSkillUsed = false;
    // Every copy taken: a dropped copy stays alive, so that what it scheduled still runs.
    std::vector<std::unique_ptr<CmdrSkillInst>> mCopies;
};

}  // namespace Torka
