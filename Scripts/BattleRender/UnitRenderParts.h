// Components of unit models whose behaviour comes later: the flight of a dying soldier or a debris piece,
// the parachute of a unit landing from the air, the suspension that rocks a vehicle, the source of a
// crater on the ground and the track trails a vehicle leaves. The unit views already find, start and
// stop them; for now each accepts its calls and shows nothing. The shadow markers are in ShadowMesh.h.
#pragma once

#include "Externals/OstrelLib/LVector.h"
#include "Host/Component.h"
#include "Host/HostMath.h"
#include "Scripts/BattleRender/ShadowMesh.h"

namespace Torka {

class UnitInstance;
struct DeathFlyingData;

class DeathFlyingComp : public Host::Cloneable<DeathFlyingComp>
{
public:
    // Seconds the flight lasts; 0 when the piece does not fly.
    float Boom(const DeathFlyingData* /*data*/, const OstrelLib::LVector2& /*bombPos*/,
               const OstrelLib::LVector2& /*attackerPos*/)
    {
        return 0;
    }
    void Stop() {}
};

class Parachute : public Host::Cloneable<Parachute>
{
public:
    void ShowParachute(float /*appearTime*/, UnitInstance* /*inst*/) {}
    void UpdateCloak(bool /*cloaked*/, bool /*immediate*/) {}
};

class VehicleSuspension : public Host::Cloneable<VehicleSuspension>
{
public:
    void Init(UnitInstance* /*inst*/) {}
    void MovingImpulse(bool /*moving*/) {}
    void HitImpulse(Host::Vector3 /*attackerWorldPos*/) {}
};

}  // namespace Torka
