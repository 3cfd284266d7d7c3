/*
 * Creates pooled projectiles and flies them, frame by frame, from a firing point to a destination.
 * Create takes an object from the pool and binds it to the renderer and weapon; Init then fixes
 * the two end points and starts the particles. OnUpdate turns elapsed time into a fraction of the
 * flight, places the object and its shadow from the template curves, and ends the flight when time
 * runs out or a followed shot has hit. A finished projectile stays until its particles have died,
 * then CheckFinish returns it to the pool and takes it off the renderer's list.
 */
#include "Scripts/BattleRender/Projectile.h"

#include "Externals/OstrelLib/Engine/LExtenstionScene.h"
#include "Externals/OstrelLib/Engine/LFixAngleRotation.h"
#include "Externals/OstrelLib/LRandom.h"
#include "Host/ParticleEmitter.h"
#include "Host/SceneObject.h"
#include "Host/Transform.h"
#include "Scripts/Battle/Component/ActorComp.h"
#include "Scripts/Battle/Component/DirectProjectileHit.h"
#include "Scripts/Battle/WeaponInst.h"
#include "Scripts/BattleRender/ClientBattleRenderer.h"
#include "Scripts/BattleRender/FXComp.h"
#include "Scripts/BattleRender/ObjectPool.h"
#include "Scripts/BattleRender/RenderServices.h"
#include "Scripts/BattleRender/UnitEffect.h"
#include "Scripts/BattleRender/UnitInstance.h"
#include "Scripts/BattleRender/UnitMaterial.h"
#include "Scripts/Render/RenderUtil.h"
#include "Scripts/Share/CellParsers.h"
#include "Scripts/Share/GameDataRender.h"

#include <algorithm>

namespace Torka {

namespace {

constexpr const char* kDummyProjectile = "Projectile/DummyProjectile";

// Drops the height: world x and z become the two field axes.
OstrelLib::LVector2 FieldOf(Host::Vector3 world)
{
    return OstrelLib::LVector2(world.x * MapConvert::WorldToFieldScale,
                               world.z * MapConvert::WorldToFieldScale);
}

}  // namespace

// Copies the template's settings alone. Flight state, the particle and shadow references and
// mSetUp start at their defaults, so a clone runs its own Setup and finds its own children instead
// of pointing at the template's.
Projectile::Projectile(const Projectile& other)
    : Cloneable(other), MoveDist(other.MoveDist), MoveHeight(other.MoveHeight), ShadowDist(other.ShadowDist),
      ShadowHeight(other.ShadowHeight), FiringPosType(other.FiringPosType), FiringPos(other.FiringPos),
      FiringSpread(other.FiringSpread), ApplyUnitShaderParameters(other.ApplyUnitShaderParameters),
      ShadowObject(other.ShadowObject)
{
}

std::string Projectile::GetProjectileAsset(const WeaponInst* weapon, bool isMyUnit)
{
    const WeaponFXData* row = UnitEffect::GetWeaponFXData(weapon);
    if (row == nullptr || row->projectileAsset.empty())
        return kDummyProjectile;
    return UnitEffect::ReplaceIFF(row->projectileAsset, isMyUnit);
}

Projectile* Projectile::Create(ClientBattleRenderer* parent, Host::Transform* parentTm, WeaponInst* weapon,
                               bool isMyUnit)
{
    const std::string asset = GetProjectileAsset(weapon, isMyUnit);
    ObjectPool* pool = RenderServices::Pool();
    if (asset.empty() || pool == nullptr)
        return nullptr;
    Host::SceneObject* obj = pool->AcquireObject("FX/" + asset, parentTm);
    if (obj == nullptr)
        return nullptr;
    auto* projectile = obj->GetComponent<Projectile>();
    if (projectile == nullptr) {
        // An object without the component would otherwise stay checked out of the pool with nobody
        // to return it.
        pool->ReleaseObject(obj);
        return nullptr;
    }
    projectile->Setup();
    projectile->mParent = parent;
    projectile->mWeaponData = weapon != nullptr ? weapon->data : nullptr;
    // The shared handle keeps the weapon instance alive during the flight, until Release drops it.
    projectile->mWeaponInst = weapon != nullptr ? weapon->Share() : nullptr;
    projectile->mIsMyUnit = isMyUnit;
    // A reused object must not follow the shot of its previous flight.
    projectile->mShot.reset();
    UnitEffect::PlaySound(asset);
    return projectile;
}

// Runs once per object, from OnCreate or from Create, whichever comes first; reuse from the pool
// skips it.
void Projectile::Setup()
{
    if (mSetUp)
        return;
    mSetUp = true;
    const auto emitters = Owner().GetComponentsInChildren<Host::ParticleEmitter>(true);
    mRootParticle = emitters.empty() ? nullptr : emitters.front();
    if (!ShadowObject.empty())
        mShadowObj = OstrelLib::Engine::LExtenstionScene::SearchForName(Owner(), ShadowObject);
    // Idle until Init. An update between Create and Init would take the finished branch and could
    // send the object back to the pool, which is why Init has to follow at once.
    mFinished = true;
}

void Projectile::OnCreate()
{
    Setup();
}

void Projectile::Init(UnitInstance* shooter, Host::Vector3 firingPos, Host::Vector3 destPos,
                      float flyingDuration, OstrelLib::fixangle dragDir)
{
    mShooter = shooter != nullptr ? shooter->Actor() : nullptr;
    const BattleTeam team = mShooter != nullptr ? mShooter->Team() : BattleTeam::none;
    // Both end points must be set before GetPos(0) below, which interpolates between them.
    mFiringPos = GetFiringPos(team, firingPos, destPos, dragDir);
    mDestPos = destPos;
    mFlyingDuration = flyingDuration;
    mElapsed = 0;
    mFinished = false;
    Host::Transform& tm = GetTransform();
    tm.SetLocalPosition(GetPos(0));
    // A zero-length path has no direction to look along, so the rotation is then left as it is.
    if (Host::Vector3 d = mDestPos - mFiringPos; Host::Vector3::Dot(d, d) > 0)
        tm.SetLocalRotation(Host::Quaternion::LookRotation(d));
    if (Host::ParticleEmitter* root = mRootParticle.Get())
        root->Play(true);
    if (mShadowObj) {
        // The heading is flattened to the ground and then tipped by 90 degrees about the right
        // axis. It is worked out once per flight, so the shadow keeps this rotation while the
        // projectile pitches along its arc. A vertical heading flattens to zero and falls back to
        // the default rotation.
        Host::Vector3 forward = tm.Forward();
        forward.y = 0;
        const Host::Quaternion look = Host::Vector3::Dot(forward, forward) > 0
                                          ? Host::Quaternion::LookRotation(forward, Host::Vector3::Up())
                                          : Host::Quaternion();
        mShadowRot = look * Host::Quaternion::AngleAxis(90, Host::Vector3::Right());
        UpdateShadowPos(0);
    }
    // Comes after the jump to the firing point, so that a reused object's trail does not start
    // from its former place.
    FXComp::ResetTrailRenderers(Owner());
}

Host::Vector3 Projectile::GetFiringPos(BattleTeam shooterTeam, Host::Vector3 firingPos, Host::Vector3 destPos,
                                       OstrelLib::fixangle flyingDir) const
{
    // Returns before the random draw, so Normal shots leave the generator's sequence untouched.
    if (FiringPosType == FiringPosTypeT::Normal)
        return firingPos;
    // The sideways spread, drawn from the presentation's generator (never the battle's).
    const float s = RenderServices::Random().RandFloat(-FiringSpread, FiringSpread);
    const Host::Vector3 spread = RenderUtil::FieldToWorld(OstrelLib::LVector2(flyingDir.RightVector())) * s;
    const Host::Quaternion turn = OstrelLib::Engine::Quaternion(flyingDir);
    switch (FiringPosType) {
    case FiringPosTypeT::Absolute:
        // Ignores both given points. A team other than blue, including none for a null shooter,
        // gets the negated point: (2, 0, -10) becomes (-2, 0, 10).
        return (shooterTeam == BattleTeam::blue ? FiringPos : -FiringPos) + spread;
    case FiringPosTypeT::ShooterRelative:
        // The template's offset is turned by the drag direction before it is added, so it keeps
        // its place relative to the shot whichever way that points.
        return firingPos + turn * FiringPos + spread;
    case FiringPosTypeT::TargetRelative:
        return destPos + turn * FiringPos + spread;
    default:
        return firingPos;
    }
}

Host::Vector3 Projectile::GetPos(float t) const
{
    const float d = MoveDist.Evaluate(t);
    // Height is looked up by the travelled fraction, not by time, and before clamping. With the
    // default linear MoveDist, t = 0.25 gives d = 0.25, so a path from x = 0 to x = 8 is at x = 2,
    // with the height at 0.25 added to the straight line.
    const float h = MoveHeight.Evaluate(d);
    const float c = std::clamp(d, 0.0f, 1.0f);
    Host::Vector3 p = Host::Vector3::LerpUnclamped(mFiringPos, mDestPos, c);
    p.y += h;
    return p;
}

void Projectile::UpdateShadowPos(float t)
{
    Host::SceneObject* shadow = mShadowObj.Get();
    if (shadow == nullptr)
        return;
    const float d = ShadowDist.Evaluate(t);
    const float h = ShadowHeight.Evaluate(d);
    const float c = std::clamp(d, 0.0f, 1.0f);
    Host::Vector3 p = Host::Vector3::LerpUnclamped(mFiringPos, mDestPos, c);
    // Here the curve's value is the world height itself, whereas GetPos adds its height to the
    // path.
    p.y = h;
    shadow->GetTransform().SetPosition(p);
    shadow->GetTransform().SetRotation(mShadowRot);
}

void Projectile::EndFlight()
{
    mFinished = true;
    // Stops emission but lets living particles fade; Release is the one that clears them.
    if (Host::ParticleEmitter* root = mRootParticle.Get())
        root->Stop(true, false);
}

void Projectile::OnUpdate()
{
    // No renderer means the object is released and idle in the pool.
    if (mParent == nullptr)
        return;
    if (mFinished) {
        CheckFinish();
        return;
    }
    Host::Transform& tm = GetTransform();
    // A direct-fire shot that hit in the battle ends the flight at its hit point.
    if (mShot && mShot->HitPos()) {
        Host::Vector3 at = RenderUtil::FieldToWorld(OstrelLib::LVector2(*mShot->HitPos()));
        // The hit position is a flat field point, so the current height is kept.
        at.y = tm.LocalPosition().y;
        tm.SetLocalPosition(at);
        EndFlight();
        return;
    }
    mElapsed += mParent->FrameDeltaTime();
    // A duration of zero or less counts as complete, which also avoids the division. With 0.5 s,
    // 0.2 s elapsed gives t = 0.4.
    const float t = mFlyingDuration > 0 ? mElapsed / mFlyingDuration : 1.0f;
    if (t >= 1) {
        EndFlight();
        return;
    }
    const Host::Vector3 p0 = tm.LocalPosition();
    const Host::Vector3 p = GetPos(t);
    tm.SetLocalPosition(p);
    const Host::Vector3 step = p - p0;
    // Compares a squared length, so steps under about 0.003 units keep the last rotation instead
    // of turning towards a near-zero vector.
    if (Host::Vector3::Dot(step, step) > 0.00001f)
        tm.SetLocalRotation(Host::Quaternion::LookRotation(step));
    UpdateShadowPos(t);
    if (ApplyUnitShaderParameters)
        UnitMaterial::ApplyTeamColor(Owner(), mIsMyUnit, FieldOf(p));
}

void Projectile::CheckFinish()
{
    if (Host::ParticleEmitter* root = mRootParticle.Get(); root != nullptr && root->IsAlive(true))
        return;
    // Release clears mParent, so the renderer is read out first.
    ClientBattleRenderer* parent = mParent;
    Release();
    if (parent != nullptr)
        parent->RemoveProjectile(this);
}

void Projectile::Release()
{
    if (Host::ParticleEmitter* root = mRootParticle.Get())
        root->Stop(true, true);
    mParent = nullptr;
    mShot.reset();
    mWeaponInst.reset();
    mFinished = true;
    if (ObjectPool* pool = RenderServices::Pool())
        pool->ReleaseObject(&Owner());
}

}  // namespace Torka
