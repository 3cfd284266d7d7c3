/*
 * Composes a saved local offset with an attachment transform to place effect instances, and
 * carries each one from its start to its finish callback. The placing calls run Init first, then
 * set or clear the followed object, position the instance and call Start. From then on
 * OnLateUpdate repeats the placement, counts the loop time down and calls the handler once the
 * root emitter has nothing alive. Hit only works out a position and rotation and hands them to the
 * fixed-position AttachTo. The two smaller components borrow particle objects from the shared pool
 * and return them themselves, in Release or by a delayed call.
 */
#include "Scripts/BattleRender/FXComp.h"

#include "Externals/OstrelLib/Engine/LExtenstionScene.h"
#include "Externals/OstrelLib/Engine/LFixAngleRotation.h"
#include "Externals/OstrelLib/LExtensionSplit.h"
#include "Externals/OstrelLib/LRandom.h"
#include "Externals/OstrelLib/LUtil.h"
#include "Host/Drawable.h"
#include "Host/ParticleEmitter.h"
#include "Host/SceneObject.h"
#include "Host/Transform.h"
#include "Host/World.h"
#include "Scripts/Battle/Component/ActorComp.h"
#include "Scripts/Battle/UnitBounds.h"
#include "Scripts/BattleRender/GroundRTT.h"
#include "Scripts/BattleRender/ObjectPool.h"
#include "Scripts/BattleRender/RenderServices.h"
#include "Scripts/BattleRender/UnitEffect.h"
#include "Scripts/BattleRender/UnitInstance.h"
#include "Scripts/BattleRender/UnitRenderParts.h"
#include "Scripts/Render/RenderUtil.h"
#include "Scripts/Share/CellParsers.h"

#include <cmath>

namespace Torka {

namespace {

// Trims spaces and tabs and drops blank entries, so " a, ,b" gives "a" and "b". The pieces are
// copied into strings, so the result does not depend on csv staying alive.
std::vector<std::string> SplitBones(const std::string& csv)
{
    std::vector<std::string> out;
    for (const std::string_view part : OstrelLib::LExtenstion::Split(csv, ',')) {
        const auto first = part.find_first_not_of(" \t");
        if (first != std::string_view::npos)
            out.emplace_back(part.substr(first, part.find_last_not_of(" \t") - first + 1));
    }
    return out;
}

}  // namespace

// Copies only the authored settings. Offsets, handler, follow target and flags start afresh, so a
// clone runs its own Init and captures its own offset.
FXComp::FXComp(const FXComp& other)
    : Cloneable(other), AttachBone(other.AttachBone), NotFollowPos(other.NotFollowPos),
      NotFollowDir(other.NotFollowDir), HitSpread(other.HitSpread), LoopLifeTime(other.LoopLifeTime)
{
}

void FXComp::Init()
{
    // The offset may be read only once: placing moves this very transform, and a second capture on
    // reuse would take the last world placement for the authored offset.
    if (mInited)
        return;
    mInited = true;
    const Host::Transform& tm = GetTransform();
    mOffsetPos = tm.LocalPosition();
    mOffsetRot = tm.LocalRotation();
    const auto emitters = Owner().GetComponentsInChildren<Host::ParticleEmitter>(true);
    // The first emitter stands for the whole effect: looping, stopping and the end of life are
    // asked of it alone. Without one the effect counts as finished at its first late update after
    // Start.
    mRootParticle = emitters.empty() ? nullptr : emitters.front();
    mAttachBoneCSV = AttachBone.empty() ? std::vector<std::string>{} : SplitBones(AttachBone);
}

void FXComp::OnCreate()
{
    Init();
}

Host::ParticleEmitter* FXComp::RootParticle() const
{
    return mRootParticle.Get();
}

Host::Transform* FXComp::FollowTm() const
{
    Host::SceneObject* obj = mFollowTm.Get();
    return obj != nullptr ? &obj->GetTransform() : nullptr;
}

void FXComp::Place(const Host::Transform& at)
{
    Host::Transform& tm = GetTransform();
    tm.SetPosition(at.TransformPoint(mOffsetPos));
    tm.SetRotation(at.Rotation() * mOffsetRot);
}

// With no transform to go through, the offset is turned by worldRot and added: position (3, 0, 2),
// no rotation and offset (0, 0.5, 0) give (3, 0.5, 2).
void FXComp::PlaceAt(Host::Vector3 worldPos, Host::Quaternion worldRot)
{
    Host::Transform& tm = GetTransform();
    tm.SetPosition(worldPos + worldRot * mOffsetPos);
    tm.SetRotation(worldRot * mOffsetRot);
}

void FXComp::Start(FinishHandler onFinish)
{
    // Play must come before the flag is set, because it reads mActive to choose between a forced
    // start and a plain one. A handler still waiting from an earlier start is replaced without
    // being called.
    Play();
    mOnFinish = std::move(onFinish);
    mActive = true;
}

std::optional<Host::Vector3> FXComp::AttachTo(UnitEffect& unit, FinishHandler onFinish, int32_t turretIndex)
{
    Init();
    UnitInstance* inst = unit.Inst();
    Host::SceneObject* model = inst != nullptr ? inst->Go() : nullptr;
    // Nothing has started here and the handler is neither stored nor called, so on an empty result
    // the caller still has the instance on its hands.
    if (model == nullptr)
        return std::nullopt;
    mFollowTm = nullptr;
    Host::Transform* bone = nullptr;
    if (!mAttachBoneCSV.empty()) {
        // A list is used in turn: with three bones, sequence values 0, 1, 2, 3 pick bones 0, 1, 2,
        // 0. The sequence is fetched by asset path, so SetAssetPath has to come first; a single
        // bone does not touch the sequence.
        const std::string& name =
            mAttachBoneCSV.size() == 1
                ? mAttachBoneCSV.front()
                : mAttachBoneCSV[static_cast<std::size_t>(unit.FetchMultiBoneSequence(mAssetPath)) %
                                 mAttachBoneCSV.size()];
        if (turretIndex != -1 && inst->Anim() != nullptr)
            bone = inst->Anim()->TurretMan().FindBone(turretIndex, name);
        // The model is searched when there is no turret index or the turret lacks the bone; if
        // this fails too, the model's own transform is used.
        if (bone == nullptr)
            if (Host::SceneObject* found = OstrelLib::Engine::LExtenstionScene::SearchForName(*model, name))
                bone = &found->GetTransform();
    }
    if (bone == nullptr)
        bone = &model->GetTransform();
    mFollowTm = &bone->Owner();
    Place(*bone);
    Start(std::move(onFinish));
    return GetTransform().Position();
}

void FXComp::AttachTo(Host::SceneObject& obj, FinishHandler onFinish)
{
    Init();
    mFollowTm = nullptr;
    Host::SceneObject* at = nullptr;
    // Only the first listed bone counts here, as a plain object offers no sequence to step
    // through.
    if (!mAttachBoneCSV.empty())
        at = OstrelLib::Engine::LExtenstionScene::SearchForName(obj, mAttachBoneCSV.front());
    if (at == nullptr)
        at = &obj;
    mFollowTm = at;
    Place(at->GetTransform());
    Start(std::move(onFinish));
}

Host::Vector3 FXComp::AttachTo(Host::Vector3 worldPos, Host::Quaternion worldRot, FinishHandler onFinish)
{
    Init();
    // A reused instance may still hold the bone of its last unit; left set, the next late update
    // would drag it back there.
    mFollowTm = nullptr;
    PlaceAt(worldPos, worldRot);
    Start(std::move(onFinish));
    return GetTransform().Position();
}

Host::Vector3 FXComp::Hit(const ActorComp& target, const OstrelLib::LVector2& attackPos,
                          FinishHandler onFinish)
{
    const OstrelLib::LVector2 targetPos = target.Pos();
    OstrelLib::LVector2 d(targetPos.X - attackPos.X, targetPos.Y - attackPos.Y);
    const float len = std::sqrt(d.X * d.X + d.Y * d.Y);
    // When attacker and target share a position, d stays zero and the division is skipped.
    if (len > 0)
        d = OstrelLib::LVector2(d.X / len, d.Y / len);
    const OstrelLib::fixangle a = OstrelLib::fixangle::FromVector(OstrelLib::DVector2(d));
    // The sideways scatter is capped at two thirds of the hit radius: radius 0.9 with HitSpread 1
    // gives 0.6.
    const float spread = std::min(static_cast<float>(target.HitRadius()) * 2.0f / 3.0f, HitSpread);
    const OstrelLib::LVector2 right = a.RightVector();  // fixed point, as the battle reads it
    float side = 0;
    if (spread > 0)
        side = RenderServices::Random().RandFloat(-spread, spread);
    // The whole ray is shifted sideways and stays parallel to the shot, so repeated hits land at
    // different places across the target.
    const OstrelLib::LVector2 start(attackPos.X + right.X * side, attackPos.Y + right.Y * side);
    OstrelLib::LVector2 point = targetPos;
    OstrelLib::fixangle dir = a + OstrelLib::fixangle::FromValue(0x8000);
    if (const UnitBounds* bounds = target.Bounds()) {
        OstrelLib::fixfloat dist;
        OstrelLib::fixangle normal;
        // A ray that misses the bounds keeps the defaults set above, the target's centre and the
        // reversed shot direction.
        if (bounds->RayTest(OstrelLib::DVector2(start), a, dist, normal)) {
            const float f = static_cast<float>(dist);
            point = OstrelLib::LVector2(start.X + d.X * f, start.Y + d.Y * f);
            dir = normal;
        }
    }
    return AttachTo(RenderUtil::FieldToWorld(point), OstrelLib::Engine::Quaternion(dir), std::move(onFinish));
}

void FXComp::Play()
{
    if (Host::ParticleEmitter* root = mRootParticle.Get()) {
        if (mActive)
            root->Play(true);
        else
            OstrelLib::Engine::LExtenstionScene::ForceStart(*root);
    }
    // A LoopLifeTime of 0 leaves the countdown off, since OnLateUpdate acts only on a remaining
    // time above 0.
    if (IsLoop())
        mLoopRemainTime = LoopLifeTime;
    // The attaching calls have already moved the instance, so clearing now keeps a trail from
    // stretching back to where it was last used.
    ResetTrailRenderers(Owner());
    PlayCraterSource();
}

// Leaves mActive and the handler alone: the finish is still reported by OnLateUpdate, once the
// particles are gone.
void FXComp::Stop(bool immediately)
{
    if (Host::ParticleEmitter* root = mRootParticle.Get())
        root->Stop(true, immediately);
    mLoopRemainTime = 0;
}

bool FXComp::IsLoop() const
{
    const Host::ParticleEmitter* root = mRootParticle.Get();
    return root != nullptr && root->Loop();
}

void FXComp::ResetTrailRenderers(Host::SceneObject& obj)
{
    const auto trails = obj.GetComponentsInChildren<Host::TrailDrawable>(true);
    if (!trails.empty())
        trails.front()->Clear();
}

void FXComp::PlayCraterSource()
{
    if (auto* crater = Owner().GetComponent<CraterSource>())
        crater->Init();
}

// Holds only while nothing is followed or NotFollowDir is set; otherwise the next late update
// overwrites it.
void FXComp::SetRotation(Host::Quaternion rot)
{
    GetTransform().SetRotation(rot * mOffsetRot);
}

void FXComp::OnLateUpdate()
{
    // Following comes before the mActive check, so an instance that has finished still moves with
    // its bone.
    if (Host::Transform* follow = FollowTm()) {
        Host::Transform& tm = GetTransform();
        if (!NotFollowPos)
            tm.SetPosition(follow->TransformPoint(mOffsetPos));
        if (!NotFollowDir)
            tm.SetRotation(follow->Rotation() * mOffsetRot);
    }
    if (!mActive)
        return;
    if (IsLoop() && mLoopRemainTime > 0) {
        mLoopRemainTime -= GetWorld().DeltaTime();
        // With 0.05 s left and a 0.1 s frame the rest becomes -0.05 and emission stops. Stop sets
        // it to 0, so this does not repeat.
        if (mLoopRemainTime < 0)
            Stop(false);
    }
    const Host::ParticleEmitter* root = mRootParticle.Get();
    if (mActive && (root == nullptr || !root->IsAlive(true))) {
        // Cleared before the handler runs: if the handler starts the instance again, the new
        // active state must survive this call.
        mActive = false;
        if (mOnFinish) {
            // The handler may hand this instance out again with a new handler.
            FinishHandler handler = mOnFinish;
            handler(this);
        }
    }
}

// ---- MovingEffect

void MovingEffect::Init()
{
    ObjectPool* pool = RenderServices::Pool();
    if (pool == nullptr || Effect.empty())
        return;
    mParticleObj = pool->AcquireObject(Effect, &GetTransform());
    if (mParticleObj != nullptr) {
        const auto emitters = mParticleObj->GetComponentsInChildren<Host::ParticleEmitter>(true);
        mParticle = emitters.empty() ? nullptr : emitters.front();
    }
    // Set to true first because SetVisible ignores an unchanged state; this way the call below
    // really stops an emitter that is already playing.
    mVisible = true;
    SetVisible(false);
}

void MovingEffect::SetVisible(bool visible)
{
    if (mParticleObj == nullptr || mParticle == nullptr || visible == mVisible)
        return;
    mVisible = visible;
    if (visible)
        mParticle->Play(true);
    else
        mParticle->Stop(true);
}

void MovingEffect::Release()
{
    if (mParticleObj == nullptr)
        return;
    if (mParticle != nullptr)
        mParticle->Stop(true);
    if (ObjectPool* pool = RenderServices::Pool())
        pool->ReleaseObject(mParticleObj);
    // With the pointers cleared, a second Release or a late SetVisible does nothing to an object
    // that is back in the pool.
    mParticleObj = nullptr;
    mParticle = nullptr;
}

// ---- MuzzleEffect

void MuzzleEffect::PlayMuzzle()
{
    ObjectPool* pool = RenderServices::Pool();
    if (pool == nullptr || Effect.empty())
        return;
    Host::SceneObject* obj = pool->AcquireObject(Effect, &GetTransform());
    if (obj == nullptr)
        return;
    const auto emitters = obj->GetComponentsInChildren<Host::ParticleEmitter>(true);
    // Without an emitter there is no duration to time the return by, so the object goes back at
    // once.
    if (emitters.empty()) {
        pool->ReleaseObject(obj);
        return;
    }
    Host::ParticleEmitter* particle = emitters.front();
    OstrelLib::Engine::LExtenstionScene::ForceStart(*particle);
    Host::Ref<Host::ParticleEmitter> ref(particle);
    // Each call has its own pooled object, so flashes may overlap. A 0.5 s effect is returned
    // after 0.6 s; emitter and pool are looked up again then, as either may be gone.
    OstrelLib::Engine::LExtenstionScene::DelayedCall(this, particle->Duration() + 0.1f, [ref, obj] {
        if (Host::ParticleEmitter* p = ref.Get())
            p->Stop(true);
        if (ObjectPool* pool = RenderServices::Pool())
            pool->ReleaseObject(obj);
    });
}

}  // namespace Torka
