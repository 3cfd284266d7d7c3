/*
 * Registers the component types of unit models and effects with the asset store, each under a
 * string equal to its class name. The string is the key and is not derived from the type, so
 * renaming a class leaves the key unchanged, and a new component needs its own line here as well
 * as its header.
 */
#include "Scripts/BattleRender/UnitViewComponents.h"

#include "Host/AssetStore.h"
#include "Scripts/BattleRender/AnimState.h"
#include "Scripts/BattleRender/FXComp.h"
#include "Scripts/BattleRender/Projectile.h"
#include "Scripts/BattleRender/SoundGroup.h"
#include "Scripts/BattleRender/SplashAlarm.h"
#include "Scripts/BattleRender/UnitMaterial.h"
#include "Scripts/BattleRender/UnitRenderParts.h"

namespace Torka {

void RegisterUnitViewComponents()
{
    Host::AssetStore::RegisterComponent<FXComp>("FXComp");
    Host::AssetStore::RegisterComponent<MovingEffect>("MovingEffect");
    Host::AssetStore::RegisterComponent<MuzzleEffect>("MuzzleEffect");
    Host::AssetStore::RegisterComponent<Projectile>("Projectile");
    Host::AssetStore::RegisterComponent<CloakMaterial>("CloakMaterial");
    Host::AssetStore::RegisterComponent<AnimCurve>("AnimCurve");
    Host::AssetStore::RegisterComponent<AnimPlaySound>("AnimPlaySound");
    // The headers of DeathFlyingComp, Parachute, VehicleSuspension and ShadowMesh come in through
    // UnitRenderParts.h.
    Host::AssetStore::RegisterComponent<DeathFlyingComp>("DeathFlyingComp");
    Host::AssetStore::RegisterComponent<Parachute>("Parachute");
    Host::AssetStore::RegisterComponent<VehicleSuspension>("VehicleSuspension");
    Host::AssetStore::RegisterComponent<ShadowMesh>("ShadowMesh");
    Host::AssetStore::RegisterComponent<SoundGroup>("SoundGroup");
    Host::AssetStore::RegisterComponent<ParachuteAction>("ParachuteAction");
    Host::AssetStore::RegisterComponent<SplashAlarm>("SplashAlarm");
}

}  // namespace Torka
