// The hit of a direct-fire projectile. The battle machine records each shot when it is fired and flies it
// here, on battle time, at the start of every tick, whatever renderer is installed, so the damage never
// depends on the frame rate or on drawing; the renderer only shows the shots. A hit does the weapon's
// splash at once and ends the shot.
#pragma once

#include "Externals/OstrelLib/DVector.h"
#include "Externals/OstrelLib/LFixAngle.h"
#include "Externals/OstrelLib/LFixFloat.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

namespace Torka {

class ActorComp;
class BattleMachine;
class WeaponInst;

namespace DirectProjectileHit {

// The reach of a projectile: 1.5 field units.
inline constexpr OstrelLib::fixfloat HitRange = OstrelLib::fixfloat::FromFloat(1.5f);

// Whether a projectile of the shooter at pos touches something: the central building (pos within
// HitRange + half its box's collision radius of its centre, strictly) or the nearest light or heavy
// unit of the opposing team within HitRange that is not a base and can be targeted, the shooter
// excepted. False without a shooter.
bool TestHit(ActorComp* shooter, const OstrelLib::DVector2& pos);
// TestHit, and on a hit the weapon's splash at pos with the shooter team's facing as attack angle.
// True when the projectile hit and must stop.
bool Check(ActorComp* shooter, const OstrelLib::DVector2& pos, WeaponInst* weapon);

// How far a shot flies over its whole flight: 150 field units from the shooter, on a straight line.
inline constexpr OstrelLib::fixfloat FlightRange = OstrelLib::fixfloat(150);

// One shot in flight. It starts at the shooter's field position and flies along its direction, reaching
// FlightRange when its flight time is over.
class Shot
{
public:
    // The weapon is held as the battle's timers hold it, so a shot outlives a weapon change; the shooter
    // is held as they hold it too (actors live until the battle ends).
    Shot(ActorComp* shooter, std::shared_ptr<WeaponInst> weapon, const OstrelLib::DVector2& start,
         OstrelLib::fixangle dir, OstrelLib::fixfloat flightTime);

    // One tick of flight: the time grows by the tick's length, and Check runs at the start point on the
    // first step and then at sub-steps of at most HitRange up to the new point. The first hit ends the
    // shot there. Does nothing once finished.
    void Step();

    ActorComp* Shooter() const { return mShooter; }
    const OstrelLib::DVector2& Start() const { return mStart; }
    OstrelLib::fixangle Dir() const { return mDir; }
    OstrelLib::fixfloat Elapsed() const { return mElapsed; }
    OstrelLib::fixfloat FlightTime() const { return mFlightTime; }
    // Distance flown from the start so far.
    OstrelLib::fixfloat Travelled() const { return mTravelled; }
    // Where the shot is now (its hit point once it hit).
    OstrelLib::DVector2 Pos() const;
    // The point 150 field units from the start along the direction.
    OstrelLib::DVector2 End() const;
    bool Finished() const { return mFinished; }
    const std::optional<OstrelLib::DVector2>& HitPos() const { return mHitPos; }

private:
    ActorComp* mShooter = nullptr;
    std::shared_ptr<WeaponInst> mWeapon;
    OstrelLib::DVector2 mStart;
    OstrelLib::fixangle mDir;
    OstrelLib::fixfloat mFlightTime;
    OstrelLib::fixfloat mElapsed;
    OstrelLib::fixfloat mTravelled;
    bool mStarted = false;
    bool mFinished = false;
    std::optional<OstrelLib::DVector2> mHitPos;
};

// The shots of one battle, stepped in the order they were fired.
class ShotList
{
public:
    std::shared_ptr<const Shot> Add(ActorComp* shooter, std::shared_ptr<WeaponInst> weapon,
                                    const OstrelLib::DVector2& start, OstrelLib::fixangle dir,
                                    OstrelLib::fixfloat flightTime);
    // Steps every shot fired before this call once, then forgets the finished ones. A shot fired by
    // what a hit sets off waits for the next tick.
    void Tick();
    void Clear() { mShots.clear(); }
    std::size_t Count() const { return mShots.size(); }
    // The shot added last, none before the first: the one a renderer notice of a firing reports.
    std::shared_ptr<const Shot> Latest() const { return mShots.empty() ? nullptr : mShots.back(); }

private:
    std::vector<std::shared_ptr<Shot>> mShots;
};

}  // namespace DirectProjectileHit

}  // namespace Torka
