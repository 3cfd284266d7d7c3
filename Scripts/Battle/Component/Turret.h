// A weapon mount that turns on its own, on the hull or on another turret, at a limited speed and within
// an optional arc. Directions are kept relative to the parent (the parent turret's world direction, or
// the actor's facing) plus the arc's centre; every sum wraps around the full turn.
#pragma once

#include "Externals/OstrelLib/DVector.h"
#include "Externals/OstrelLib/LFixAngle.h"
#include "Externals/OstrelLib/LFixFloat.h"

#include <cstdint>
#include <optional>

namespace Torka {

class ActorComp;
struct WeaponData;

class Turret
{
public:
    // Turn speed = the weapon's rotateSpeed (degrees per second, truncated); half arc =
    // degree(atkAngle / 2) with integer halving for atkAngle 1..359, else no limit; arc centre =
    // degree(atkAngleCenter), negated with flipHorz. Starts at the centre.
    Turret(ActorComp* actor, Turret* parent, const WeaponData* weaponData, int32_t turretIndex,
           bool flipHorz);

    // The parent's world direction (the actor's facing without a parent) + the arc centre.
    OstrelLib::fixangle ParentDir() const;
    OstrelLib::fixangle WorldDir() const { return ToWorldDir(mLocalDir); }
    OstrelLib::fixangle ToWorldDir(OstrelLib::fixangle localDir) const { return ParentDir() + localDir; }
    OstrelLib::fixangle ToLocalDir(OstrelLib::fixangle worldDir) const { return worldDir - ParentDir(); }

    // One tick of turning toward the destination, or back to the arc's centre without one. No turn and
    // no notice when the destination lies within raw 6 squared of the actor or the turret is already
    // within 182 raw of its aim. The step is degree(turret speed effects x 0.1 s); the result is clamped
    // into the arc, then the renderer is told.
    void RotateToPos(const std::optional<OstrelLib::DVector2>& destPos);
    // True without a limit; else whether the local direction toward the target lies in -limit..+limit,
    // both ends included.
    bool CheckAngleLimit(const ActorComp* target) const;
    // Renderer OnActorTurretRotate(actor, local direction + arc centre, this).
    void NotifyTurretRotate();

    OstrelLib::fixangle LocalDir() const { return mLocalDir; }
    OstrelLib::fixangle AngleLimit() const { return mAngleLimit; }
    OstrelLib::fixangle AngleCenter() const { return mAngleCenter; }
    OstrelLib::fixfloat RotateSpeed() const { return mRotateSpeed; }
    int32_t TurretIndex() const { return mTurretIndex; }
    Turret* Parent() const { return mParent; }

private:
    OstrelLib::fixangle mLocalDir;
    OstrelLib::fixfloat mRotateSpeed;
    Turret* mParent = nullptr;  // not owned
    ActorComp* mActor = nullptr;
    OstrelLib::fixangle mAngleLimit;
    OstrelLib::fixangle mAngleCenter;
    int32_t mTurretIndex = 0;
};

}  // namespace Torka
