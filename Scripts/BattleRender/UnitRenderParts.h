// Components of unit models, each in its own file: the flight of a dying soldier or a debris piece, the
// parachute of a unit landing from the air, the suspension that rocks a vehicle, and the shadow markers.
#pragma once

#include "Externals/OstrelLib/LVector.h"
#include "Host/Component.h"
#include "Host/HostMath.h"
#include "Scripts/BattleRender/DeathFlyingComp.h"
#include "Scripts/BattleRender/Parachute.h"
#include "Scripts/BattleRender/ShadowMesh.h"
#include "Scripts/BattleRender/VehicleSuspension.h"

namespace Torka {

class UnitInstance;

}  // namespace Torka
