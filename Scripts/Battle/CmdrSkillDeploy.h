// The commander skills that put units on the field without a card: drops at an aimed point or entrance
// (deployUnit), units through a random own back entrance at an interval (deployUnitAuto), drops at
// random points of a side (deployUnitRnd), every unit card of the hand at once (deployUnitAll), and a
// kind without behaviour (spawnUnitByTarget). Each fills spawn requests and queues them; the battle
// machine makes the squads at the end of the tick.
#pragma once

#include "Scripts/Battle/CmdrSkillInst.h"
#include "Scripts/Battle/UnitSpawnParam.h"

#include <optional>

namespace Torka {

class CardDeckInst;
class SpawnData;

class CmdrSkill_deployUnit final : public CmdrSkillInst
{
public:
    // The spawn expression of value3 and the unit of its first item (none when missing).
    void Init() override;
    // One request per drawn item, the second and later each 0.5 further from the previous one in a random
    // direction (one draw each), through SetSpawnPosAndMarking; true.
    bool Do(const OstrelLib::DVector2& pos, OstrelLib::fixangle dir, ActorComp* target,
            MapEntrance* entrance) override;
    // The primary unit's deploy area is multiRoad or multiNormal.
    bool IsMultiDeploy() const override;
    std::optional<std::vector<MapItemType>> VisibleEntranceType() const override;

    const UnitData* PrimaryUnitData() const { return mPrimaryUnitData; }

private:
    std::optional<UnitSpawnParam> mUnits;
    const UnitData* mPrimaryUnitData = nullptr;
};

class CmdrSkill_deployUnitAuto final : public CmdrSkillInst
{
public:
    // A spawn every value1 s from the start (0: never).
    void Init() override;
    void Tick() override;

    // The units of `units` through one of the player team's unblocked back entrances chosen with the
    // battle's generator (one draw, then the expression's draws); in the defense play style each walks
    // to a defense point (two draws). Without such an entrance nothing spawns and nothing is drawn for
    // the units.
    static void Spawn(BattlePlayer& player, const UnitSpawnParam& units, int32_t level,
                      const std::string& effectId);

private:
    std::optional<Cooltime> mTimer;
    std::optional<UnitSpawnParam> mUnits;
};

class CmdrSkill_deployUnitRnd final : public CmdrSkillInst
{
public:
    void Init() override;
    // Passive: every value1 s, round(value2, halves up) drops in the same tick.
    void Tick() override;
    // Active: round(value2, halves up) drops spread evenly over value1 s, the first at once; true.
    // Passive: false.
    bool Do(const OstrelLib::DVector2& pos, OstrelLib::fixangle dir, ActorComp* target,
            MapEntrance* entrance) override;

private:
    int32_t DropCount() const;
    // One drop: the expression's draws, then a random point of the areaLimit side per unit (two draws).
    void Drop();

    std::optional<UnitSpawnParam> mUnits;
    BattleTeam mTargetTeam = BattleTeam::none;
    std::optional<Cooltime> mTimer;  // passive only
    bool mIsActiveSkill = false;
};

class CmdrSkill_deployUnitAll final : public CmdrSkillInst
{
public:
    // A hand card counts: a normal card (or the copy of a mirror) whose unit exists and is no building.
    // None: NoDeployableUnit notice and false.
    bool CheckUsable() override;
    // Deploys every counting card of hand positions 0 to 3 through the four multi-deploy entrances
    // (a "GE_Glider" lands near a standing enemy bunker instead), skips those cards without paying, puts
    // effectId on the player for value1 x their summed cost seconds and restarts the cooldown with it
    // when above 0. No counting card: NoDeployableUnit and false.
    bool Do(const OstrelLib::DVector2& pos, OstrelLib::fixangle dir, ActorComp* target,
            MapEntrance* entrance) override;

    // The free-standing landing entrance of a glider from a hand position: above the opposing bunker of
    // the position's side while it stands, else above the other one, else in the middle.
    static MapEntrance* GliderEntrance(BattlePlayer& player, int32_t handPosition);

private:
    // The normal card a hand card deploys, or none.
    static CardDeckInst* CountingCard(CardDeckInst* card);
};

// A kind without behaviour: it cannot be used and does nothing.
class CmdrSkill_spawnUnitByTarget final : public CmdrSkillInst
{
};

}  // namespace Torka
