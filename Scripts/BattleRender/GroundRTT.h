// The battlefield's ground as a render texture painted once with the background's ground image and then
// kept: craters of explosions (CraterSource) and trails of moving vehicles (TrackTrailSource) are drawn
// into it as quads queued during the frame and drawn just before the main camera renders.
#pragma once

#include "Externals/OstrelLib/LReflect.h"
#include "Host/Component.h"
#include "Host/Graphics.h"
#include "Host/HostJson.h"
#include "Host/Material.h"
#include "Host/Object.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace Host {
class Camera;
class Drawable;
class Transform;
}  // namespace Host

namespace Torka {

class Background;
class SceneData;
class UnitInstance;

class GroundRTT
{
public:
    struct UberVertex
    {
        enum class Layout : int32_t
        {
            Pos = 0,
            Color = 1,
            UV1 = 2,
            UV2 = 4,
            UV3 = 8,
        };
        static constexpr int32_t PosOnly = 0, PosColor = 1, PosUV = 2, PosColorUV = 3, PosUV2 = 6,
                                 PosColorUV2 = 7, PosUV3 = 14, PosColorUV3 = 15;

        Host::Vector3 Pos;
        Host::Color Color{0, 0, 0, 0};
        Host::Vector3 UV1;
        Host::Vector3 UV2;
        Host::Vector3 UV3;

        UberVertex() = default;
        UberVertex(Host::Vector3 pos, Host::Color color) : Pos(pos), Color(color) {}
        UberVertex(Host::Vector3 pos, Host::Vector3 uv) : Pos(pos), Color{1, 1, 1, 1}, UV1(uv) {}
        UberVertex(Host::Vector3 pos, Host::Color color, Host::Vector3 uv) : Pos(pos), Color(color), UV1(uv)
        {
        }
        UberVertex(Host::Vector3 pos, Host::Color color, Host::Vector3 uv1, Host::Vector3 uv2,
                   Host::Vector3 uv3)
            : Pos(pos), Color(color), UV1(uv1), UV2(uv2), UV3(uv3)
        {
        }
        // What the layout submits besides the position (the rest stays at its default).
        Host::Graphics::ImmediateVertex Submit(int32_t layout) const;
    };

    struct RenderItem
    {
        std::shared_ptr<const Host::Material> Material;
        Host::PropertyBlock Properties;
        int32_t Layout = 0;
        UberVertex V1, V2, V3, V4;  // a triangle strip, positions in the texture's clip space
        int32_t Tick = 0;           // the battle tick it was queued in
    };
    // A mark waits for a drawn frame at most this many battle ticks (10 s); older ones are dropped, so a
    // battle shown without drawing keeps a bounded queue.
    static constexpr int32_t MaxWaitTicks = 100;

    GroundRTT(int32_t width, int32_t height);
    ~GroundRTT();

    // The scene placed a background: the ground box, the side, the materials, the camera hook.
    void OnLoadBackground(SceneData& scene, Background* bg, Host::Camera* camera);
    void UpdateMaterial(Background* bg);
    void OnClearBackground();
    void ResetGround() { mGroundDrawn = false; }
    // After each battle tick, drawn or not: marks queued more than MaxWaitTicks ago are dropped.
    void OnBattleTick(int32_t tick);
    // Queues one quad given in world positions; the caller's vertices keep their world positions.
    void EnqueueRender(std::shared_ptr<const Host::Material> material, int32_t layout, const UberVertex& v1,
                       const UberVertex& v2, const UberVertex& v3, const UberVertex& v4,
                       Host::PropertyBlock properties = {});
    // Before the main camera renders: the ground painted when needed, then the queued quads.
    void OnBeforeCameraRender();
    // World to the texture's clip space, height ignored: clamped to [-1, 1], both axes mirrored on the
    // top side (the texture's origin is at the bottom here).
    Host::Vector3 GetClipPos(Host::Vector3 pos) const;
    // The ground box directly (tests and tools).
    void SetBounds(Host::Vector3 center, Host::Vector3 extents, bool topSide);

    const std::shared_ptr<Host::RenderTexture>& Texture() const { return mRTT; }
    std::shared_ptr<const Host::Material> TrackTrailMat() const { return mTrackTrailMat; }
    std::shared_ptr<const Host::Material> CraterMat() const { return mCraterMat; }
    const std::deque<RenderItem>& RenderQueue() const { return mRenderQueue; }
    bool GroundDrawn() const { return mGroundDrawn; }
    bool TopSide() const { return mTopSide; }

    static void RegisterShaders();

private:
    void StartRendering();
    void DrawGround();
    void DrawRenderItem(const RenderItem& item);
    void FinishRendering();

    std::shared_ptr<Host::RenderTexture> mRTT;
    bool mTopSide = false;
    Host::Vector3 mBBCenter;
    Host::Vector3 mBBSize{1, 1, 1};
    std::shared_ptr<Host::Material> mGroundMat;
    std::shared_ptr<Host::Material> mTrackTrailMat;
    std::shared_ptr<Host::Material> mCraterMat;
    Host::PropertyBlock mGroundProps;
    Host::Drawable* mGroundPlane = nullptr;
    Host::Ref<Host::Camera> mCamera;  // the camera may go first
    bool mGroundDrawn = false;
    std::deque<RenderItem> mRenderQueue;
    int32_t mTick = 0;
};

// On explosion effects: one crater quad into the ground texture, after a delay.
class CraterSource : public Host::Cloneable<CraterSource>
{
public:
    std::string Texture;  // the crater image's asset name
    float DelaySec = 0;
    float Size = 1;
    float SizeVariation = 0.1f;
    float RotateVariation = 45;
    Host::Color ColorTint{1, 1, 1, 1};
    OSTREL_RECORD(CraterSource, (Texture)(DelaySec)(Size)(SizeVariation)(RotateVariation)(ColorTint))

    // When the effect starts playing: DrawCrater after DelaySec (at once for 0), into the scene's
    // ground texture (nothing without a scene).
    void Init();
    void Init(GroundRTT* ground);
    void DrawCrater();

private:
    GroundRTT* mGround = nullptr;
};

// On the track or wheel anchors of vehicle models: the trail behind the vehicle, in steps of at least a
// third of a world unit, swaying with the first source of its siblings.
class TrackTrailSource : public Host::Cloneable<TrackTrailSource>
{
public:
    static constexpr float ThresholdDist = 1.0f / 3.0f;
    static constexpr float TextureRepeat = 3;

    class OffsetParam
    {
    public:
        static constexpr float OffsetFreq = 0.1f;
        static constexpr float OffsetAmount = 0.1f;
        float Update();
        float Value() const { return mCurr; }

    private:
        float mOffsetA = 0;
        float mOffsetB = 0;
        float mOffsetAlpha = 0;
        float mCurr = 0;
        int32_t mSign = 1;
    };

    float TrackWidth = 0.2f;
    OSTREL_RECORD(TrackTrailSource, (TrackWidth))

    // Binds to the scene's ground texture, shaded along the scene's adjusted light direction.
    void Init(UnitInstance* inst);
    // inst may be none (tests and tools): the trail then starts along the world's forward axis.
    void Init(UnitInstance* inst, GroundRTT* ground, Host::Vector3 lightDir, bool leftLight);
    void Disable();
    void UpdateTrack(Host::Vector3 pos, float alpha, bool isHeavy);
    void Test() {}

    const OffsetParam* Offset() const { return mOffset.get(); }
    TrackTrailSource* FirstTrack() const { return mFirstTrack; }
    int32_t Points() const { return mPoints; }

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    Host::Transform* mTm = nullptr;
    GroundRTT* mGroundRTT = nullptr;
    UnitInstance* mInst = nullptr;
    bool mActive = false;
    Host::Vector3 mLightDir;
    bool mLeftLight = true;
    float mUVDist = 0;
    Host::Vector3 mLastPos;
    bool mHaveLast = false;
    GroundRTT::UberVertex mLastLeft;
    GroundRTT::UberVertex mLastRight;
    TrackTrailSource* mFirstTrack = nullptr;
    std::shared_ptr<OffsetParam> mOffset;
    int32_t mPoints = 0;
};

}  // namespace Torka
