// The root component of every effect template: it places a pooled instance on a unit (at a bone, a turret
// bone or the model's root), on any object, at a world position or where a shot strikes a unit; plays its
// particle systems, follows the attachment point each frame, stops a looping effect after its loop
// lifetime, and reports once when the last particle is gone (the handler normally returns the instance to
// the pool). MovingEffect and MuzzleEffect play a pooled particle template under their own object.
#pragma once

#include "Externals/OstrelLib/LReflect.h"
#include "Externals/OstrelLib/LVector.h"
#include "Host/Component.h"
#include "Host/HostMath.h"
#include "Host/Object.h"
#include "Scripts/Battle/WeaponInst.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Host {
class ParticleEmitter;
class SceneObject;
class Transform;
}  // namespace Host

namespace Torka {

class ActorComp;
class UnitEffect;

class FXComp : public Host::Cloneable<FXComp>
{
public:
    using FinishHandler = std::function<void(FXComp*)>;

    std::string AttachBone;  // comma-separated bone names; empty: the model's root
    bool NotFollowPos = false;
    bool NotFollowDir = false;
    float HitSpread = 0;     // field units
    float LoopLifeTime = 0;  // seconds; 0: until stopped
    OSTREL_RECORD(FXComp, (AttachBone)(NotFollowPos)(NotFollowDir)(HitSpread)(LoopLifeTime))

    FXComp() = default;
    FXComp(const FXComp& other);

    // On the unit's model (none without one): at the bone chosen from the list (successive instances of
    // one path on successive bones), searched first among the turret's bones; the position placed.
    std::optional<Host::Vector3> AttachTo(UnitEffect& unit, FinishHandler onFinish, int32_t turretIndex);
    void AttachTo(Host::SceneObject& obj, FinishHandler onFinish);
    Host::Vector3 AttachTo(Host::Vector3 worldPos, Host::Quaternion worldRot, FinishHandler onFinish);
    // Where a shot from attackPos (field units) strikes the target's bounds, facing the side it hits;
    // at the target's centre facing the attacker without bounds.
    Host::Vector3 Hit(const ActorComp& target, const OstrelLib::LVector2& attackPos, FinishHandler onFinish);
    void Play();
    // Stops emitting; immediately also removes the living particles.
    void Stop(bool immediately);
    bool IsLoop() const;
    static void ResetTrailRenderers(Host::SceneObject& obj);
    void PlayCraterSource();
    void SetRotation(Host::Quaternion rot);
    void SetActive(bool active) { mActive = active; }
    void SetFXFinish(FinishHandler onFinish) { mOnFinish = std::move(onFinish); }

    const std::string& AssetPath() const { return mAssetPath; }
    void SetAssetPath(std::string path) { mAssetPath = std::move(path); }
    bool IsActive() const { return mActive; }
    float LoopRemainTime() const { return mLoopRemainTime; }
    Host::Transform* FollowTm() const;
    const std::vector<std::string>& AttachBones() const { return mAttachBoneCSV; }
    Host::ParticleEmitter* RootParticle() const;

protected:
    void OnCreate() override;
    void OnLateUpdate() override;

private:
    void Init();
    void Place(const Host::Transform& at);
    void PlaceAt(Host::Vector3 worldPos, Host::Quaternion worldRot);
    void Start(FinishHandler onFinish);

    bool mInited = false;
    Host::Vector3 mOffsetPos;
    Host::Quaternion mOffsetRot;
    Host::Ref<Host::ParticleEmitter> mRootParticle;
    std::string mAssetPath;
    bool mActive = false;
    Host::Ref<Host::SceneObject> mFollowTm;  // by its object, so that a destroyed bone is noticed
    FinishHandler mOnFinish;
    std::vector<std::string> mAttachBoneCSV;
    float mLoopRemainTime = 0;
};

// Dust and similar particles that a model shows while something is on (templates drive it).
class MovingEffect : public Host::Cloneable<MovingEffect>
{
public:
    std::string Effect;  // template path
    OSTREL_RECORD(MovingEffect, (Effect))

    MovingEffect() = default;
    MovingEffect(const MovingEffect& other) : Cloneable(other), Effect(other.Effect) {}

    void Init();
    void SetVisible(bool visible);
    void Release();
    bool Visible() const { return mVisible; }
    Host::SceneObject* ParticleObj() const { return mParticleObj; }

private:
    Host::ParticleEmitter* mParticle = nullptr;
    Host::SceneObject* mParticleObj = nullptr;
    bool mVisible = false;
};

// A muzzle flash played on request under its own object.
class MuzzleEffect : public Host::Cloneable<MuzzleEffect>
{
public:
    Torka::WeaponType WeaponType = Torka::WeaponType::main;
    std::string Effect;  // template path
    OSTREL_RECORD(MuzzleEffect, (WeaponType)(Effect))

    void PlayMuzzle();
};

}  // namespace Torka
