/*
 * Puts a battle or lobby background on screen and keeps camera, light and shadows in step with it.
 * Init records the camera's resting pose, from which SetupBackground derives the view for either
 * side of the field. Backgrounds come from the object pool, and ApplyBackground passes their
 * light, shadow colour and probes on to the shaders and helpers. ClearBattle undoes this: it
 * returns the background and restores the camera. The chosen side, mTopSideView, is shared state
 * that has to be set before a background is applied.
 */
#include "Scripts/BattleRender/SceneData.h"

#include "Externals/OstrelLib/Engine/LShaderConst.h"
#include "Externals/OstrelLib/LMath.h"
#include "Host/Lighting.h"
#include "Host/Scene.h"
#include "Host/World.h"
#include "Scripts/Battle/BattleUtilTables.h"
#include "Scripts/BattleRender/Background.h"
#include "Scripts/BattleRender/GroundRTT.h"
#include "Scripts/BattleRender/ObjectPool.h"
#include "Scripts/BattleRender/RenderServices.h"
#include "Scripts/BattleRender/ShadowMesh.h"
#include "Scripts/BattleRender/TorkaPostProcess.h"

#include <fmt/format.h>

namespace Torka {

namespace {
const Host::Quaternion kHalfTurn = Host::Quaternion(0, 1, 0, 0);  // pi about the vertical axis
}

void SceneData::Init(Host::Camera* mainCamera, Host::Camera* uiCamera)
{
    OstrelLib::Engine::LShaderConst::Touch();
    PropertyId::Touch();
    mMainCamera = mainCamera;
    mUICamera = uiCamera;
    mPostProcess = mainCamera != nullptr ? mainCamera->Owner().GetComponent<TorkaPostProcess>() : nullptr;
    if (TorkaPostProcess* bloom = mPostProcess.Get())
        bloom->Init();
    mProbeMap = ProbeLightMap{};
    if (mainCamera != nullptr) {
        // This pose is the baseline for later turns and resets, so Init has to run while the
        // camera is still unturned.
        mDefaultCamPos = mainCamera->GetTransform().LocalPosition();
        mDefaultCamRot = mainCamera->GetTransform().LocalRotation();
        mCameraPos = mainCamera->GetTransform().Position();
    }
    mShadowMeshMerger = std::make_shared<ShadowMeshMerger>(this, GetWorld().GetScene());
}

void SceneData::UpdateScene()
{
    if (mShadowMeshMerger)
        mShadowMeshMerger->UpdateShadows();
}

SceneData::SceneData() = default;

// Only the base is copied; cameras, background and shadow merger are not carried over, so a clone
// needs its own Init.
SceneData::SceneData(const SceneData& other) : Cloneable(other) {}

SceneData::~SceneData() = default;

void SceneData::InitRuntime()
{
    mGroundRTT = std::make_unique<GroundRTT>(1024, 2048);
    // Backgrounds already placed in the scene are switched off, as the ones to show are loaded
    // from the pool.
    for (Background* bg : GetWorld().GetScene().FindComponents<Background>())
        bg->Owner().SetActive(false);
}

Background* SceneData::SetupBackground(int32_t mapIndex, int32_t variation, bool topSide)
{
    // Set before loading, because ApplyBackground and UpdateLight read it.
    mTopSideView = topSide;
    const Host::Quaternion r = topSide ? kHalfTurn : Host::Quaternion::Identity();
    if (Host::Camera* camera = MainCamera()) {
        Host::Transform& t = camera->GetTransform();
        // Always starts from the default pose, so repeated calls do not add up. The half turn
        // moves a camera at (0, 20, -15) to (0, 20, 15), facing the field from the other end.
        t.SetLocalRotation(r * mDefaultCamRot);
        t.SetLocalPosition(r * mDefaultCamPos);
        mCameraPos = t.Position();
    }
    return LoadBackground(mapIndex, variation);
}

std::string SceneData::GetMapTemplatePath(int32_t mapIndex, int32_t mapVariation) const
{
    // A nonzero override replaces index and variation together. Index 3 with variation 2 gives
    // "BG/Battlefield03_2", and with variation 0 "BG/Battlefield03".
    if (mOverrideMapIndex != 0) {
        mapIndex = mOverrideMapIndex;
        mapVariation = mOverrideMapVariation;
    }
    if (mapVariation != 0)
        return fmt::format("BG/Battlefield{:02d}_{}", mapIndex, mapVariation);
    return fmt::format("BG/Battlefield{:02d}", mapIndex);
}

Background* SceneData::LoadBackground(int32_t mapIndex, int32_t variation)
{
    ObjectPool* pool = RenderServices::Pool();
    if (Background* shown = mBackground.Get(); shown != nullptr && pool != nullptr)
        pool->ReleaseObject(&shown->Owner());
    mBackground = nullptr;
    // Remembers the requested map, not the overridden one, so OverrideMapIndex can load it again
    // later.
    mShownMapIndex = mapIndex;
    mShownMapVariation = variation;
    if (pool == nullptr)
        return nullptr;
    // Without an override the tries go from the exact variation to the plain map, and then to the
    // map of arena_0.
    Host::SceneObject* obj = pool->AcquireObject(GetMapTemplatePath(mapIndex, variation), nullptr);
    if (obj == nullptr)
        obj = pool->AcquireObject(GetMapTemplatePath(mapIndex, 0), nullptr);
    if (obj == nullptr)
        obj = pool->AcquireObject(GetMapTemplatePath(BattleUtil::GetArenaMapIndex(ArenaType::arena_0), 0),
                                  nullptr);
    if (obj != nullptr) {
        const auto found = obj->GetComponentsInChildren<Background>(true);
        mBackground = found.empty() ? nullptr : found.front();
        ApplyBackground(mBackground.Get());
    }
    return mBackground.Get();
}

void SceneData::ApplyBackground(Background* bg)
{
    if (bg == nullptr)
        return;
    bg->ApplyLightMapInfo();
    bg->GetTransform().SetLocalRotation(mTopSideView ? kHalfTurn : Host::Quaternion::Identity());
    // Reads the background's realtime light, so it must come before DisableLights below.
    UpdateLight(bg);
    mProbeMap.Set(mTopSideView, bg);
    if (mShadowMeshMerger)
        mShadowMeshMerger->SetShadowColor(bg->ShadowColor);
    bg->DisableLights();
    if (mGroundRTT)
        mGroundRTT->OnLoadBackground(*this, bg, MainCamera());
}

void SceneData::UpdateLight(Background* bg)
{
    Host::Light* light = bg != nullptr ? bg->RealtimeLight() : nullptr;
    if (light != nullptr) {
        // Negated, so the stored vector points towards the light. Without a light, white light
        // from straight above stands in.
        mLightDir = -light->Direction();
        mLightColor = light->LightColor * light->Intensity;
    } else {
        mLightDir = {0, 1, 0};
        mLightColor = {1, 1, 1, 1};
    }
    Host::ShaderGlobals::SetColor(PropertyId::TorkaLightColor, mLightColor);
    Host::ShaderGlobals::SetVector(PropertyId::TorkaLightDir, Host::Vector4(mLightDir, 0));
    if (bg != nullptr) {
        Host::ShaderGlobals::SetColor(PropertyId::SkyLightColor, bg->SkyLightColor);
        Host::ShaderGlobals::SetFloat(PropertyId::DarkGroundPower, bg->DarkGroundPower);
    }
    // The x part takes the side the light is on, with 0 counting as positive, and the z part flips
    // with the viewing side. A light at x = -0.3 seen from the top side gives (-0.5, -0.25, 0.25).
    Host::ShaderGlobals::SetVector(PropertyId::GroundBounceDir, {mLightDir.x < 0 ? -0.5f : 0.5f, -0.25f,
                                                                 mTopSideView ? 0.25f : -0.25f, 0});
    mProbeMap.SetLightColor(mLightColor);
}

void SceneData::ClearBattle()
{
    if (mShadowMeshMerger)
        mShadowMeshMerger->Clean();
    if (Background* bg = mBackground.Get(); bg != nullptr)
        if (ObjectPool* pool = RenderServices::Pool())
            pool->ReleaseObject(&bg->Owner());
    // Forgetting the background makes a second call harmless, since it is not released twice.
    mBackground = nullptr;
    mTopSideView = false;
    if (mGroundRTT)
        mGroundRTT->OnClearBackground();
    if (Host::Camera* camera = MainCamera()) {
        camera->GetTransform().SetLocalRotation(mDefaultCamRot);
        camera->GetTransform().SetLocalPosition(mDefaultCamPos);
        mCameraPos = camera->GetTransform().Position();
    }
}

void SceneData::ZoomCamera(bool zoomIn, bool replayMode)
{
    Host::Camera* camera = MainCamera();
    if (camera == nullptr)
        return;
    Host::Transform& t = camera->GetTransform();
    const Host::Vector3 p = t.Position();
    Host::Vector3 n = p;
    if (zoomIn && replayMode)
        n = mTopSideView ? p - Host::Vector3(0, 0, 3.5f) : p + Host::Vector3(0, 0, 3.5f);
    // A point 20 units behind n along the view direction. Zooming in moves from there to n,
    // zooming out goes the other way; halfway, at e = 0.5, the camera is 10 units from n.
    const Host::Vector3 f = n - t.Forward() * 20.0f;
    const Host::Vector3 start = zoomIn ? f : n;
    const Host::Vector3 end = zoomIn ? n : f;
    Host::Ref<Host::Camera> cam = camera;
    // The lambda runs after this method has returned, so it holds copies of the end points and a
    // checked reference in case the camera is gone by then.
    mZoomRoutine.FloatLerp(this, 0, 1, 3, [cam, start, end](float v) {
        if (Host::Camera* c = cam.Get()) {
            const float e = OstrelLib::LMath::Saturate(OstrelLib::LMath::CosLerp(0, 1, v));
            c->GetTransform().SetPosition(start + (end - start) * e);
        }
    });
}

// The caller keeps the returned object and hands it back through ClearLobbyBackground.
Host::SceneObject* SceneData::LoadLobbyBackground(const std::string& assetPath)
{
    ObjectPool* pool = RenderServices::Pool();
    if (mShadowMeshMerger)
        mShadowMeshMerger->Init();
    Host::SceneObject* obj = pool != nullptr ? pool->AcquireObject(assetPath, nullptr) : nullptr;
    if (obj == nullptr)
        return nullptr;
    const auto found = obj->GetComponentsInChildren<Background>(true);
    mBackground = found.empty() ? nullptr : found.front();
    ApplyBackground(mBackground.Get());
    return obj;
}

void SceneData::ClearLobbyBackground(Host::SceneObject* obj)
{
    // Cleared first, so that ClearBattle finds no background and does not release it a second
    // time.
    mBackground = nullptr;
    if (ObjectPool* pool = RenderServices::Pool())
        pool->ReleaseObject(obj);
    ClearBattle();
}

void SceneData::OverrideMapIndex(int32_t mapIndex, int32_t variation)
{
    mOverrideMapIndex = mapIndex;
    mOverrideMapVariation = variation;
    // Reloads at once when a background is showing. With map 3 requested, an override of 7 shows
    // Battlefield07, and an override of 0 brings map 3 back.
    if (mBackground)
        LoadBackground(mShownMapIndex, mShownMapVariation);
}

// Mirrors a direction to suit the light's side and the viewing side. With the light at negative x
// and the top side in view, (1, 2, 3) becomes (-1, 2, -3); without followLightX, x stays 1.
Host::Vector3 SceneData::AdjustLightDir(bool followLightX, float x, float y, float z) const
{
    if (followLightX && mLightDir.x < 0)
        x = -x;
    if (mTopSideView)
        z = -z;
    return {x, y, z};
}

}  // namespace Torka
