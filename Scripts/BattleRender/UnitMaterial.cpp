/*
 * Changes to colour, alpha and cloak are stored as separate factors that raise mNeedUpdate, and
 * UpdateVariables later folds them into one property block for the collected renderers.
 * UpdateModel has to run before that, and again after a model swap, because it gathers the
 * renderers from the view's current objects. Timed changes run as routines on the view's
 * behaviour; alpha, cloak, appearance, flicker, loop and probe have a routine each, so stopping
 * one leaves the others running. The static functions give the same colouring and blending to
 * models that have no view, and CloakMaterial exchanges the material of a single renderer.
 */
#include "Scripts/BattleRender/UnitMaterial.h"

#include "Externals/OstrelLib/Engine/LEmptyComponent.h"
#include "Externals/OstrelLib/LUtil.h"
#include "Host/AssetStore.h"
#include "Host/SceneObject.h"
#include "Host/World.h"
#include "Scripts/Battle/Component/ActorComp.h"
#include "Scripts/BattleRender/ClientBattleRenderer.h"
#include "Scripts/BattleRender/RenderServices.h"
#include "Scripts/BattleRender/SceneData.h"
#include "Scripts/BattleRender/UnitInstance.h"
#include "Scripts/Render/RenderUtil.h"
#include "Scripts/Share/CellParsers.h"
#include "Scripts/Share/TorkaGameData.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Torka {

namespace {

// Shared by the per-unit block and the static MakePropertyBlock functions, so the shader property
// names are kept in one place.
void FillBlock(Host::PropertyBlock& block, Host::Color overlay, Host::Color team,
               const ProbeLightMap::ProbeData& probe, float alpha)
{
    block.SetColor("_OverlayColor", overlay);
    block.SetColor("_TeamColor", team);
    block.SetColor("_ProbeColor", probe.Light);
    block.SetColor("_GroundColor", probe.Ground);
    block.SetColor("_DarkColor", probe.Dark);
    block.SetFloat("_Alpha", alpha);
}

}  // namespace

// Reads the team flags of inst through SetDefaultValues, so they must be set before this object is
// built. No renderer is known until UpdateModel.
UnitMaterial::UnitMaterial(UnitInstance* inst, bool forAdditionalMesh)
    : mInst(inst), mForAdditionalMesh(forAdditionalMesh)
{
    SetDefaultValues();
}

// The routine callbacks capture this, so they must not outlive the object.
UnitMaterial::~UnitMaterial()
{
    // The routines run on the model, which the pool keeps after the view is gone.
    for (auto* r : {&mAlphaRoutine, &mCloakRoutine, &mAppearRoutine, &mFlickerColorRoutine,
                    &mLoopColorRoutine, &mProbeRoutine})
        r->Stop();
}

// The component that the routines are started on; null without a view.
Host::Component* UnitMaterial::Host() const
{
    return mInst != nullptr ? mInst->Behaviour() : nullptr;
}

void UnitMaterial::SetDefaultValues()
{
    SetDefaultValues(mInst != nullptr ? GetTeamColor(mInst->IsMyTeam(), mInst->IsMyUnit())
                                      : Host::Color{0, 0, 0, 0});
}

// Sets the stored values only. The renderers keep their old look until UpdateVariables runs, which
// the raised flag allows.
void UnitMaterial::SetDefaultValues(Host::Color teamColor)
{
    mAlpha = 1;
    mCloakAlpha = 1;
    mAppearAlpha = 1;
    mProbeData.Light = {1, 1, 1, 1};
    mTeamColor = teamColor;
    mOverlayColor = RenderUtil::NoOverlay;
    mLoopOverlayColor = RenderUtil::NoOverlay;
    mNeedUpdate = true;
}

void UnitMaterial::UpdateModel()
{
    if (mInst == nullptr)
        return;
    mGo = mForAdditionalMesh ? mInst->AdditionalObj() : mInst->Go();
    mAdditionalObj = mInst->AdditionalObj();
    // Raised before the UpdateVariables call below, which would otherwise return early and leave
    // the new renderers without a property block.
    mNeedUpdate = true;
    UpdateRendererList();
    UpdateVariables();
}

void UnitMaterial::UpdateRendererList()
{
    mRenderers.clear();
    for (Host::SceneObject* obj : {mGo, mAdditionalObj})
        if (obj != nullptr)
            for (Host::Drawable* d : obj->GetComponentsInChildren<Host::Drawable>(true))
                mRenderers.push_back(d);
    // New renderers arrive with their own blending, while UpdateVariables switches it only when
    // the mode changes. Without this step a model swapped in during a fade would stay in the wrong
    // mode.
    for (Host::Drawable* d : mRenderers)
        SetTransparentMode(*d, mTransparentMode);
}

void UnitMaterial::UpdateVariables()
{
    if (!mNeedUpdate)
        return;
    mNeedUpdate = false;
    // The factors multiply, so a fade at 0.5 on a unit cloaked at 0.99 gives 0.495, and any factor
    // at 0 hides the unit whatever the others are.
    mFinalAlpha = mAlpha * mCloakAlpha * mAppearAlpha;
    FillBlock(mPropBlock, mOverlayColor + mLoopOverlayColor, mTeamColor, mProbeData, mFinalAlpha);
    const bool transparent = mFinalAlpha < 0.999f;
    // Compared against a copy, because the loop changes mTransparentMode at the first renderer it
    // switches; reading the member directly would leave the remaining renderers in the old mode.
    const bool mode = mTransparentMode;
    for (Host::Drawable* d : mRenderers) {
        // A hidden renderer gets neither blending nor block, and mTransparentMode stays as it was.
        // The switch is therefore made up for on the first update in which the unit can be seen
        // again.
        const bool enable = mFinalAlpha > 0.001f;
        d->SetEnabled(enable);
        if (!enable)
            continue;
        if (transparent != mode) {
            SetTransparentMode(*d, transparent);
            mTransparentMode = transparent;
        }
        d->SetPropertyBlock(mPropBlock);
    }
}

// Buildings get the probe light but no fade-in, so their appearance factor is left alone here.
void UnitMaterial::Appear()
{
    mProbeRoutine.Start(Host(), ProbeRoutine());
    if (mInst != nullptr && mInst->Actor() != nullptr && mInst->Actor()->UnitType() != UnitType::building)
        mAppearRoutine.Start(Host(), AppearRoutine());
}

void UnitMaterial::AppearFinish()
{
    mAppearRoutine.Stop();
    mAppearAlpha = 1;
    mNeedUpdate = true;
}

// Runs until it is stopped from outside, since it also follows the unit across the field border.
// The factor is the smallest of the two border fades and the time fade, written only when it
// really changes.
Host::Routine UnitMaterial::AppearRoutine()
{
    float fade = 0;
    for (;;) {
        if (mGo != nullptr) {
            const Host::Vector3 p = mGo->GetTransform().LocalPosition();
            const OstrelLib::LVector2 field = MapConvert::ToField(OstrelLib::LVector3(p.x, p.y, p.z));
            // Full up to 13 from the centre line and gone at 14: X = -13.25 gives 1 - 0.25 = 0.75.
            // The Y fade does the same from 24 to 25.
            const float a = 1 - std::clamp(std::fabs(field.X) - 13, 0.0f, 1.0f);
            const float b = 1 - std::clamp(std::fabs(field.Y) - 24, 0.0f, 1.0f);
            // The floor of 0.01 stays above the 0.001 limit of UpdateVariables, so this factor
            // alone never disables the renderers. The border fades cap the result at 1 even though
            // fade keeps growing.
            const float value = std::max(std::min({a, b, fade}), 0.01f);
            if (std::fabs(value - mAppearAlpha) >= 0.00001f) {
                mAppearAlpha = value;
                mNeedUpdate = true;
            }
        }
        // Reaches 1 after 0.3 seconds: a frame of 0.03 seconds adds 0.1.
        fade += Host::World::Current().DeltaTime() / 0.3f;
        co_yield nullptr;
    }
}

Host::Routine UnitMaterial::ProbeRoutine()
{
    // A place no unit can be at, so the first pass with a model always takes a sample.
    Host::Vector3 last(std::numeric_limits<float>::max(), 0, 0);
    // Buildings and objects are sampled once and the routine then ends; other units are checked
    // again every 0.05 seconds.
    const bool once =
        mInst != nullptr && mInst->Actor() != nullptr &&
        (mInst->Actor()->UnitType() == UnitType::building || mInst->Actor()->UnitType() == UnitType::object);
    for (;;) {
        if (mGo != nullptr) {
            const Host::Vector3 p = mGo->GetTransform().LocalPosition();
            const Host::Vector3 d = p - last;
            // Squared distance: moves shorter than 0.00001 take no new sample and cause no block
            // update.
            if (Host::Vector3::Dot(d, d) >= 1e-10f) {
                last = p;
                if (SceneData* scene = RenderServices::Scene()) {
                    const ProbeLightMap::ProbeData probe = scene->ProbeMap().Sample(p);
                    mProbeData = probe;
                }
                mNeedUpdate = true;
            }
        }
        if (once)
            co_return;
        co_yield Host::Wait::Seconds(0.05f);
    }
}

// Tells whether any renderer carries a CloakMaterial, which decides the alpha that UpdateCloak
// aims for.
bool UnitMaterial::ChangeCloakMaterial(bool enter)
{
    bool found = false;
    for (Host::Drawable* d : mRenderers)
        if (auto* cloak = d->Owner().GetComponent<CloakMaterial>()) {
            cloak->UpdateCloak(enter);
            found = true;
        }
    return found;
}

void UnitMaterial::UpdateCloak(bool cloaked, bool immediate)
{
    // Who may still see the unit while it is cloaked: its own team, or everybody in a replay.
    const bool visible = mInst != nullptr &&
                         (mInst->IsMyTeam() || (mInst->Parent() != nullptr && mInst->Parent()->ReplayMode()));
    const bool hasCloakMaterial = ChangeCloakMaterial(cloaked && visible);
    float target = 1;
    if (cloaked) {
        if (visible) {
            const auto& gameData = GetGameData();
            const RenderCommonData* common = gameData ? gameData->RenderCommonData.get() : nullptr;
            // With a cloak material the unit stays almost solid, yet 0.99 is below the 0.999 limit
            // and so selects transparent blending. Without one, the configured alpha makes the
            // unit look cloaked.
            target = hasCloakMaterial ? 0.99f : (common != nullptr ? common->myUnitCloakAlpha : 0.0f);
        } else {
            target = 0;
        }
    }
    const float duration = immediate ? 0.0f : (cloaked ? 1.0f : 0.4f);
    if (duration <= 0) {
        mCloakRoutine.Stop();
        mCloakAlpha = target;
        mNeedUpdate = true;
        return;
    }
    // Starts from the current value, so a cloak reversed halfway does not jump.
    mCloakRoutine.FloatLerp(Host(), mCloakAlpha, target, duration, [this](float v) {
        mCloakAlpha = v;
        mNeedUpdate = true;
    });
}

// Stops the routine first; a running fade or a waiting delayed one would overwrite the new value.
void UnitMaterial::SetAlpha(float alpha)
{
    mAlphaRoutine.Stop();
    mAlpha = alpha;
    mNeedUpdate = true;
}

void UnitMaterial::SetAlpha(float alpha, float duration)
{
    if (duration <= 0) {
        SetAlpha(alpha);
        return;
    }
    mAlphaRoutine.FloatLerp(Host(), mAlpha, alpha, duration, [this](float v) {
        mAlpha = v;
        mNeedUpdate = true;
    });
}

void UnitMaterial::SetAlpha(float alpha, float duration, float delay)
{
    if (delay <= 0) {
        SetAlpha(alpha, duration);
        return;
    }
    // The wait uses the same routine as the fade, so a direct SetAlpha cancels it too. Fadeout(2,
    // 0.5) waits 2 seconds, then fades to 0 over 0.5 seconds from the alpha held at that moment.
    mAlphaRoutine.DelayedCall(Host(), delay, [this, alpha, duration] { SetAlpha(alpha, duration); });
}

void UnitMaterial::SetOverlayColor(Host::Color color)
{
    mFlickerColorRoutine.Stop();
    mOverlayColor = color;
    mNeedUpdate = true;
}

// Ramps up from color * 0, not from the overlay shown before.
void UnitMaterial::SetOverlayColor(Host::Color color, float duration)
{
    if (duration == 0) {
        SetOverlayColor(color);
        return;
    }
    mFlickerColorRoutine.FloatLerp(Host(), 0, 1, duration, [this, color](float f) {
        mOverlayColor = color * f;
        mNeedUpdate = true;
    });
}

void UnitMaterial::LoopOverlayColor(Host::Color color)
{
    mLoopColorRoutine.Stop();
    mLoopOverlayColor = color;
    mNeedUpdate = true;
}

// A zero duration is ignored and leaves the present loop colour and routine as they are. The loop
// colour is kept apart from mOverlayColor and added to it on update, so a hit flicker does not
// erase an effect tint.
void UnitMaterial::LoopOverlayColor(Host::Color color, float duration, int32_t maxCount, bool pingPong)
{
    if (duration == 0)
        return;
    mLoopColorRoutine.Loop(Host(), duration, maxCount, pingPong, [this, color](float f) {
        mLoopOverlayColor = color * f;
        mNeedUpdate = true;
    });
}

void UnitMaterial::FlickerOverlayColor(Host::Color color, float duration)
{
    // Drops the pending reset of an earlier flicker, which would otherwise cut this one short.
    mFlickerColorRoutine.Stop();
    mOverlayColor = color;
    mNeedUpdate = true;
    mFlickerColorRoutine.DelayedCall(Host(), duration, [this] {
        mFlickerColorRoutine.Stop();
        mOverlayColor = RenderUtil::NoOverlay;
        mNeedUpdate = true;
    });
}

void UnitMaterial::Release()
{
    for (auto* r : {&mAlphaRoutine, &mCloakRoutine, &mAppearRoutine, &mFlickerColorRoutine, &mProbeRoutine})
        r->Stop();
    // Raises mNeedUpdate, so the next call writes the defaults to the renderers at once, without
    // waiting for a frame update.
    SetDefaultValues();
    UpdateVariables();
}

// ---- For any model

Host::Color UnitMaterial::GetTeamColor(bool myTeam, bool myUnit)
{
    const auto& gameData = GetGameData();
    const RenderCommonData* common = gameData ? gameData->RenderCommonData.get() : nullptr;
    if (common == nullptr)
        return {0, 0, 0, 0};
    // The team is tested first, so myUnit has no effect for an enemy.
    if (!myTeam)
        return RenderUtil::ColorFromText(common->enemyColor);
    return RenderUtil::ColorFromText(myUnit ? common->myColor : common->allyColor);
}

Host::PropertyBlock UnitMaterial::MakePropertyBlock(bool myTeam, bool myUnit, float finalAlpha,
                                                    const OstrelLib::LVector2& pos)
{
    ProbeLightMap::ProbeData probe;
    if (SceneData* scene = RenderServices::Scene()) {
        const OstrelLib::LVector3 w = MapConvert::ToWorld(pos);
        probe = scene->ProbeMap().Sample(Host::Vector3(w.X, w.Y, w.Z));
    }
    Host::PropertyBlock block;
    FillBlock(block, RenderUtil::NoOverlay, GetTeamColor(myTeam, myUnit), probe, finalAlpha);
    return block;
}

// For models without a place on the field: full white light instead of a probe sample.
Host::PropertyBlock UnitMaterial::MakePropertyBlock(bool myTeam, bool myUnit, float finalAlpha)
{
    ProbeLightMap::ProbeData probe;
    probe.Light = {1, 1, 1, 1};
    Host::PropertyBlock block;
    FillBlock(block, RenderUtil::NoOverlay, GetTeamColor(myTeam, myUnit), probe, finalAlpha);
    return block;
}

void UnitMaterial::ApplyPropertyBlock(Host::SceneObject& go, const Host::PropertyBlock& block)
{
    for (Host::Drawable* d : go.GetComponentsInChildren<Host::Drawable>(true))
        d->SetPropertyBlock(block);
}

void UnitMaterial::ApplyTeamColor(Host::SceneObject& go, bool isMyUnit, const OstrelLib::LVector2& actorPos)
{
    // isMyUnit goes in as the team flag with myUnit fixed to true, which leaves just the own and
    // enemy colours as results.
    ApplyPropertyBlock(go, MakePropertyBlock(isMyUnit, true, 1, actorPos));
}

void UnitMaterial::SetTransparentMode(Host::Drawable& renderer, bool transparent)
{
    const auto shared = renderer.SharedMaterial();
    if (!shared)
        return;
    if (shared->HasProperty("_ForceTransparent") && shared->GetFloat("_ForceTransparent") > 0)
        transparent = true;
    // The shared material may be in use by other renderers, so the blend values go into a copy.
    // Every call makes a new copy, even if the mode is unchanged.
    auto own = std::make_shared<Host::Material>(*shared);
    own->SetFloat("_SrcBlend", transparent ? 5.0f : 1.0f);
    own->SetFloat("_DstBlend", transparent ? 10.0f : 0.0f);
    own->SetRenderQueue(transparent ? 3000 : 2000);
    renderer.SetSharedMaterial(std::move(own));
}

void UnitMaterial::SetTransparentMode(Host::SceneObject& go, bool transparent)
{
    for (Host::Drawable* d : go.GetComponentsInChildren<Host::Drawable>(true))
        SetTransparentMode(*d, transparent);
}

void UnitMaterial::MakeTransparent(Host::SceneObject& go, const Host::PropertyBlock* block, bool transparent)
{
    for (Host::Drawable* d : go.GetComponentsInChildren<Host::Drawable>(true)) {
        SetTransparentMode(*d, transparent);
        if (block != nullptr)
            d->SetPropertyBlock(*block);
    }
}

// The block carries nothing but the alpha; no team colour or probe light is set in it.
void UnitMaterial::MakeTransparent(Host::SceneObject& go, float alpha)
{
    Host::PropertyBlock block;
    block.SetFloat("_Alpha", alpha);
    MakeTransparent(go, &block, true);
}

// ---- Cloak material

void CloakMaterial::OnCreate()
{
    mRenderer = Owner().GetComponent<Host::Drawable>();
    // The material held at creation is the one that leaving the cloak puts back.
    if (mRenderer != nullptr)
        mBackupMat = mRenderer->SharedMaterial();
}

void CloakMaterial::UpdateCloak(bool enter)
{
    if (mRenderer == nullptr)
        return;
    if (enter)
        mRenderer->SetSharedMaterial(Host::AssetStore::BuiltIn().Load<Host::Material>(Material));
    else
        mRenderer->SetSharedMaterial(mBackupMat);
}

}  // namespace Torka
