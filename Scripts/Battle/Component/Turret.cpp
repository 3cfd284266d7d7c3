/*
 * Keeps one aim angle relative to whatever carries the turret and turns it by a bounded step per
 * call. World directions are rebuilt through the parent chain on demand, so when the hull or
 * parent turret turns, this one swings with it while its stored angle stays put. RotateToPos
 * changes that angle and notifies the renderer, while CheckAngleLimit just tests a target against
 * the arc.
 */
#include "Scripts/Battle/Component/Turret.h"

#include "Externals/OstrelLib/LErrors.h"
#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/BattleRenderer.h"
#include "Scripts/Battle/Component/ActorComp.h"
#include "Scripts/Battle/Component/EffectComp.h"
#include "Scripts/Battle/Const.h"
#include "Scripts/Share/BattleDatasheet.h"

namespace Torka {

using OstrelLib::DVector2;
using OstrelLib::fixangle;
using OstrelLib::fixfloat;

Turret::Turret(ActorComp* actor, Turret* parent, const WeaponData* weaponData, int32_t turretIndex,
               bool flipHorz)
    : mParent(parent), mActor(actor), mTurretIndex(turretIndex)
{
    if (!actor || !weaponData)
        throw OstrelLib::NullReferenceError("Turret: no actor or no weapon data");
    mRotateSpeed = fixfloat::FromFloat(weaponData->rotateSpeed);
    // Values outside this range leave the limit at zero, which the other methods read as no limit;
    // 90 gives 45 degrees to each side.
    if (weaponData->atkAngle >= 1 && weaponData->atkAngle <= 359)
        mAngleLimit = fixangle::degree(weaponData->atkAngle / 2);
    const fixangle center = fixangle::degree(weaponData->atkAngleCenter);
    mAngleCenter = flipHorz ? -center : center;
}

fixangle Turret::ParentDir() const
{
    // With the hull at 90 degrees and a centre of 180, a local angle of 10 points to 280.
    return (mParent ? mParent->WorldDir() : mActor->Dir()) + mAngleCenter;
}

void Turret::RotateToPos(const std::optional<DVector2>& destPos)
{
    fixangle wanted;
    if (destPos) {
        const DVector2 offset = *destPos - mActor->Pos();
        if (offset.LengthSq() < fixfloat::FromValue(6))
            return;
        wanted = ToLocalDir(offset.Angle());
    }
    if (mLocalDir.IsSame(wanted, fixangle::SMALL))
        return;
    fixfloat speed = mRotateSpeed;
    if (EffectComp* effects = mActor->EffectComp())
        speed = effects->GetTurretSpeed(mRotateSpeed);
    // At 90 degrees per second the step is just under 9 degrees.
    const fixangle step = fixangle::degree(speed * Const::SecondPerTick);
    mLocalDir = mLocalDir.RotateTo(wanted, step);
    // The aim itself isn't clamped, so a destination outside the arc draws the turret to the edge,
    // and the renderer is still notified on later calls.
    if (mAngleLimit.NotZero())
        mLocalDir = mLocalDir.Clamp(-mAngleLimit, mAngleLimit);
    NotifyTurretRotate();
}

bool Turret::CheckAngleLimit(const ActorComp* target) const
{
    // Tested before the target, so a turret without a limit returns true even for a null one.
    if (mAngleLimit.IsZero())
        return true;
    if (!target)
        return false;
    const fixangle local = ToLocalDir((target->Pos() - mActor->Pos()).Angle());
    return local >= -mAngleLimit && local <= mAngleLimit;
}

void Turret::NotifyTurretRotate()
{
    if (BattleRenderer* renderer = mActor->BM().Renderer())
        renderer->OnActorTurretRotate(mActor, mLocalDir + mAngleCenter, this);
}

}  // namespace Torka
