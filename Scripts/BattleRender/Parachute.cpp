/*
 * Hangs a pooled object on a dropping unit, plays its landing clip, and near the ground cuts it
 * loose to fade out and return to the pool. Parachute acquires the object and forwards cloak
 * changes to the ParachuteAction on it. That component watches the height in OnUpdate, while cloak
 * changes and the end of the fade-in set mNeedUpdate, which OnLateUpdate turns into drawable
 * state.
 */
#include "Scripts/BattleRender/Parachute.h"

#include "Externals/OstrelLib/Engine/LEmptyComponent.h"
#include "Externals/OstrelLib/Engine/LExtenstionScene.h"
#include "Externals/OstrelLib/LRandom.h"
#include "Host/ClipPlayer.h"
#include "Host/Drawable.h"
#include "Host/SceneObject.h"
#include "Host/Transform.h"
#include "Host/World.h"
#include "Scripts/Battle/Component/ActorComp.h"
#include "Scripts/BattleRender/AnimState.h"
#include "Scripts/BattleRender/ClientBattleRenderer.h"
#include "Scripts/BattleRender/ObjectPool.h"
#include "Scripts/BattleRender/RenderServices.h"
#include "Scripts/BattleRender/UnitEffect.h"
#include "Scripts/BattleRender/UnitInstance.h"
#include "Scripts/BattleRender/UnitMaterial.h"
#include "Scripts/Render/RenderUtil.h"
#include "Scripts/Share/TorkaGameData.h"

#include <algorithm>

namespace Torka {

void Parachute::ShowParachute(float appearTime, UnitInstance* inst)
{
    ObjectPool* pool = RenderServices::Pool();
    Host::SceneObject* obj = pool != nullptr && !ParachuteObj.empty()
                                 ? pool->AcquireObject(ParachuteObj, &Owner().GetTransform())
                                 : nullptr;
    if (obj == nullptr)
        return;
    // A reused instance may still carry the component from an earlier drop, so Init has to run
    // again each time.
    mParaAction = &OstrelLib::Engine::LExtenstionScene::GetOrAddComponent<ParachuteAction>(*obj);
    mParaAction->SetEnabled(true);
    mParaAction->Init(appearTime, &Owner().GetTransform(), inst);
}

void Parachute::UpdateCloak(bool cloaked, bool immediate)
{
    // After detaching, the object fades out on its own and no longer follows the unit's cloak.
    if (mParaAction != nullptr && !mParaAction->Detached())
        mParaAction->UpdateCloak(cloaked, immediate);
}

void ParachuteAction::SetTransparentMode(Host::Drawable& renderer, bool transparent)
{
    UnitMaterial::SetTransparentMode(renderer, transparent);
}

void ParachuteAction::Init(float appearTime, Host::Transform* parent, UnitInstance* inst)
{
    Host::SceneObject& go = Owner();
    mTm = &go.GetTransform();
    mInst = inst;
    mAnim = go.GetComponent<Host::ClipPlayer>();
    // Left true from an earlier use, this would keep OnUpdate from detaching again.
    mDetached = false;
    mElasped = 0;
    UnitMaterial::SetTransparentMode(go, true);
    mTransparentMode = true;
    if (inst != nullptr && inst->Actor() != nullptr)
        UnitMaterial::ApplyTeamColor(go, inst->IsMyTeam(), OstrelLib::LVector2(inst->Actor()->Pos()));
    const Host::Vector3 e = parent != nullptr ? parent->LocalEulerAngles() : Host::Vector3();
    // The first factor counters the parent's rotation, the second adds a random yaw. Under a
    // parent turned 90 degrees about y alone, -90 cancels it and a yaw between -45 and 45 remains.
    mTm->SetLocalRotation(Host::Quaternion::Euler(-e.x, -e.y, -e.z) *
                          Host::Quaternion::Euler(0, RenderServices::Random().RandFloat(-45, 45), 0));
    // A shorter drop gives a larger ratio: an appearTime of half AnimDropDuration gives 2. Zero or
    // less falls back to 1, which also avoids the division.
    mAnimState = appearTime > 0
                     ? AnimState::PlaySuffixClip(mAnim, "Landing", AnimDropDuration / appearTime, 0.1f)
                     : AnimState::PlaySuffixClip(mAnim, "Landing", 1, 0.1f);
    mAlpha = 1;
    mCloakAlpha = 1;
    mRenderers = go.GetComponentsInChildren<Host::Drawable>(true);
    Host::Ref<Host::SceneObject> ref(go);
    RenderUtil::FadeIn(go, *this, 0, 0.3f, [this, ref] {
        if (Host::SceneObject* obj = ref.Get()) {
            UnitMaterial::SetTransparentMode(*obj, false);
            mTransparentMode = false;
            // Makes OnLateUpdate decide again, so a partly cloaked object goes back to transparent
            // mode.
            mNeedUpdate = true;
        }
    });
}

void ParachuteAction::OnUpdate()
{
    if (mTm == nullptr)
        return;
    mElasped += GetWorld().DeltaTime();
    // The one-second minimum keeps an object that starts near the ground from detaching at once;
    // mDetached limits Detach to one run per Init.
    if (!mDetached && mTm->Position().y < 0.1f && mElasped > 1.0f) {
        mDetached = true;
        Detach();
    }
}

void ParachuteAction::Detach()
{
    // A hidden enemy plays no landing effect, which would give away its position.
    if (mInst != nullptr && !mIsCloaked && mInst->Effect() != nullptr)
        mInst->Effect()->PlayLandingEffect();
    Host::SceneObject& go = Owner();
    ClientBattleRenderer* renderer = mInst != nullptr ? mInst->Parent() : nullptr;
    Host::Transform* container = renderer != nullptr ? renderer->Container() : nullptr;
    go.SetParent(container != nullptr ? &container->Owner() : nullptr, true);
    float remaining = 0;
    if (mAnimState != nullptr && mAnimState->speed != 0)
        remaining = std::max((mAnimState->Length() - mAnimState->time) / mAnimState->speed, 0.0f);
    // The fade covers at most the clip's last second. With 2.5 seconds remaining it waits 1.5 and
    // fades for 1; with 0.4 remaining it starts at once and lasts 0.4.
    const float fade = std::min(remaining, 1.0f);
    UnitMaterial::SetTransparentMode(go, true);
    mTransparentMode = true;
    Host::Ref<Host::SceneObject> ref(go);
    RenderUtil::Fadeout(go, *this, remaining - fade, fade, [ref] {
        Host::SceneObject* obj = ref.Get();
        if (obj == nullptr)
            return;
        Host::Transform& tm = obj->GetTransform();
        // Reset before the release, so the landing spot, rotation and scale don't travel back into
        // the pool.
        tm.SetLocalPosition({});
        tm.SetLocalRotation(Host::Quaternion::Identity());
        tm.SetLocalScale({1, 1, 1});
        if (ObjectPool* pool = RenderServices::Pool())
            pool->ReleaseObject(obj);
    });
}

void ParachuteAction::UpdateCloak(bool cloaked, bool immediate)
{
    const ClientBattleRenderer* renderer = mInst != nullptr ? mInst->Parent() : nullptr;
    // True only for the other team's units outside replay mode, which fade to 0. Own units and
    // replays use myUnitCloakAlpha, or stay at 1 without game data.
    mIsCloaked =
        cloaked && mInst != nullptr && !mInst->IsMyTeam() && !(renderer != nullptr && renderer->ReplayMode());
    float target = 1;
    if (cloaked) {
        const auto& gameData = GetGameData();
        target = mIsCloaked
                     ? 0.0f
                     : (gameData && gameData->RenderCommonData ? gameData->RenderCommonData->myUnitCloakAlpha
                                                               : 1.0f);
    }
    // Two running fades would both write mCloakAlpha. The new one starts from the current value,
    // so uncloaking at 0.6 rises from 0.6 without a jump.
    mCloakRoutine.Stop();
    const float duration = immediate ? 0.0f : cloaked ? 1.0f : 0.4f;
    Host::Component* host = mInst != nullptr && mInst->Behaviour() != nullptr
                                ? static_cast<Host::Component*>(mInst->Behaviour())
                                : static_cast<Host::Component*>(this);
    if (duration <= 0) {
        mCloakAlpha = target;
        mNeedUpdate = true;
        return;
    }
    // The routine may run on the unit's behaviour and outlast this object, so the callback checks
    // the reference before touching members.
    Host::Ref<Host::SceneObject> ref(Owner());
    mCloakRoutine.FloatLerp(host, mCloakAlpha, target, duration, [this, ref](float a) {
        if (ref.Get() == nullptr)
            return;
        mCloakAlpha = a;
        mNeedUpdate = true;
    });
}

void ParachuteAction::OnLateUpdate()
{
    if (!mNeedUpdate)
        return;
    mNeedUpdate = false;
    // The two alphas multiply, so either one at 0 hides the object. A product of 0.4 is drawn in
    // transparent mode, 1 in opaque mode, and 0.001 or less disables the drawables.
    mFinalAlpha = mAlpha * mCloakAlpha;
    const bool visible = mFinalAlpha > 0.001f;
    for (Host::Drawable* r : mRenderers)
        r->SetEnabled(visible);
    const bool transparent = mFinalAlpha < 0.999f;
    // Materials are switched only when the mode differs. While hidden the switch is put off, and
    // mTransparentMode keeps the mode last applied for the next visible update.
    if (visible && transparent != mTransparentMode) {
        for (Host::Drawable* r : mRenderers)
            SetTransparentMode(*r, transparent);
        mTransparentMode = transparent;
    }
}

}  // namespace Torka
