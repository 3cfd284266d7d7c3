// The visible flight of one shot of a projectile weapon: a pooled "FX/" template that flies from a firing
// point to a destination along its template's curves, optionally drags a shadow over the ground, and goes
// back to the pool once its particles have died out. The client renderer creates one per shot it is told
// about and keeps it in its list until the projectile removes itself. A direct-fire shot's hit is the
// battle's (DirectProjectileHit); its drawn projectile only follows it and stops where it hit.
#pragma once

#include "Externals/OstrelLib/LFixAngle.h"
#include "Externals/OstrelLib/LReflect.h"
#include "Host/Component.h"
#include "Host/Curve.h"
#include "Host/HostJson.h"
#include "Host/HostMath.h"
#include "Host/Object.h"
#include "Scripts/Battle/BattleEnums.h"
#include "Scripts/Share/BattleDataEnums.h"

#include <memory>
#include <optional>
#include <string>

namespace Host {
class ParticleEmitter;
class SceneObject;
class Transform;
}  // namespace Host

namespace Torka {

class ActorComp;
class ClientBattleRenderer;
class UnitInstance;
class WeaponInst;
struct WeaponData;
namespace DirectProjectileHit {
class Shot;
}

#define TORKA_PROJECTILE_FIRING_POS_TYPE_LIST(X)                                                             \
    X(Normal, 0) X(Absolute, 1) X(ShooterRelative, 2) X(TargetRelative, 3)
OSTREL_ENUM(ProjectileFiringPosType, int32_t, TORKA_PROJECTILE_FIRING_POS_TYPE_LIST)

class Projectile : public Host::Cloneable<Projectile>
{
public:
    using FiringPosTypeT = ProjectileFiringPosType;

    // Set in the template. Curves map the normalised flight time (and the travelled fraction) as named.
    Host::Curve MoveDist = Host::Curve::Linear(0, 0, 1, 1);
    Host::Curve MoveHeight = Host::Curve::Linear(0, 0, 1, 0);
    Host::Curve ShadowDist = Host::Curve::Linear(0, 0, 1, 1);
    Host::Curve ShadowHeight = Host::Curve::Linear(0, 0, 1, 0);
    FiringPosTypeT FiringPosType = FiringPosTypeT::Normal;
    Host::Vector3 FiringPos;  // world units
    float FiringSpread = 0;   // world units
    bool ApplyUnitShaderParameters = false;
    std::string ShadowObject;  // name of the child moved over the ground; empty: none
    OSTREL_RECORD(
        Projectile,
        (MoveDist)(MoveHeight)(ShadowDist)(ShadowHeight)(FiringPosType)(FiringPos)(FiringSpread)(ApplyUnitShaderParameters)(ShadowObject))

    Projectile() = default;
    Projectile(const Projectile& other);

    // The template of the weapon's projectile: its effects row's projectileAsset with "[IFF]" replaced
    // ("Blue" for the viewer's team, else "Red"), or "Projectile/DummyProjectile" without one.
    static std::string GetProjectileAsset(const WeaponInst* weapon, bool isMyUnit);
    // A projectile of "FX/" + the asset from the battle pool under parentTm, bound to the renderer and
    // the weapon, its sound played; none without template or component. Init must follow. No projectile
    // tests for hits itself: a direct-fire shot's hit is decided on the battle's clock, so drawing never
    // changes the battle.
    static Projectile* Create(ClientBattleRenderer* parent, Host::Transform* parentTm, WeaponInst* weapon,
                              bool isMyUnit);

    // Starts the flight from firingPos to destPos (world units) over flyingDuration seconds.
    void Init(UnitInstance* shooter, Host::Vector3 firingPos, Host::Vector3 destPos, float flyingDuration,
              OstrelLib::fixangle dragDir);
    // Follows a direct-fire shot of the battle: the flight ends where the shot hit.
    void FollowShot(std::shared_ptr<const DirectProjectileHit::Shot> shot) { mShot = std::move(shot); }

    Host::Vector3 GetFiringPos(BattleTeam shooterTeam, Host::Vector3 firingPos, Host::Vector3 destPos,
                               OstrelLib::fixangle flyingDir) const;
    // Position at normalised time t: the ground position is clamped to the path, the height is not.
    Host::Vector3 GetPos(float t) const;
    void UpdateShadowPos(float t);
    // Once the particles are gone: Release and leave the renderer's list.
    void CheckFinish();
    // Particles cleared, the object back in the pool.
    void Release();

    const WeaponData* GetWeaponData() const { return mWeaponData; }
    Host::Vector3 DestPos() const { return mDestPos; }
    Host::Vector3 FiringPoint() const { return mFiringPos; }
    float FlyDuration() const { return mFlyingDuration; }
    float Elapsed() const { return mElapsed; }
    bool IsMyUnit() const { return mIsMyUnit; }
    bool Finished() const { return mFinished; }
    ActorComp* Shooter() const { return mShooter; }

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    void Setup();
    void EndFlight();

    bool mSetUp = false;
    ClientBattleRenderer* mParent = nullptr;
    const WeaponData* mWeaponData = nullptr;
    std::shared_ptr<WeaponInst> mWeaponInst;
    ActorComp* mShooter = nullptr;
    Host::Vector3 mFiringPos;
    Host::Vector3 mDestPos;
    float mFlyingDuration = 0;
    float mElapsed = 0;
    bool mFinished = true;
    bool mIsMyUnit = false;
    Host::Ref<Host::ParticleEmitter> mRootParticle;
    Host::Ref<Host::SceneObject> mShadowObj;
    Host::Quaternion mShadowRot;
    std::shared_ptr<const DirectProjectileHit::Shot> mShot;
};

}  // namespace Torka
