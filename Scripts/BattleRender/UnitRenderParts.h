// Components of unit models: the flight of a dying soldier or a debris piece, the parachute of a unit
// landing from the air, the suspension that rocks a vehicle (each in its own file), and the shadow markers
// of a model, whose behaviour comes later: it accepts its calls and shows nothing.
#pragma once

#include "Externals/OstrelLib/LVector.h"
#include "Scripts/BattleRender/DeathFlyingComp.h"
#include "Scripts/BattleRender/Parachute.h"
#include "Scripts/BattleRender/VehicleSuspension.h"
#include "Host/Component.h"
#include "Host/HostMath.h"

namespace Torka {

class UnitInstance;

class ShadowMesh : public Host::Cloneable<ShadowMesh>
{
public:
    void Init(UnitInstance* /*inst*/) {}
};

}  // namespace Torka
