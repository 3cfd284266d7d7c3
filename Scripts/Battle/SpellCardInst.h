// The spell cast by a spell card. Its only kind, weaponAttack, fires weapons from the player's main base,
// at once or after a delay, at a point, along a line or at designated points written in the skill data.
#pragma once

#include "Externals/OstrelLib/DVector.h"
#include "Externals/OstrelLib/LFixAngle.h"
#include "Scripts/Share/BattleDatasheet.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Torka {

class ActorComp;
class CardDeckInst;
class MapEntrance;
class Timer;
class WeaponInst;

class SpellCardInst
{
public:
    virtual ~SpellCardInst();

    // The instance for the skill's type, with data, parent and the parent's level set and Init run.
    // ArgumentError "Invalid spellCard type : {type name}" for a type without a spell.
    static std::unique_ptr<SpellCardInst> Create(std::shared_ptr<const CardSkillData> skillData,
                                                 CardDeckInst* parent);
    static std::unique_ptr<SpellCardInst> Create(CmdrSkillType type);

    virtual void Init() {}
    virtual void Tick() {}
    virtual bool Do(const OstrelLib::DVector2& /*pos*/, OstrelLib::fixangle /*dir*/, ActorComp* /*target*/,
                    MapEntrance* /*entrance*/)
    {
        return false;
    }
    // The side the spell is aimed at: the owning player's team.
    virtual BattleTeam TargetBattleTeam() const;
    virtual bool IsMultiDeploy() const { return false; }
    // The entrance kinds the HUD shows while aiming; none.
    virtual std::optional<std::vector<MapItemType>> VisibleEntranceType() const { return std::nullopt; }

    const CardSkillData& Data() const { return *mData; }
    int32_t Level() const { return mLevel; }

protected:
    CardDeckInst* mParent = nullptr;
    std::shared_ptr<const CardSkillData> mData;
    int32_t mLevel = 0;
};

class SpellCardInst_weaponAttack : public SpellCardInst
{
public:
    struct DesignatedTarget
    {
        std::string WeaponID;
        OstrelLib::DVector2 Pos;  // written for the blue team
    };

    // The designated shots of a list: items separated by '+' (an empty one is kept, a shot without
    // weapon), each "weapon id, x, y" split at ',' and trimmed (a missing or bad number reads as 0,
    // truncated to fixed point). The commander skills' weapon attack reads the same form.
    static std::vector<DesignatedTarget> ParseDesignatedTargets(const std::string& list);

    // The weapon named by value3 at the spell's level (none for an unknown id); for a button spell the
    // designated targets of value3: items separated by '+', each "weapon id, x, y" (a missing or bad
    // number reads as 0).
    void Init() override;
    // By the skill's action type: button fires at the designated targets; ground fires at the point;
    // ground_or_unit and ground_or_allUnit at the target actor when it is alive, else at the point;
    // ground_and_direction lays a drag attack, ground_and_range a centred one. Any other type does
    // nothing. Always true.
    bool Do(const OstrelLib::DVector2& pos, OstrelLib::fixangle dir, ActorComp* target,
            MapEntrance* entrance) override;

    WeaponInst* Weapon() const { return mWeapon.get(); }
    const std::optional<std::vector<DesignatedTarget>>& DesignatedTargets() const
    {
        return mDesignatedTargets;
    }

private:
    // After value1 seconds, then value2 seconds more for each further target that has a weapon, a shot
    // from the team's main base at each target's point (negated on both axes for red).
    void AttackButton();
    void AttackGround(const OstrelLib::DVector2& pos);
    void AttackDrag(const OstrelLib::DVector2& pos, OstrelLib::fixangle dir, bool isDirAsDist);
    // Runs the action on the player's timer after the delay: at once for less than one tick.
    void Schedule(OstrelLib::fixfloat delay, std::function<void()> action);

    std::shared_ptr<WeaponInst> mWeapon;
    Torka::Timer* mTimer = nullptr;
    std::optional<std::vector<DesignatedTarget>> mDesignatedTargets;
};

}  // namespace Torka
