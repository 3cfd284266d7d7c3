/*
 * Paints the ground once into a render texture and then adds crater and track quads on top, so
 * that marks stay without being drawn again each frame. Sources hand world-space quads to
 * EnqueueRender, which maps them to clip space with the current bounds and stamps them with the
 * battle tick. A camera hook, set when a background loads and removed when it is cleared or the
 * object dies, empties the queue just before the camera renders. Bounds must therefore be in place
 * before anything is queued. A crater is one delayed quad, while a trail is a chain of quads
 * sharing their edges.
 */
#include "Scripts/BattleRender/GroundRTT.h"

#include "Externals/OstrelLib/Engine/LAssetBundle.h"
#include "Externals/OstrelLib/Engine/LExtenstionScene.h"
#include "Externals/OstrelLib/LMath.h"
#include "Externals/OstrelLib/LRandom.h"
#include "Host/AssetStore.h"
#include "Host/Camera.h"
#include "Host/Drawable.h"
#include "Host/SceneObject.h"
#include "Host/Transform.h"
#include "Scripts/Battle/Component/ActorComp.h"
#include "Scripts/BattleRender/Background.h"
#include "Scripts/BattleRender/RenderServices.h"
#include "Scripts/BattleRender/SceneData.h"
#include "Scripts/BattleRender/UnitInstance.h"
#include "Scripts/BattleRender/UnitMaterial.h"

#include <algorithm>
#include <cmath>

namespace Torka {

namespace {

// The render texture's own pixels, shared rather than copied: the ground plane shows the texture as it
// stands whenever it is drawn.
std::shared_ptr<const Host::Texture> LiveTexture(const std::shared_ptr<Host::RenderTexture>& rtt)
{
    // The pointer aims at the colour buffer but shares ownership of the render texture, so the
    // pixels stay alive as long as any property block holds them.
    return std::shared_ptr<const Host::Texture>(rtt, &rtt->Target().ColorBuffer());
}

// The materials of the ground, track and crater quads: the assets' own when present, else plain ones
// of the shaders of that name.
std::shared_ptr<Host::Material> MaterialCopy(const char* asset, const char* shader, int32_t queue)
{
    if (Host::AssetStore::BuiltIn().Contains(asset, Host::AssetType::Material))
        if (auto m = OstrelLib::Engine::LAssetBundle::Load<Host::Material>(asset))
            return std::make_shared<Host::Material>(*m);
    // Reached also when the asset is listed but does not load. The queue argument applies only to
    // this plain material; a copied asset keeps its own.
    auto m = std::make_shared<Host::Material>();
    m->SetShader(shader);
    m->SetRenderQueue(queue);
    return m;
}

Host::Color Sample(const Host::Texture* t, const Host::Vector3& uv)
{
    // A missing image reads as white, so a shader that multiplies by a tint shows the bare tint.
    return t != nullptr ? t->SampleBilinear(uv.x, uv.y) : Host::Color{1, 1, 1, 1};
}

// "Ground": the ground image as it is.
Host::Color GroundShader(const Host::Graphics::ImmediateContext& ctx,
                         const Host::Graphics::ImmediateVertex& at)
{
    Host::Color c = Sample(ctx.mainTex, at.uv0);
    // The base layer has to cover what lies beneath it, whatever alpha the image carries.
    c.a = 1;
    return c;
}

// "Crater": the crater image x the tint, blended by its alpha.
Host::Color CraterShader(const Host::Graphics::ImmediateContext& ctx,
                         const Host::Graphics::ImmediateVertex& at)
{
    return Sample(ctx.mainTex, at.uv0) * at.color;
}

// "TrackTrail": a darkening stripe across the trail (u 0..1 over its two columns), lit on one side by
// the shading vector; uv0.z is the trail's alpha.
Host::Color TrackTrailShader(const Host::Graphics::ImmediateContext& ctx,
                             const Host::Graphics::ImmediateVertex& at)
{
    const Host::Color light = ctx.material.GetColor("TrackLightColor");
    const Host::Color dark = ctx.material.GetColor("TrackDarkColor");
    // Two full waves for each unit of v: 1 at v 0, 0 at v 0.25 and 1 again at v 0.5, which gives
    // bars along the trail.
    const float ridge = 0.5f + 0.5f * std::cos(at.uv0.y * 6.2831853f * 2.0f);
    // uv1.y tells how far the trail runs along the light and uv1.z how strongly that counts: 1
    // with weight 0.8 gives 0.9, -1 gives 0.1.
    const float shade = std::clamp(0.5f + 0.5f * at.uv1.y * at.uv1.z, 0.0f, 1.0f);
    const float t = std::clamp(ridge * shade, 0.0f, 1.0f);
    // The trail never covers the ground fully: alpha 1 paints at 0.6, alpha 0.5 at 0.3.
    Host::Color c{dark.r + (light.r - dark.r) * t, dark.g + (light.g - dark.g) * t,
                  dark.b + (light.b - dark.b) * t, std::clamp(at.uv0.z, 0.0f, 1.0f) * 0.6f};
    return c;
}

}  // namespace

// Parts not named in the layout keep the vertex's default values even if they were filled in here;
// the position is passed on in any case.
Host::Graphics::ImmediateVertex GroundRTT::UberVertex::Submit(int32_t layout) const
{
    const auto has = [layout](Layout part) { return (layout & static_cast<int32_t>(part)) != 0; };
    Host::Graphics::ImmediateVertex v;
    if (has(Layout::Color))
        v.color = Color;
    if (has(Layout::UV1))
        v.uv0 = UV1;
    if (has(Layout::UV2))
        v.uv1 = UV2;
    if (has(Layout::UV3))
        v.uv2 = UV3;
    v.pos = Pos;
    return v;
}

void GroundRTT::RegisterShaders()
{
    Host::Graphics::RegisterImmediateShader("Ground", &GroundShader);
    Host::Graphics::RegisterImmediateShader("Crater", &CraterShader);
    Host::Graphics::RegisterImmediateShader("TrackTrail", &TrackTrailShader);
}

GroundRTT::GroundRTT(int32_t width, int32_t height)
    : mRTT(std::make_shared<Host::RenderTexture>(width, height, 0, Host::RenderTextureFormat::ARGB32))
{
    RegisterShaders();
    mRTT->SetFilter(Host::FilterMode::Point);
    mGroundMat = MaterialCopy("Misc/GroundRTT", "Ground", 2000);
    mTrackTrailMat = MaterialCopy("Misc/TrackTrail", "TrackTrail", 3000);
    mCraterMat = MaterialCopy("Misc/CraterMark", "Crater", 3000);
}

// The hook captures this object, so it has to go before the object does. The camera is held by
// reference and may already be gone.
GroundRTT::~GroundRTT()
{
    if (Host::Camera* camera = mCamera.Get())
        Host::Graphics::SetCameraHook(*camera, true, nullptr);
}

// The extents are half sizes, since GetClipPos divides by them to reach -1 and 1; x and z must not
// be 0.
void GroundRTT::SetBounds(Host::Vector3 center, Host::Vector3 extents, bool topSide)
{
    mBBCenter = center;
    mBBSize = extents;
    mTopSide = topSide;
}

void GroundRTT::OnLoadBackground(SceneData& scene, Background* bg, Host::Camera* camera)
{
    mGroundPlane = bg != nullptr ? bg->GroundPlaneRenderer() : nullptr;
    if (mGroundPlane != nullptr) {
        const Host::Bounds box = mGroundPlane->WorldBounds();
        mBBCenter = box.center;
        mBBSize = box.extents;
    }
    mTopSide = scene.TopSideView();
    // Makes the next camera render clear the texture and paint the new ground, which also wipes
    // the marks of the previous one.
    mGroundDrawn = false;
    UpdateMaterial(bg);
    mCamera = camera;
    if (camera != nullptr)
        Host::Graphics::SetCameraHook(*camera, true, [this] { OnBeforeCameraRender(); });
}

void GroundRTT::UpdateMaterial(Background* bg)
{
    if (bg == nullptr)
        return;
    // Starts empty so that a background without a plane or a named texture does not inherit the
    // last one's image.
    mGroundProps = {};
    if (mGroundPlane != nullptr)
        if (const auto material = mGroundPlane->SharedMaterial()) {
            // The name comes from the shared material, not from the plane's property block, whose
            // "_MainTex" DrawGround replaces with the painted texture itself.
            const std::string name = material->GetTexture("_MainTex");
            if (!name.empty())
                mGroundProps.SetTexture("_MainTex",
                                        OstrelLib::Engine::LAssetBundle::Load<Host::Texture>(name));
        }
    mTrackTrailMat->SetColor("TrackLightColor", bg->TrackLightColor);
    mTrackTrailMat->SetColor("TrackDarkColor", bg->TrackDarkColor);
}

void GroundRTT::OnClearBackground()
{
    if (Host::Camera* camera = mCamera.Get())
        Host::Graphics::SetCameraHook(*camera, true, nullptr);
    mCamera = {};
    mGroundPlane = nullptr;
    // Waiting quads were mapped with the old bounds and would land in the wrong place on the next
    // ground.
    mRenderQueue.clear();
}

// With centre 10 and half size 20, x 15 becomes 0.25, or -0.25 when seen from the top side; x 40
// would be 1.5 and is held at 1. Corners are clamped one by one, so a quad reaching past the edge
// is flattened against it.
Host::Vector3 GroundRTT::GetClipPos(Host::Vector3 pos) const
{
    const float cx = std::clamp((pos.x - mBBCenter.x) / mBBSize.x, -1.0f, 1.0f);
    const float cz = std::clamp((pos.z - mBBCenter.z) / mBBSize.z, -1.0f, 1.0f);
    return {mTopSide ? -cx : cx, mTopSide ? -cz : cz, 0};
}

void GroundRTT::EnqueueRender(std::shared_ptr<const Host::Material> material, int32_t layout,
                              const UberVertex& v1, const UberVertex& v2, const UberVertex& v3,
                              const UberVertex& v4, Host::PropertyBlock properties)
{
    // Copies: a track source keeps its vertices, with their world positions, for its next quad.
    RenderItem item{std::move(material), std::move(properties), layout, v1, v2, v3, v4, mTick};
    // The mapping happens now, so a later change of bounds does not move quads already queued.
    for (UberVertex* v : {&item.V1, &item.V2, &item.V3, &item.V4})
        v->Pos = GetClipPos(v->Pos);
    mRenderQueue.push_back(std::move(item));
}

void GroundRTT::OnBattleTick(int32_t tick)
{
    mTick = tick;
    // Keeps the queue from growing while no camera renders. Items are appended with the current
    // tick, so the oldest is in front and the loop can stop at the first one young enough; dropped
    // quads are never painted.
    while (!mRenderQueue.empty() && tick - mRenderQueue.front().Tick > MaxWaitTicks)
        mRenderQueue.pop_front();
}

void GroundRTT::OnBeforeCameraRender()
{
    // With the ground painted and nothing waiting, the texture is already right and the target is
    // not touched.
    if (mGroundDrawn && mRenderQueue.empty())
        return;
    StartRendering();
    if (!mGroundDrawn) {
        Host::Graphics::Clear(false, true, Host::Color{0, 0, 0, 1});
        DrawGround();
        mGroundDrawn = true;
    }
    // Queue order is paint order: later marks lie over earlier ones. The queue is emptied
    // afterwards because painting a translucent quad again each frame would darken it steadily.
    for (const RenderItem& item : mRenderQueue)
        DrawRenderItem(item);
    mRenderQueue.clear();
    FinishRendering();
}

void GroundRTT::StartRendering()
{
    Host::Graphics::SetRenderTarget(mRTT.get());
}

void GroundRTT::DrawGround()
{
    // The texture's origin is at the bottom here: v 0 at the bottom edge.
    const std::vector<Host::Graphics::ImmediateVertex> strip = {
        {{-1, -1, 0}, {1, 1, 1, 1}, {0, 0, 0}, {}, {}},
        {{-1, 1, 0}, {1, 1, 1, 1}, {0, 1, 0}, {}, {}},
        {{1, -1, 0}, {1, 1, 1, 1}, {1, 0, 0}, {}, {}},
        {{1, 1, 0}, {1, 1, 1, 1}, {1, 1, 0}, {}, {}},
    };
    Host::Graphics::DrawTriangleStrip(*mGroundMat, mGroundProps, strip);
    if (mGroundPlane != nullptr) {
        // The block is read, changed in one entry and written back, so the plane's other
        // properties survive.
        Host::PropertyBlock block = mGroundPlane->GetPropertyBlock();
        block.SetTexture("_MainTex", LiveTexture(mRTT));
        mGroundPlane->SetPropertyBlock(block);
    }
}

void GroundRTT::DrawRenderItem(const RenderItem& item)
{
    if (!item.Material)
        return;
    const std::vector<Host::Graphics::ImmediateVertex> strip = {
        item.V1.Submit(item.Layout), item.V2.Submit(item.Layout), item.V3.Submit(item.Layout),
        item.V4.Submit(item.Layout)};
    Host::Graphics::DrawTriangleStrip(*item.Material, item.Properties, strip);
}

void GroundRTT::FinishRendering()
{
    // Only depth is given up. The colours must be kept, as the next pass paints over them instead
    // of starting anew.
    mRTT->DiscardContents(false, true);
    Host::Graphics::SetRenderTarget(nullptr);
    // The ground plane shows the texture as it now stands.
    if (mGroundPlane != nullptr) {
        Host::PropertyBlock block = mGroundPlane->GetPropertyBlock();
        block.SetTexture("_MainTex", LiveTexture(mRTT));
        mGroundPlane->SetPropertyBlock(block);
    }
}

// ---- CraterSource ----

void CraterSource::Init()
{
    SceneData* scene = RenderServices::Scene();
    Init(scene != nullptr ? scene->GetGroundRTT() : nullptr);
}

void CraterSource::Init(GroundRTT* ground)
{
    mGround = ground;
    // Position, size and random turn are read when the delay ends, not now. With no ground,
    // DrawCrater then returns without painting.
    OstrelLib::Engine::LExtenstionScene::DelayedCall(this, DelaySec, [this] { DrawCrater(); });
}

void CraterSource::DrawCrater()
{
    if (mGround == nullptr)
        return;
    const Host::Vector3 p = GetTransform().LocalPosition();
    // s is half the side: 1 with no turn gives corners 1 unit either side of the centre, a 2 x 2
    // quad.
    const float s = Size + RenderServices::Random().RandFloat(-SizeVariation, SizeVariation);
    const float theta =
        RenderServices::Random().RandFloat(-RotateVariation, RotateVariation) * 3.1415927f / 180.0f;
    const float c = s * std::cos(theta);
    const float sn = s * std::sin(theta);
    using V = GroundRTT::UberVertex;
    // Each corner is (±s, ±s) turned by theta in the ground plane. The order is left pair, then
    // right pair, as a triangle strip needs.
    const V v1({p.x - c - sn, p.y, p.z - sn + c}, ColorTint, {0, 0, 0});
    const V v2({p.x - c + sn, p.y, p.z - sn - c}, ColorTint, {0, 1, 0});
    const V v3({p.x + c - sn, p.y, p.z + sn + c}, ColorTint, {1, 0, 0});
    const V v4({p.x + c + sn, p.y, p.z + sn - c}, ColorTint, {1, 1, 0});
    Host::PropertyBlock props;
    if (!Texture.empty())
        props.SetTexture("_MainTex", OstrelLib::Engine::LAssetBundle::Load<Host::Texture>(Texture));
    mGround->EnqueueRender(mGround->CraterMat(), V::PosColorUV, v1, v2, v3, v4, std::move(props));
}

// ---- TrackTrailSource ----

float TrackTrailSource::OffsetParam::Update()
{
    // One step for each trail point: an OffsetFreq of 0.25 takes four points from one offset to
    // the next.
    mOffsetAlpha += OffsetFreq;
    if (mOffsetAlpha >= 1) {
        // The old goal becomes the new start, so the sideways sway has no jump. Goals change side
        // each time and are 50 to 100 % of OffsetAmount: 0.1 gives 0.05 to 0.1, then the same
        // range negative.
        mOffsetA = mOffsetB;
        mOffsetAlpha = 0;
        mOffsetB = RenderServices::Random().RandFloat(0.5f, 1) * static_cast<float>(mSign) * OffsetAmount;
        mSign = -mSign;
    }
    mCurr = OstrelLib::LMath::CosLerp(mOffsetA, mOffsetB, mOffsetAlpha);
    return mCurr;
}

void TrackTrailSource::OnCreate()
{
    // Stays off until Init supplies a unit and a ground, so OnUpdate does not run on unset
    // pointers.
    SetEnabled(false);
    // UpdateTrack divides by the width, so 0 must not remain.
    if (TrackWidth == 0)
        TrackWidth = 0.2f;
}

void TrackTrailSource::Init(UnitInstance* inst)
{
    SceneData* scene = RenderServices::Scene();
    if (scene == nullptr) {
        // With no ground given, the first OnUpdate switches the component off again.
        Init(inst, nullptr, Host::Vector3{0.707f, 0, -0.707f}, true);
        return;
    }
    Init(inst, scene->GetGroundRTT(), scene->AdjustLightDir(true, 0.707f, 0, -0.707f), scene->IsLeftLight());
}

void TrackTrailSource::Init(UnitInstance* inst, GroundRTT* ground, Host::Vector3 lightDir, bool leftLight)
{
    mTm = &GetTransform();
    mInst = inst;
    mGroundRTT = ground;
    mActive = true;
    SetEnabled(true);
    // A random start along the pattern keeps trails from all showing their bars in step.
    mUVDist = RenderServices::Random().RandFloat();
    mHaveLast = false;
    mLightDir = lightDir;
    mLeftLight = leftLight;
    // Sources below one parent share the sway of the first one found, so the tracks of a vehicle
    // shift together; only that first source creates the offset.
    mFirstTrack = this;
    if (Host::SceneObject* parent = Owner().Parent()) {
        const auto sources = parent->GetComponentsInChildren<TrackTrailSource>(true);
        if (!sources.empty())
            mFirstTrack = sources.front();
    }
    if (mFirstTrack == this)
        mOffset = std::make_shared<OffsetParam>();
}

void TrackTrailSource::Disable()
{
    mInst = nullptr;
    mGroundRTT = nullptr;
    mActive = false;
    SetEnabled(false);
}

void TrackTrailSource::OnUpdate()
{
    if (!mActive || mGroundRTT == nullptr || mInst == nullptr) {
        Disable();
        return;
    }
    Host::Vector3 pos = mTm->Position();
    // Height is dropped so that distances and directions are measured on the ground plane alone.
    pos.y = 0;
    // The trail takes the vehicle's own alpha: it fades in and out with the vehicle and a vehicle the
    // viewer cannot see (a cloaked enemy) leaves none.
    const UnitMaterial* material = mInst->Material();
    // The first point has alpha 0, so the trail fades in over its first quad.
    const float alpha = mHaveLast && material != nullptr ? material->Alpha() : 0.0f;
    const ActorComp* actor = mInst->Actor();
    UpdateTrack(pos, alpha, actor != nullptr && actor->UnitType() == UnitType::heavy);
}

void TrackTrailSource::UpdateTrack(Host::Vector3 pos, float alpha, bool isHeavy)
{
    // The first point starts along the vehicle's facing.
    const Host::Transform* viewTm = mInst != nullptr ? mInst->Tm() : nullptr;
    Host::Vector3 delta =
        mHaveLast ? pos - mLastPos : (viewTm != nullptr ? viewTm->Forward() : Host::Vector3(0, 0, 1));
    const float d = delta.Magnitude();
    // mLastPos stays put on a short move, so small steps add up: with a threshold of 0.1 and steps
    // of 0.04, the third step sets a point.
    if (mHaveLast && d < ThresholdDist)
        return;
    float w = TrackWidth * (isHeavy ? 1.0f : 0.5f);
    // v grows with length over full width, w being half of it: d 0.4, w 0.2 and TextureRepeat 2
    // add 0.5. It is computed before the random narrowing below, which would make the pattern
    // spacing jump.
    mUVDist += d / (2 * w) / TextureRepeat;
    float o = 0;
    // Only the first source moves the sway on, once per point of its own; the others read its
    // current value.
    if (mFirstTrack == this && mOffset)
        o = mOffset->Update();
    else if (mFirstTrack != nullptr && mFirstTrack->mOffset)
        o = mFirstTrack->mOffset->Value();
    float left = 0.5f;
    float right = 1;
    float weight = 0.8f;
    // Heavy units use the u range 0 to 0.5, others 0.5 to 1. Heavy trails are also narrowed at
    // random to 65 to 100 % and now and then weakened to 30 to 50 % of their alpha, while others
    // sway half as far.
    if (isHeavy) {
        w *= RenderServices::Random().RandFloat(0.65f, 1);
        if (!RenderServices::Random().Dice(0.8f))
            alpha *= RenderServices::Random().RandFloat(0.3f, 0.5f);
        left = 0;
        right = 0.5f;
        weight = 1;
    } else {
        o *= 0.5f;
    }
    const Host::Vector3 n = d > 0 ? delta * (1 / d) : Host::Vector3(0, 0, 1);
    // The light expressed relative to the travel direction: across it in x, along it in y. Heading
    // (0, 0, 1) with light (0.707, 0, -0.707) gives 0.707 and -0.707; y changes sign when the
    // light is not on the left.
    Host::Vector3 q(n.z * mLightDir.x - n.x * mLightDir.z, Host::Vector3::Dot(n, mLightDir), weight);
    if (!mLeftLight)
        q.y = -q.y;
    // The heading turned a quarter to the right: (0, 0, 1) gives (1, 0, 0). With o 0.05 and w 0.2
    // the edges lie at -0.15 and 0.25 along it.
    const Host::Vector3 side(n.z, 0, -n.x);
    using V = GroundRTT::UberVertex;
    const V newLeft(pos + side * (o - w), Host::Color{0, 0, 0, 0}, {left, mUVDist, alpha}, q, {});
    const V newRight(pos + side * (o + w), Host::Color{0, 0, 0, 0}, {right, mUVDist, alpha}, q, {});
    // A quad without alpha at either end paints nothing: it is not queued.
    if (mHaveLast && mGroundRTT != nullptr && (alpha > 0 || mLastLeft.UV1.z > 0))
        mGroundRTT->EnqueueRender(mGroundRTT->TrackTrailMat(), V::PosUV3, mLastLeft, newLeft, mLastRight,
                                  newRight);
    // Stored even when no quad was queued, so a trail that reappears starts from the latest point
    // instead of bridging the unseen stretch. The next quad reuses these two vertices, which
    // leaves no gap between quads.
    mLastLeft = newLeft;
    mLastRight = newRight;
    mLastPos = pos;
    mHaveLast = true;
    ++mPoints;
}

}  // namespace Torka
