/*
 * Builds a flat square grid mesh for a pooled scene object and fades it through one material
 * property. The constructor acquires the object, gives its drawable a mesh held here, fills that
 * mesh through Init and sets full alpha. After that the owner steps UpdateLifetime until it gives
 * true and then calls Release, since destruction alone does not hand the object back. Without a
 * pooled object the mesh is still built and the alpha still kept, but nothing is drawn.
 */
#include "Scripts/BattleRender/Crater.h"

#include "Externals/OstrelLib/LMath.h"
#include "Externals/OstrelLib/LRandom.h"
#include "Host/Drawable.h"
#include "Host/SceneObject.h"
#include "Scripts/BattleRender/ObjectPool.h"
#include "Scripts/BattleRender/ProbeLightMap.h"
#include "Scripts/BattleRender/RenderServices.h"
#include "Scripts/BattleRender/SceneData.h"
#include "Scripts/Render/RenderUtil.h"

#include <algorithm>
#include <cmath>

namespace Torka {

namespace {

}  // namespace

Crater::Crater(Host::Transform* container, const CraterRenderData& craterData, Host::Vector3 pos,
               bool topSideView)
    : mCraterData(craterData)
{
    if (ObjectPool* pool = RenderServices::Pool())
        mGo = pool->AcquireObject("Misc/Crater", container);
    mMesh = std::make_shared<Host::Mesh>();
    if (mGo != nullptr) {
        mRenderer = mGo->GetComponent<Host::MeshDrawable>();
        if (mRenderer == nullptr)
            mRenderer = &mGo->AddComponent<Host::MeshDrawable>();
        mRenderer->SetSharedMesh(mMesh);
    }
    Init(pos, topSideView);
    SetAlpha(1);
}

Crater::~Crater() = default;

void Crater::Init(Host::Vector3 pos, bool topSideView)
{
    // The grid's half-width is two thirds of the row's radius and its density follows the size. A
    // radius of 3 gives r = 2 and n = 4, so 11 by 11 vertices spanning -2 to 2 around pos.
    const float r = mCraterData.radius * 2.0f / 3.0f;
    const int32_t n = OstrelLib::LMath::Round(2 * r);
    const int32_t image = RenderServices::Random().RandInt(
        mCraterData.imageStart, mCraterData.imageStart + mCraterData.imageCount - 1);
    const float cell = 1.0f / CraterImageSlice;
    // Seen from the top side, the cell is read from its far corner backwards, which turns the
    // image by half a turn. Image 6 covers u 0.5 to 0.75 and v 0.25 to 0.5; from the top side u
    // runs from 0.75 down to 0.5.
    const float sigma = topSideView ? -cell : cell;
    const float uc = static_cast<float>(image % CraterImageSlice) * cell + (topSideView ? cell : 0.0f);
    const float vc = static_cast<float>(image / CraterImageSlice) * cell + (topSideView ? cell : 0.0f);
    const SceneData* scene = RenderServices::Scene();
    mBuilder.Clear();
    const float side = static_cast<float>(n + 1);
    for (int32_t i = n + 1; i >= -(n + 1); --i) {
        for (int32_t j = -(n + 1); j <= n + 1; ++j) {
            const float fj = static_cast<float>(j) / side;
            const float fi = static_cast<float>(i) / side;
            const Host::Vector3 p(pos.x + r * fj, pos.y, pos.z + r * fi);
            Host::Color light{0, 0, 0, 0};
            if (scene != nullptr)
                light = scene->ProbeMap().Sample(p).Light;
            const OstrelLib::LColor32 color{
                RenderUtil::VertexChannel(light.r), RenderUtil::VertexChannel(light.g),
                RenderUtil::VertexChannel(light.b), RenderUtil::VertexChannel(light.a * 0.4f)};
            const Host::TexCoord uv{uc + sigma * (fj * 0.5f + 0.5f), vc + sigma * (fi * 0.5f + 0.5f)};
            mBuilder.AddVertex(p, uv, color);
        }
    }
    // Vertices were added row by row, m to a row, so c + 1 is the next column and c + m the next
    // row. This must match the bounds of the loops above.
    const int32_t m = 2 * n + 3;
    for (int32_t k = 0; k <= 2 * n + 1; ++k)
        for (int32_t c = 0; c <= 2 * n + 1; ++c)
            mBuilder.AddQuad(k * m + c, k * m + c + 1, k * m + c + m, k * m + c + m + 1);
    mBuilder.ApplyToMesh(*mMesh);
}

void Crater::SetAlpha(float alpha)
{
    mPropBlock.SetFloat("_Alpha", alpha);
    if (mRenderer != nullptr)
        mRenderer->SetPropertyBlock(mPropBlock);
}

bool Crater::UpdateLifetime(float dt)
{
    const float lifetime = mCraterData.lifetime;
    const float end = lifetime + mCraterData.fadeout;
    if (end == 0)
        return false;
    // With a lifetime of 10 and a fade-out of 2, an elapsed time of 11 gives alpha 0.5.
    mElapsed += dt;
    const float alpha = OstrelLib::LMath::RatioToValue(mElapsed, lifetime, end, 1, 0);
    SetAlpha(alpha);
    return alpha < 0.001f;
}

void Crater::Release()
{
    if (mGo == nullptr)
        return;
    // The mesh is detached before the object goes back, so that its next user does not start with
    // this crater's mesh. A second call finds mGo null and does nothing.
    if (mRenderer != nullptr)
        mRenderer->SetSharedMesh(nullptr);
    mMesh.reset();
    if (ObjectPool* pool = RenderServices::Pool())
        pool->ReleaseObject(mGo);
    mGo = nullptr;
    mRenderer = nullptr;
}

}  // namespace Torka
