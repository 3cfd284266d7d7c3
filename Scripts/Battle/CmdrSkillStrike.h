// The commander skills that fire a weapon of the data tables with no unit carrying it: a strike on a
// button, a point or a line (weaponAttack), a recurring strike at random points (weaponAttackRnd) and
// a series of strikes on one marked unit (weaponAttackTarget). The shooter is always the main base of
// the player's team, read when the shot happens. Delays run on the player's timer.
#pragma once

#include "Scripts/Battle/CmdrSkillInst.h"
#include "Scripts/Battle/SpellCardInst.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace Torka {

class Timer;
class WeaponInst;

class CmdrSkill_weaponAttack final : public CmdrSkillInst
{
public:
    using DesignatedTarget = SpellCardInst_weaponAttack::DesignatedTarget;

    // The weapon of value3 (none when value3 is a list or names no weapon) and, for a button skill, the
    // designated shots of value3.
    void Init() override;
    // button: the designated shots, value1 s after the command and value2 s apart (negated for red);
    // ground: a shot at pos after value1 s; ground_or_unit and ground_or_allUnit: at the marked actor
    // when it is alive, else at pos; ground_and_direction: a drag attack from pos along dir. Any other
    // action type does nothing. Always true, so a missing weapon is paid for and fires nothing.
    bool Do(const OstrelLib::DVector2& pos, OstrelLib::fixangle dir, ActorComp* target,
            MapEntrance* entrance) override;

    WeaponInst* Weapon() const { return mWeapon.get(); }
    const std::optional<std::vector<DesignatedTarget>>& DesignatedTargets() const
    {
        return mDesignatedTargets;
    }

private:
    // Logs the missing weapon once per use, so the data author finds it.
    void LogMissingWeapon(const std::string& weaponId) const;

    std::shared_ptr<WeaponInst> mWeapon;
    Torka::Timer* mTimer = nullptr;
    std::optional<std::vector<DesignatedTarget>> mDesignatedTargets;
};

class CmdrSkill_weaponAttackRnd final : public CmdrSkillInst
{
public:
    // A strike every value1 s from the start (0: never), at a random point of the areaLimit side.
    void Init() override;
    // When the timer fires: a position of GetRandomPosForTeam (two draws), then a splash attack there.
    void Tick() override;

    WeaponInst* Weapon() const { return mWeapon.get(); }

private:
    std::optional<Cooltime> mTimer;
    std::shared_ptr<WeaponInst> mWeapon;
    BattleTeam mTargetTeam = BattleTeam::none;
};

class CmdrSkill_weaponAttackTarget final : public CmdrSkillInst
{
public:
    void Init() override;
    // Without a marked actor false. Otherwise round(value2, halves to even) shots, the weapon's
    // atkSpeed apart, the first at once: each, while the actor lives, an aim notice and value1 s later a
    // hit at the actor's position of that moment (also when it has died since). True.
    bool Do(const OstrelLib::DVector2& pos, OstrelLib::fixangle dir, ActorComp* target,
            MapEntrance* entrance) override;
    // The areaLimit side and the target types.
    TeamAndType ShowMarkUnitType() const override;

    WeaponInst* Weapon() const { return mWeapon.get(); }

private:
    std::shared_ptr<WeaponInst> mWeapon;
    BattleTeam mTargetTeam = BattleTeam::none;
};

}  // namespace Torka
