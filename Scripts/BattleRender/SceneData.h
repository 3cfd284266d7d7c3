// The component on the application's root object that owns the 3D scene shared by battles and the
// lobby's previews: the main and UI cameras with the main camera's resting place, the background shown
// now with its light and probe maps, and the shader globals of the light. It turns the camera and the
// background by a half turn when the viewer plays on the red side, and runs the camera's zoom at the
// start and end of a battle.
#pragma once

#include <memory>

#include "Externals/OstrelLib/Engine/LRoutine.h"
#include "Host/Camera.h"
#include "Host/Component.h"
#include "Scripts/BattleRender/ProbeLightMap.h"

#include <cstdint>
#include <string>

namespace Torka {

class Background;
class GroundRTT;
class ShadowMeshMerger;
class TorkaPostProcess;

class SceneData : public Host::Cloneable<class SceneData>
{
public:
    // The names of the shader globals and material properties of the battle view, in their order.
    struct PropertyId
    {
        static constexpr const char* TorkaLightColor = "TorkaLightColor";
        static constexpr const char* TorkaLightDir = "TorkaLightDir";
        static constexpr const char* ProbeColor = "_ProbeColor";
        static constexpr const char* GroundColor = "_GroundColor";
        static constexpr const char* DarkColor = "_DarkColor";
        static constexpr const char* GroundBounceDir = "GroundBounceDir";
        static constexpr const char* TeamColor = "_TeamColor";
        static constexpr const char* DarkGroundPower = "DarkGroundPower";
        static constexpr const char* SkyLightColor = "SkyLightColor";
        static constexpr const char* TrackLightColor = "TrackLightColor";
        static constexpr const char* TrackDarkColor = "TrackDarkColor";
        static constexpr const char* PerspectiveCenter = "_PerspectiveCenter";
        // The names are compile-time constants; this only names the moment they are first needed.
        static void Touch() {}
    };

    SceneData();
    SceneData(const SceneData& other);
    ~SceneData() override;

    // Keeps the cameras, initialises the main camera's bloom, records the main camera's local pose as its
    // resting place and creates the shadow merger.
    void Init(Host::Camera* mainCamera, Host::Camera* uiCamera);
    // Hides the backgrounds already in the scene.
    void InitRuntime();
    // Stores the side, turns the camera for it and loads the background.
    Background* SetupBackground(int32_t mapIndex, int32_t variation, bool topSide);
    // "BG/Battlefield{0:D2}" or "BG/Battlefield{0:D2}_{1}", the developer override replacing both.
    std::string GetMapTemplatePath(int32_t mapIndex, int32_t mapVariation) const;
    // The background of (index, variation), else of (index, 0), else arena 0's map; none when even that
    // is missing.
    Background* LoadBackground(int32_t mapIndex, int32_t variation);
    void ApplyBackground(Background* bg);
    void UpdateLight(Background* bg);
    void ClearBattle();
    // Rebuilds the merged shadows (outside battle; in battle the renderer's frame step does it).
    void UpdateScene();
    // Moves the camera in from 20 units behind (zoomIn) or out to there, over 3 s on the half-cosine ease;
    // zooming in during a replay ends 3.5 units further along the field.
    void ZoomCamera(bool zoomIn, bool replayMode);
    Host::SceneObject* LoadLobbyBackground(const std::string& assetPath);
    void ClearLobbyBackground(Host::SceneObject* obj);
    // Developer override of the map; loads the background again when one is shown.
    void OverrideMapIndex(int32_t mapIndex, int32_t variation);
    // x negated when followLightX and the light comes from negative x; z negated on the top side.
    Host::Vector3 AdjustLightDir(bool followLightX, float x, float y, float z) const;

    Host::Camera* MainCamera() const { return mMainCamera.Get(); }
    Host::Camera* UICamera() const { return mUICamera.Get(); }
    bool TopSideView() const { return mTopSideView; }
    Background* GetBackground() const { return mBackground.Get(); }
    // The ground texture that craters and track trails are drawn into (none before InitRuntime).
    GroundRTT* GetGroundRTT() const { return mGroundRTT.get(); }
    // The merged unit shadows (none before Init).
    const std::shared_ptr<ShadowMeshMerger>& ShadowMerger() const { return mShadowMeshMerger; }
    TorkaPostProcess* PostProcess() const { return mPostProcess.Get(); }
    const ProbeLightMap& ProbeMap() const { return mProbeMap; }
    Host::Vector3 LightDir() const { return mLightDir; }
    Host::Vector3 CameraPos() const { return mCameraPos; }
    bool IsLeftLight() const { return mTopSideView != (mLightDir.x < 0); }

private:
    Host::Ref<Host::Camera> mMainCamera;
    Host::Ref<Host::Camera> mUICamera;
    bool mTopSideView = false;
    ProbeLightMap mProbeMap;
    Host::Vector3 mLightDir{0, 1, 0};
    Host::Color mLightColor{1, 1, 1, 1};
    Host::Ref<Background> mBackground;
    Host::Vector3 mDefaultCamPos;
    Host::Quaternion mDefaultCamRot;
    Host::Vector3 mCameraPos;
    int32_t mOverrideMapIndex = 0;
    int32_t mOverrideMapVariation = 0;
    int32_t mShownMapIndex = 0;
    int32_t mShownMapVariation = 0;
    OstrelLib::Engine::LRoutine mZoomRoutine;
    std::unique_ptr<GroundRTT> mGroundRTT;
    std::shared_ptr<ShadowMeshMerger> mShadowMeshMerger;
    Host::Ref<TorkaPostProcess> mPostProcess;
};

}  // namespace Torka
