// The commander skills that work through effects and the map's entrances: applyEffect puts an effect on
// chosen units or bases (on a button, a point, a marked unit or the bases; as a toggle that can be
// switched off), spawnEffect marks every new unit of certain ids or types from its creation, disableRoad
// blocks a team's side entrances, effectRoad hands an effect to the units deployed through entrances, and
// effectLane puts an effect on the units of one lane every half second for a while. changeCard replaces
// deck cards from the start of the battle.
#pragma once

#include "Externals/OstrelLib/LEnum.h"
#include "Scripts/Battle/BattleEnums.h"
#include "Scripts/Battle/CmdrSkillInst.h"

#include <optional>
#include <vector>

namespace Torka {

// clang-format off
// The base targets of applyEffect (bit flags).
#define TORKA_CMDR_TARGET_BASE_LIST(X) \
    X(none, 0) X(myBase, 1) X(mySide, 2) X(mainBase, 4) X(mainSide, 8) X(mainBaseSide, 12)
OSTREL_ENUM(CmdrTargetBase, int32_t, TORKA_CMDR_TARGET_BASE_LIST)
// clang-format on

class CmdrSkill_applyEffect final : public CmdrSkillInst
{
public:
    // value3: a CmdrTargetBase name, else a list of unit and unit-group ids (groups expanded). A toggle
    // skill gets its toggle timer, a base skill its target limit (value2, rounded halves to even).
    void Init() override;
    // While the toggle runs its cooldown pool stays empty, so its recharge begins when the toggle ends.
    void Tick() override;
    // A running toggle is switched off: the effect is removed. Otherwise the effect is first removed
    // everywhere when the targets are limited (a base skill moves its effect), then applied, and a
    // toggle starts for value1 s. True.
    bool Do(const OstrelLib::DVector2& pos, OstrelLib::fixangle dir, ActorComp* target,
            MapEntrance* entrance) override;
    // 0 while running as a toggle.
    int32_t GetCpCost() const override;
    OstrelLib::fixfloat ToggleRemainRatio() const override;

    CmdrTargetBase BaseFilter() const { return mBaseFilter; }
    const std::optional<IdSet>& Filter() const { return mFilter; }

private:
    void Apply(const OstrelLib::DVector2& pos, ActorComp* target);
    void Remove();
    // The effect carrier of the player, the team's main base, its left then right bunker, by mBaseFilter.
    void AddBaseTargets(std::vector<ActorComp*>& list) const;
    bool Passes(const ActorComp& actor) const;

    std::optional<IdSet> mFilter;
    CmdrTargetBase mBaseFilter = CmdrTargetBase::none;
    std::optional<TimeLimit> mToggle;
    int32_t mLimitCount = 0;
};

class CmdrSkill_spawnEffect final : public CmdrSkillInst
{
public:
    // value3: unit and unit-group ids (groups expanded); empty: the target types decide.
    void Init() override;
    // Adds effectId to the result when the unit is one of the ids, or, without ids, of the target types
    // (0: every type).
    void Gather(const UnitData& unit, tsl::ordered_set<std::string>& result) const;

private:
    std::optional<IdSet> mUnitIds;
};

class CmdrSkill_disableRoad final : public CmdrSkillInst
{
public:
    // The unblocked side entrances of the areaLimit team; none: NoDisableRoad notice and false.
    bool CheckSelectable() override;
    // Each of them is blocked for value1 s. True, also when none was found.
    bool Do(const OstrelLib::DVector2& pos, OstrelLib::fixangle dir, ActorComp* target,
            MapEntrance* entrance) override;
    BattleTeam TargetBattleTeam() const override;
    std::optional<std::vector<MapItemType>> VisibleEntranceType() const override;
};

class CmdrSkill_effectRoad final : public CmdrSkillInst
{
public:
    // The given entrance (unless a button skill), else every unblocked side and back entrance of the own
    // team, hands effectId to its next value1 (rounded, halves up) units of the target types for value2 s.
    // True.
    bool Do(const OstrelLib::DVector2& pos, OstrelLib::fixangle dir, ActorComp* target,
            MapEntrance* entrance) override;
    BattleTeam TargetBattleTeam() const override;
    std::optional<std::vector<MapItemType>> VisibleEntranceType() const override;
};

class CmdrSkill_effectLane final : public CmdrSkillInst
{
public:
    void Init() override;
    // While the time runs, every fifth tick from the use on: the effect on the targetPlayer's actors of
    // the target types (0: all) in the lane's grid cells.
    void Tick() override;
    // Without entrance false. Otherwise the lane of the entrance (left for x < 0, else right) gets the
    // effect for value1 s, the first time on this tick. True.
    bool Do(const OstrelLib::DVector2& pos, OstrelLib::fixangle dir, ActorComp* target,
            MapEntrance* entrance) override;

    GridArea TargetLane() const { return mTargetLane; }

private:
    TimeLimit mTimer{OstrelLib::fixfloat::Zero};
    std::optional<TickCooltime> mApplyInterval;
    GridArea mTargetLane = GridArea::None;
};

// Registers the card changes of value3 in both of the player's tables before the deck is built; it has
// no button action.
class CmdrSkill_changeCard final : public CmdrSkillInst
{
public:
    void Init() override;
};

}  // namespace Torka
