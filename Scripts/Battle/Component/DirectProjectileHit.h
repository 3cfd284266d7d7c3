// The hit of a direct-fire projectile. The battle flies no such shot itself: the presentation flies it
// frame by frame between ticks and asks here, each frame before moving on, whether it has hit. A hit
// does the weapon's splash at once, so only runs with a presentation apply direct-fire damage.
#pragma once

#include "Externals/OstrelLib/DVector.h"
#include "Externals/OstrelLib/LFixFloat.h"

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

}  // namespace DirectProjectileHit

}  // namespace Torka
