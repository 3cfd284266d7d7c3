// Bursts of projectiles, direct-fire shots, the splash and the drag attacks of AttackMethod.
#include "Scripts/Battle/Component/AttackMethod.h"

#include "Scripts/Battle/BattleExtension.h"
#include "Scripts/Battle/BattleField.h"
#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/BattlePlayer.h"
#include "Scripts/Battle/BattleRenderer.h"
#include "Scripts/Battle/BattleUtil.h"
#include "Scripts/Battle/BattleUtilRandom.h"
#include "Scripts/Battle/Component/ActorComp.h"
#include "Scripts/Battle/Component/AttackComp.h"
#include "Scripts/Battle/Component/EffectComp.h"
#include "Scripts/Battle/Component/Timer.h"
#include "Scripts/Battle/Component/Turret.h"
#include "Scripts/Battle/Const.h"
#include "Scripts/Battle/UnitBounds.h"
#include "Scripts/Battle/WeaponInst.h"
#include "Scripts/Share/BattleDatasheet.h"

#include <algorithm>
#include <memory>

namespace Torka {

using OstrelLib::DVector2;
using OstrelLib::fixangle;
using OstrelLib::fixfloat;

namespace {

fixfloat FixOf(float value)
{
    return fixfloat::FromFloat(value);
}

BattleRenderer& RendererOf(const ActorComp* actor)
{
    return *actor->BM().Renderer();
}

fixfloat BurstInterval(const ActorComp* shooter, const WeaponInst* weapon)
{
    AttackComp* main = AttackMethod::MainAttackComp(shooter);
    if (!main)
        throw OstrelLib::NullReferenceError("AttackMethod: the shooter " + shooter->DebugName +
                                            " has no main attack component");
    return FixOf(weapon->data->projectileFireRate) * main->AtkSpeedRatio();
}

DVector2 Spread(ActorComp* shooter, const WeaponInst* weapon)
{
    return BattleUtil::RandSpread(shooter->BM().Random(), fixfloat::Zero,
                                  FixOf(weapon->data->projectileSpreadRadius));
}

bool IsDragWeapon(const WeaponInst* weapon)
{
    return weapon->IsProjectile() && weapon->IsSplash();
}

}  // namespace

void AttackMethod::ShootProjectiles(ActorComp* shooter, WeaponInst* weapon, const DVector2& targetPos)
{
    // Worked out first, so a shooter without a main component throws before the renderer is told
    // of a burst or a shot is scheduled.
    const fixfloat interval = BurstInterval(shooter, weapon);
    RendererOf(shooter).OnActorStartProjectile(shooter, targetPos, weapon);
    ProjectileStartLocation start = ProjectileStartLocation::None;
    // The side follows the sign of the target's X: 3 starts at Normal, while -3 and exactly 0
    // start at Reverse.
    if (weapon->data->projectileStartType == ProjectileStartType::FarSide)
        start =
            targetPos.X > fixfloat::Zero ? ProjectileStartLocation::Normal : ProjectileStartLocation::Reverse;
    // The team's facing, not the direction to the target. It ends up with the renderer as the
    // angle of flight and splash and has no influence on who is hit.
    const fixangle flyingDir = BattleUtil::GetTeamDir(shooter->Team());
    const std::shared_ptr<WeaponInst> held = weapon->Share();
    for (int32_t i = 0; i < weapon->data->projectileCount; ++i) {
        DVector2 point = targetPos;
        // With a guarantee of 1 and three projectiles, shot 0 lands on the aim point and shots 1
        // and 2 are offset. The points are drawn in this loop rather than in the callbacks, so
        // cancelling the burst later does not change the number of draws.
        if (i >= weapon->data->projectileSpreadGuarantee)
            point = targetPos + Spread(shooter, weapon);
        // Even the first shot, with a delay of 0, goes through the timer. The aim points are fixed
        // by now, so later shots do not follow a moving target.
        shooter->Timer().Add(
            interval * i,
            [shooter, point, held, flyingDir, start] {
                AddProjectile(shooter, point, held.get(), flyingDir, start);
            },
            PendingAttackTag);
    }
}

void AttackMethod::AddProjectile(ActorComp* shooter, const DVector2& destPos, WeaponInst* weapon,
                                 fixangle flyingDir, ProjectileStartLocation projStartType)
{
    const fixfloat speed = FixOf(weapon->data->projectileSpeed);
    // Measured from where the shooter stands at launch, so a shooter that moves during a burst
    // gets a different flight time for each shot. A distance of 12 at speed 4 with 0.5 extra time
    // lands after 3.5 seconds.
    fixfloat flight;
    if (speed > fixfloat::Zero)
        flight = (destPos - shooter->Pos()).Length() / speed;
    flight += FixOf(weapon->data->projectileTime);
    // The player's timer is out of reach of CancelPendingAttack, which clears the shooter's own.
    // The shooter is captured as a plain pointer and its team and effects are read on landing, so
    // the object must outlive the flight.
    shooter->Player()->Timer().Add(
        flight,
        [shooter, destPos, held = weapon->Share(), flyingDir] {
            DoSplashAttack(shooter, destPos, held.get(), flyingDir);
        },
        0);
    RendererOf(shooter).OnActorFireProjectile(shooter, destPos, flight, flyingDir, weapon, projStartType);
}

void AttackMethod::ShootDirectProjectiles(ActorComp* shooter, WeaponInst* weapon, const DVector2& targetPos)
{
    const fixfloat interval = BurstInterval(shooter, weapon);
    const std::shared_ptr<WeaponInst> held = weapon->Share();
    for (int32_t i = 0; i < weapon->data->projectileCount; ++i) {
        // projectileSpreadGuarantee plays no part here: the first shot is offset like the others.
        const DVector2 point = targetPos + Spread(shooter, weapon);
        shooter->Timer().Add(
            interval * i, [shooter, point, held] { AddDirectProjectiles(shooter, point, held.get()); },
            PendingAttackTag);
    }
}

void AttackMethod::AddDirectProjectiles(ActorComp* shooter, const DVector2& destPos, WeaponInst* weapon)
{
    // The battle flies the shot from the shooter's position, on battle time; the renderer only shows it.
    const fixangle dir = fixangle::FromVector(destPos - shooter->Pos());
    // destPos gives the shot its direction, not its end: the shot list receives the start position
    // and the angle. Both are taken when this shot is fired, so a moving shooter changes the angle
    // from shot to shot.
    shooter->BM().DirectShots().Add(shooter, weapon->Share(), shooter->Pos(), dir, fixfloat::One);
    RendererOf(shooter).OnActorFireDirectProjectile(shooter, destPos, fixfloat::One, dir, weapon);
}

void AttackMethod::DoSplashAttack(ActorComp* attacker, const DVector2& targetPos, WeaponInst* weapon)
{
    DoSplashAttack(attacker, targetPos, weapon, fixangle());
}

void AttackMethod::DoSplashAttack(ActorComp* attacker, const DVector2& targetPos, WeaponInst* weapon,
                                  fixangle atkAngle)
{
    const WeaponData& data = *weapon->data;
    if (data.splashRange.empty())
        return;
    BattleMachine& bm = attacker->BM();
    // The radii come from the effect component, which is handed the weapon, while the emptiness
    // test above looks at the weapon's own data.
    const std::vector<float> radiiF = attacker->EffectComp()->GetAtkSplashRange(weapon);
    std::vector<fixfloat> radii;
    radii.reserve(radiiF.size());
    for (float r : radiiF)
        radii.push_back(FixOf(r));
    // With SplashCenter::me the rings surround the attacker, and targetPos still serves as the
    // cone's direction and the place of effects and spawns.
    const DVector2 centre = data.splashCenter == SplashCenter::me ? attacker->Pos() : targetPos;
    // Any ally damage setting other than none widens the search to both teams, whatever targetTeam
    // says.
    const TargetFilter filter = BattleExtension::Target(
        attacker->Team(), data.allyDamage != WeaponAllyDamage::none ? TargetTeam::both : data.targetTeam);
    // The last radius is taken as the largest, so the radii must be in ascending order. The margin
    // brings in units whose position lies outside the outer ring but whose bounds touch it: radii
    // 1 and 3 search 4 plus UnitMaxRadius.
    const fixfloat reach =
        (radii.empty() ? fixfloat::Zero : radii.back()) + Const::UnitMaxRadius + fixfloat::One;

    // A list borrowed from the machine and moved back at the end; it must not be used after that.
    BattleMachine::ActorList list = bm.AcquireActorList();
    bm.Field().GetActorsOnGrid(filter, data.damageTypes, centre, reach, reach, list);

    // A half angle left at zero means a full circle and switches the cone test off.
    fixangle half;
    fixangle axis;
    if (data.splashAngle > 0.0f) {
        // An angle of 90 becomes 45 to either side of the line from the attacker to the target
        // point.
        half = fixangle::degree(FixOf(data.splashAngle)) / 2;
        axis = fixangle::FromVector(targetPos - attacker->Pos());
    }
    // Units are hit in list order and their effect rolls are drawn in that order, so reordering
    // the list would change the results.
    for (ActorComp* candidate : list) {
        // The cone opens at the splash centre and tests the unit's position, not its bounds.
        if (half.NotZero() && !fixangle::FromVector(candidate->Pos() - centre).WithinLimit(axis, half))
            continue;
        int32_t ring = -1;
        if (candidate->Bounds())
            for (std::size_t i = 0; i < radii.size(); ++i)
                if (candidate->Bounds()->IsOverlapTo(centre, radii[i])) {
                    // The first overlap wins, so a unit across two rings takes the inner one. With
                    // radii 1, 2 and 4, bounds that come within 1.7 of the centre miss ring 0 and
                    // stop at ring 1, which uses splashAtkRate[1]. A unit without bounds keeps -1
                    // and is skipped.
                    ring = static_cast<int32_t>(i);
                    break;
                }
        if (ring < 0)
            continue;
        // This setting spares the base buildings of the attacker's own team, while its other units
        // are still hit.
        if (data.allyDamage == WeaponAllyDamage::notBaseSide && candidate->Team() == attacker->Team() &&
            candidate->IsBaseBuilding())
            continue;
        // Each ring that hits needs a rate: three radii with two rates throw once a unit is caught
        // by ring 2, since 2 >= 2.
        if (static_cast<std::size_t>(ring) >= data.splashAtkRate.size())
            throw OstrelLib::OutOfRangeError("AttackMethod.DoSplashAttack: weapon " + data.id +
                                             " has no splash rate for ring " + std::to_string(ring));
        // Settled before the before-damage effects are attached, so those can influence how the
        // target takes the damage but not this amount. An attack of 100 in a ring with rate 0.5
        // deals 50.
        const fixfloat damage = GetAtkValue(attacker, weapon, candidate->UnitType()) *
                                FixOf(data.splashAtkRate[static_cast<std::size_t>(ring)]);
        AddWeaponEffectBeforeDamage(attacker, candidate, targetPos, weapon);
        candidate->AddDamage(damage, attacker, weapon, targetPos,
                             GetAttackingAngle(attacker, candidate, centre, weapon));
        AddWeaponEffect(attacker, candidate, targetPos, weapon);
    }
    // Once per splash, outside the loop, so the units spawn even when nobody was hit.
    AddWeaponSpawn(attacker, targetPos, weapon);
    RendererOf(attacker).OnActorAttackSplash(attacker, targetPos, weapon, atkAngle, centre, axis, half);
    bm.ReleaseActorList(std::move(list));
}

fixangle AttackMethod::GetAttackingAngle(ActorComp* attacker, ActorComp* target, const DVector2& splashCenter,
                                         const WeaponInst* weapon)
{
    if (weapon->data->atkType == AtkType::highAngle)
        return fixangle::FromVector(target->Pos() - splashCenter);
    if (AttackComp* main = MainAttackComp(attacker))
        if (const Turret* turret = main->Turret())
            return turret->WorldDir();
    return attacker->Dir();
}

void AttackMethod::DoDragAttack(ActorComp* shooter, const DVector2& targetStartPos, fixangle targetDir,
                                WeaponInst* weapon)
{
    if (!IsDragWeapon(weapon))
        return;
    const int32_t count = weapon->data->projectileCount;
    // The plain fire rate, without the attack speed ratio, so a drag attack needs no main attack
    // component.
    const fixfloat interval = FixOf(weapon->data->projectileFireRate);
    // The count is a divisor and must not be 0. A radius of 8 with 4 impacts gives a step of 2 and
    // points at 0, 2, 4 and 6, so the last one falls one step short of the radius.
    const fixfloat step = FixOf(weapon->data->projectileSpreadRadius) / count;
    const DVector2 unit = targetDir.Vector();
    const std::shared_ptr<WeaponInst> held = weapon->Share();
    for (int32_t i = 0; i < count; ++i) {
        const DVector2 point = targetStartPos + unit * (step * i);
        shooter->Timer().Add(
            interval * i,
            [shooter, point, held, targetDir] {
                AddProjectile(shooter, point, held.get(), targetDir, ProjectileStartLocation::None);
            },
            0);
    }
}

void AttackMethod::DoDragAttackCenterSplash(ActorComp* shooter, const DVector2& targetStartPos,
                                            fixangle targetDir, WeaponInst* weapon)
{
    if (!IsDragWeapon(weapon))
        return;
    const int32_t count = weapon->data->projectileCount;
    const fixfloat interval = FixOf(weapon->data->projectileFireRate);
    // A raw value of 30 becomes a step of 3, and 80 gives 8 and is cut to 5. The cap works upward
    // only.
    const float length = std::min(static_cast<float>(targetDir.RawValue()) / 10.0f, 5.0f);
    const DVector2 step = BattleUtil::GetTeamDir(shooter->Team()).Vector() * FixOf(length);
    const std::shared_ptr<WeaponInst> held = weapon->Share();
    for (int32_t i = 0; i < count; ++i) {
        // Integer division pairs the impacts: i = 0, 1, 2, 3, 4 gives 0, 1, 1, 2, 2, and negating
        // the odd ones turns this into 0, -1, +1, -2, +2.
        int32_t k = (i + 1) / 2;
        if (i % 2 == 1)
            k = -k;
        // The offset is drawn here, in impact order, and applies to the central impact as well.
        const DVector2 point = targetStartPos + step * k + Spread(shooter, weapon);
        shooter->Timer().Add(
            interval * i,
            [shooter, point, held, targetDir] {
                AddProjectile(shooter, point, held.get(), targetDir, ProjectileStartLocation::None);
            },
            0);
    }
}

}  // namespace Torka
