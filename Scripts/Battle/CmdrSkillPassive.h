// The commander skills that react to what the player does: extra units with the player's unit cards
// (deployUnitAdd), units where an own actor died (deployUnitDeath), units for every so much MP spent on
// cards (deployUnitMp) and MP back for the CP spent on skills (cpToMp). The hooks of the player's skill
// set call them; each hook reaches the first skill of its kind whose unit types match.
#pragma once

#include "Scripts/Battle/CmdrSkillInst.h"
#include "Scripts/Battle/UnitSpawnParam.h"

#include <optional>

namespace Torka {

class CmdrSkill_deployUnitAdd final : public CmdrSkillInst
{
public:
    // Active form (an active button skill): a window of value1 s (in whole ticks, truncated) for value2
    // cards once pressed. Passive form: every matching card of at least value2 MP (rounded, halves to
    // even; 0 = any).
    void Init() override;
    // Active form: arms the window afresh and tells the skill set; true. Passive form: false.
    bool Do(const OstrelLib::DVector2& pos, OstrelLib::fixangle dir, ActorComp* target,
            MapEntrance* entrance) override;

    // The extra units for a deployed card: the passive form always, the active form while its window
    // runs (each card takes one of the window's count). deployTime: seconds, 0 for a played card.
    void AdditionalDeployPassive(const UnitData* unitData, const OstrelLib::DVector2& targetPos,
                                 ActorComp* markActor, MapEntrance* entrance, float deployTime);
    void AdditionalDeployActive(const UnitData* unitData, const OstrelLib::DVector2& targetPos,
                                ActorComp* markActor, MapEntrance* entrance, float deployTime);

    bool IsActiveForm() const { return mIsActiveSkill; }
    int32_t RemainUnit() const { return mRemainUnit; }

private:
    bool CheckWindow(UnitType unitType);
    void ExtraDeploy(const UnitData* unitData, const OstrelLib::DVector2& targetPos, ActorComp* markActor,
                     MapEntrance* entrance, float deployTime);

    std::optional<UnitSpawnParam> mUnits;
    bool mIsActiveSkill = false;
    int32_t mRemainUnit = 0;
    int32_t mActiveTick = -10000;
    int32_t mTimeLimit = 0;
    int32_t mCostLimit = 0;
};

class CmdrSkill_deployUnitDeath final : public CmdrSkillInst
{
public:
    void Init() override;
    // The units of value3 at the dead actor's place, facing its direction.
    void SpawnOnDeath(ActorComp* actor);

private:
    std::optional<UnitSpawnParam> mUnits;
};

class CmdrSkill_deployUnitMp final : public CmdrSkillInst
{
public:
    // value1 rounded (halves to even) is the MP per spawn; below 1 the skill never spawns (the loader
    // refuses such data).
    void Init() override;
    // Counts the MP; for every full value1 MP one spawn through a random own back entrance.
    void SpawnOnMp(int32_t usedMp);

    int32_t UsedMp() const { return mUsedMp; }

private:
    std::optional<UnitSpawnParam> mUnits;
    int32_t mSpawnMp = 0;
    int32_t mUsedMp = 0;
};

class CmdrSkill_cpToMp final : public CmdrSkillInst
{
public:
    void Init() override;
    // SafeCeil(value1 x usedCp) MP to the player's pool (clamped to its maximum) and the renderer, when
    // above 0.
    void CpToMp(int32_t usedCp);

private:
    OstrelLib::fixfloat mRatio;
};

}  // namespace Torka
