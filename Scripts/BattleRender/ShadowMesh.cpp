/*
 * Turns the enabled shadow markers into one ground mesh. A marker joins the merger through a
 * postponed call after it is enabled and leaves when disabled or destroyed; in between,
 * UpdateShadows advances its fade, lets the function for its shape compute corners and UVs, and
 * adds them to the mesh builder in the marker's colour. The corner and UV slots are scratch space
 * overwritten by the next marker. Init has to follow enabling, because enabling clears the unit
 * binding.
 */
#include "Scripts/BattleRender/ShadowMesh.h"

#include "Externals/OstrelLib/Engine/LExtenstionScene.h"
#include "Externals/OstrelLib/LMath.h"
#include "Host/Drawable.h"
#include "Host/Rasterizer.h"
#include "Host/Scene.h"
#include "Host/SceneObject.h"
#include "Host/Transform.h"
#include "Host/World.h"
#include "Scripts/BattleRender/RenderServices.h"
#include "Scripts/BattleRender/SceneData.h"
#include "Scripts/BattleRender/UnitInstance.h"
#include "Scripts/BattleRender/UnitMaterial.h"
#include "Scripts/Render/RenderUtil.h"

#include <algorithm>
#include <cmath>

namespace Torka {

namespace {

Host::Vector3 Ground(Host::Vector3 p)
{
    return {p.x, 0, p.z};
}

// The atlas image's alpha shapes the shadow; its colour is the vertex colour's.
Host::Color ShadowShader(const Host::DrawState& s, const Host::Fragment& f)
{
    const float shape = s.mainTex != nullptr ? s.mainTex->SampleBilinear(f.u0, f.v0).a : 1.0f;
    return {f.color.r, f.color.g, f.color.b, f.color.a * shape * s.alpha};
}

}  // namespace

// ---- ShadowMesh ----

ShadowMesh::ShadowMesh(const ShadowMesh& other)
    : Cloneable(other), ShadowImageIndex(other.ShadowImageIndex), ShadowType(other.ShadowType),
      Height(other.Height), Offset(other.Offset), IsNonUnit(other.IsNonUnit)
{
}

ShadowMesh::~ShadowMesh() = default;

void ShadowMesh::OnCreate()
{
    mTm = &GetTransform();
}

void ShadowMesh::Init(UnitInstance* inst)
{
    mInst = inst;
    mUnitMaterial = inst != nullptr ? inst->Material() : nullptr;
}

// Restarts the fade at 0 and drops the former unit, so a marker enabled again stays invisible
// until Init binds it, unless it is a non-unit.
void ShadowMesh::OnEnable()
{
    SceneData* scene = RenderServices::Scene();
    if (scene == nullptr)
        return;
    mInst = nullptr;
    mUnitMaterial = nullptr;
    mCurrAlpha = 0;
    mDestAlpha = 1;
    std::weak_ptr<ShadowMeshMerger> merger = scene->ShadowMerger();
    // Holds the merger weakly, so the call does nothing when the merger is gone by then; mMerger
    // is set only once registration has happened.
    mRegisterCall = OstrelLib::Engine::LExtenstionScene::PostCall(this, [this, merger] {
        if (auto m = merger.lock()) {
            m->Register(this);
            mMerger = m;
        }
    });
}

// Stopping the pending call first keeps it from registering a marker that is already disabled or
// destroyed. A second run, as when OnDestroy follows OnDisable, finds no merger and changes
// nothing.
void ShadowMesh::Leave()
{
    mRegisterCall.Stop();
    if (auto m = mMerger.lock())
        m->Unregister(this);
    mMerger.reset();
}

void ShadowMesh::OnDisable()
{
    if (RenderServices::Scene() != nullptr) {
        mInst = nullptr;
        mUnitMaterial = nullptr;
    }
    Leave();
}

void ShadowMesh::OnDestroy()
{
    Leave();
}

void ShadowMesh::UpdateAlpha()
{
    const float dt = Owner().GetWorld().DeltaTime();
    mCurrAlpha = OstrelLib::LMath::MoveTowardsSpeed(mCurrAlpha, mDestAlpha, 1, dt);
}

// A unit's shadow gets alpha 0 while its object is missing or inactive, though the marker stays
// registered. Otherwise material alpha and own fade multiply: 0.5 and 0.5 give 0.25.
float ShadowMesh::GetAlpha() const
{
    if (IsNonUnit)
        return mCurrAlpha;
    if (mInst == nullptr || mInst->Go() == nullptr || !mInst->Go()->ActiveInHierarchy())
        return 0;
    if (mUnitMaterial != nullptr)
        return mUnitMaterial->Alpha() * mCurrAlpha;
    return mCurrAlpha;
}

// ---- ShadowMeshMerger ----

void ShadowMeshMerger::RegisterShader()
{
    Host::Shaders::Register("Shadow", &ShadowShader);
}

ShadowMeshMerger::ShadowMeshMerger(SceneData* sceneData, Host::Scene& scene) : mSceneData(sceneData)
{
    BindShadowMerger(scene);
    mBuilder.SetCapacity(256);
    mBuilder.SetTriangleCapacity(128);
}

void ShadowMeshMerger::BindShadowMerger(Host::Scene& scene)
{
    // The scene's root of that name; the loaded templates kept in the scene hold one as well.
    mGo = scene.Find(ShadowMergerName);
    if (mGo == nullptr)
        mGo = scene.FindByName(ShadowMergerName);
    if (mGo == nullptr)
        return;
    auto* drawable = mGo->GetComponent<Host::MeshDrawable>();
    if (drawable == nullptr)
        drawable = &mGo->AddComponent<Host::MeshDrawable>();
    mMesh = std::make_shared<Host::Mesh>();
    mMesh->name = ShadowMergerName;
    drawable->SetSharedMesh(mMesh);
}

Host::Vector3 ShadowMeshMerger::LightDir() const
{
    return mSceneData != nullptr ? mSceneData->LightDir() : Host::Vector3(0, 1, 0);
}

// Rebuilding from the empty set empties the mesh at once. Markers keep their merger, and their
// later Unregister finds nothing to erase.
void ShadowMeshMerger::Clean()
{
    mShadows.clear();
    UpdateShadows();
}

void ShadowMeshMerger::UpdateShadows()
{
    // Without a bound mesh the fades do not advance either.
    if (!mMesh)
        return;
    mBuilder.Clear();
    for (ShadowMesh* shadow : mShadows) {
        shadow->UpdateAlpha();
        switch (shadow->ShadowType) {
        case ShadowMesh::Type::Simple:
        case ShadowMesh::Type::TankBody:
        case ShadowMesh::Type::Infantry: {
            if (shadow->ShadowType == ShadowMesh::Type::Simple)
                BuildSimpleShadow(*shadow);
            else if (shadow->ShadowType == ShadowMesh::Type::TankBody)
                BuildTankShadow(*shadow);
            else
                BuildInfantryShadow(*shadow);
            BuildUV(shadow->ShadowImageIndex);
            const OstrelLib::LColor32 c = CalcShadowColor(*shadow);
            const int32_t first = mBuilder.VertexCount();
            for (std::size_t k = 0; k < 4; ++k)
                mBuilder.AddVertex(mTempPos[k], mTempUV[k], c);
            mBuilder.AddTriangle(first, first + 1, first + 2);
            mBuilder.AddTriangle(first + 2, first + 1, first + 3);
            break;
        }
        case ShadowMesh::Type::TankBody2:
            BuildTankShadow2(*shadow, CalcShadowColor(*shadow));
            break;
        default:
            break;
        }
    }
    mBuilder.ApplyToMesh(*mMesh);
}

// Row 0 is at the top of the atlas, so v counts down from 1. Image 18 is column 2, row 1: u =
// 0.125, v = 0.9375.
void ShadowMeshMerger::BuildUV(int32_t imageIndex)
{
    constexpr float cell = 1.0f / ShadowImageSlice;
    const float u = static_cast<float>(imageIndex % ShadowImageSlice) * cell;
    const float v = 1 - static_cast<float>(imageIndex / ShadowImageSlice) * cell;
    mTempUV[0] = {u, v};
    mTempUV[1] = {u + cell, v};
    mTempUV[2] = {u, v - cell};
    mTempUV[3] = {u + cell, v - cell};
}

// The shadow fades over 3 units of height, above or below the ground: at 1.5 the factor is 0.5,
// which with marker alpha 1 and the default colour alpha 0.5 gives 0.25.
OstrelLib::LColor32 ShadowMeshMerger::CalcShadowColor(const ShadowMesh& shadow) const
{
    const float h = std::fabs(shadow.Tm().Position().y);
    const float a = OstrelLib::LMath::RatioToValue(h, 0, 3, 1, 0);
    const Host::Color c = mBgShadowColor;
    return {RenderUtil::VertexChannel(c.r), RenderUtil::VertexChannel(c.g), RenderUtil::VertexChannel(c.b),
            RenderUtil::VertexChannel(a * shadow.GetAlpha() * c.a)};
}

// Slides each corner along the light until y is 0. A corner at (0, 2, 0) with light (-1, 1, 0)
// lands at x = 0 - 2 * -1 / 1 = 2. The light's y must not be 0; its sign cancels out.
void ShadowMeshMerger::BuildSimpleShadow(const ShadowMesh& shadow)
{
    const Host::Vector3 l = LightDir();
    const Host::Transform& tm = shadow.Tm();
    const Host::Vector3 corners[4] = {{-1, -1, 0}, {1, -1, 0}, {-1, 1, 0}, {1, 1, 0}};
    for (std::size_t k = 0; k < 4; ++k) {
        const Host::Vector3 p = tm.TransformPoint(corners[k]);
        mTempPos[k] = {p.x - p.y * l.x / l.y, 0, p.z - p.y * l.z / l.y};
    }
}

// Works in the marker's own plane: the square from -1 to 1 is stretched on the side away from the
// light, and Offset then shifts both edges. With sx = 0.5 and Offset 0, x runs from -1 to 1.5;
// with Offset 1, from -0.5 to 2.
void ShadowMeshMerger::BuildTankShadow(const ShadowMesh& shadow)
{
    const Host::Transform& tm = shadow.Tm();
    const Host::Vector3 v = tm.InverseTransformDirection(LightDir());
    const float sx = shadow.Height * -v.x;
    const float sy = shadow.Height * -v.y;
    const float x0 = (sx > 0 ? -1 : sx - 1) + sx * shadow.Offset;
    const float x1 = (sx > 0 ? sx + 1 : 1) + sx * shadow.Offset;
    const float y0 = (sy > 0 ? -1 : sy - 1) + sy * shadow.Offset;
    const float y1 = (sy > 0 ? sy + 1 : 1) + sy * shadow.Offset;
    mTempPos[0] = Ground(tm.TransformPoint({x0, y0, 0}));
    mTempPos[1] = Ground(tm.TransformPoint({x1, y0, 0}));
    mTempPos[2] = Ground(tm.TransformPoint({x0, y1, 0}));
    mTempPos[3] = Ground(tm.TransformPoint({x1, y1, 0}));
}

// gx and gz are the ground distance the shadow travels per unit of height. G is the near end and T
// the far end, both padded by s. With light (-1, 1, 0), scale 1, Height 1, Offset 0 and the marker
// at the origin, x spans -1 to 2 and z -1 to 1.
void ShadowMeshMerger::BuildInfantryShadow(const ShadowMesh& shadow)
{
    const Host::Transform& tm = shadow.Tm();
    const Host::Vector3 l = LightDir();
    const float s = tm.LossyScale().x;
    const Host::Vector3 p = tm.Position();
    const float gx = l.x / -l.y;
    const float gz = l.z / -l.y;
    const float len = std::sqrt(gx * gx + gz * gz);
    // Avoids dividing by a length near 0 under a light from straight above; the quad then shrinks
    // to a point.
    const float nx = len > 0.00001f ? gx / len : 0.0f;
    const float nz = len > 0.00001f ? gz / len : 0.0f;
    const float Gx = p.x + gx * (p.y + shadow.Offset);
    const float Gz = p.z + gz * (p.y + shadow.Offset);
    const float Tx = Gx + gx * s * shadow.Height;
    const float Tz = Gz + gz * s * shadow.Height;
    const float Fx = s * nx, Fz = s * nz;
    const float Rx = s * nz, Rz = s * -nx;
    mTempPos[0] = {Tx + Fx - Rx, 0, Tz + Fz - Rz};
    mTempPos[1] = {Tx + Fx + Rx, 0, Tz + Fz + Rz};
    mTempPos[2] = {Gx - Fx - Rx, 0, Gz - Fz - Rz};
    mTempPos[3] = {Gx - Fx + Rx, 0, Gz - Fz + Rz};
}

void ShadowMeshMerger::BuildTankShadow2(const ShadowMesh& shadow, OstrelLib::LColor32 color)
{
    // The ring of twelve from the lower left corner, then the inner square; a point's grid column and
    // row (0..3 for -1.1, -1, 1, 1.1).
    static constexpr int32_t kCol[16] = {0, 1, 2, 3, 3, 3, 3, 2, 1, 0, 0, 0, 1, 2, 1, 2};
    static constexpr int32_t kRow[16] = {0, 0, 0, 0, 1, 2, 3, 3, 3, 3, 2, 1, 1, 1, 2, 2};
    static constexpr float kGrid[4] = {-1.1f, -1, 1, 1.1f};
    static constexpr float kUVStep[4] = {0, 1.0f / 64, 3.0f / 64, 1.0f / 16};
    const Host::Transform& tm = shadow.Tm();
    const Host::Vector3 v = tm.InverseTransformDirection(-LightDir());
    const float vx = v.x;
    const float vy = v.y;
    for (std::size_t i = 0; i < 16; ++i)
        mTempPos[i] = {kGrid[kCol[i]], kGrid[kRow[i]], 0};
    // k is the ring corner the shadow falls towards: 6 for both components positive, 9 for y only,
    // 3 for x only, else 0. The loop below moves the seven points of the two sides meeting there.
    const int32_t k = vx > 0 && vy > 0 ? 6 : vy > 0 ? 9 : vx > 0 ? 3 : 0;
    // k - 3 can be negative and % keeps the sign, hence the added 12: -3 becomes 9.
    auto ring = [](int32_t i) { return static_cast<std::size_t>(((i % 12) + 12) % 12); };
    for (int32_t i = k - 3; i <= k + 3; ++i) {
        mTempPos[ring(i)].x += vx;
        mTempPos[ring(i)].y += vy;
    }
    // The corner's two neighbours get one component back, so they stay in line with the inner
    // square and the corner cell remains a rectangle. With vx = 0.5 and vy = 0.25, k is 6: point 6
    // goes to (1.6, 1.35), point 7 to (1, 1.35) and point 5 to (1.6, 1).
    if ((vx > 0) == (vy > 0)) {
        mTempPos[ring(k + 1)].x -= vx;
        mTempPos[ring(k - 1)].y -= vy;
    } else {
        mTempPos[ring(k + 1)].y -= vy;
        mTempPos[ring(k - 1)].x -= vx;
    }
    constexpr float cell = 1.0f / ShadowImageSlice;
    const int32_t index = shadow.ShadowImageIndex;
    const float u = static_cast<float>(index % ShadowImageSlice) * cell;
    const float vv = 1 - static_cast<float>(index / ShadowImageSlice) * cell;
    const int32_t first = mBuilder.VertexCount();
    for (std::size_t i = 0; i < 16; ++i) {
        // UVs ignore the shift, so the moved border cells stretch their part of the image; the
        // steps split it into a quarter, a half and a quarter.
        mTempUV[i] = {u + kUVStep[kCol[i]], vv - kUVStep[kRow[i]]};
        mBuilder.AddVertex(Ground(tm.TransformPoint(mTempPos[i])), mTempUV[i], color);
    }
    // Gives the vertex number at each grid row and column, since the points are stored as a ring
    // plus the inner square.
    static constexpr int32_t kRows[4][4] = {{0, 1, 2, 3}, {11, 12, 13, 4}, {10, 14, 15, 5}, {9, 8, 7, 6}};
    for (std::size_t r = 0; r < 3; ++r)
        for (std::size_t c = 0; c < 3; ++c) {
            const int32_t tl = first + kRows[r][c], tr = first + kRows[r][c + 1];
            const int32_t bl = first + kRows[r + 1][c], br = first + kRows[r + 1][c + 1];
            mBuilder.AddTriangle(tl, tr, bl);
            mBuilder.AddTriangle(bl, tr, br);
        }
}

}  // namespace Torka
