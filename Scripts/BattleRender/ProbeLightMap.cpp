/*
 * Keeps the maps and the world box of the ground plane and turns a position into the colours found
 * there. The Set that takes a background collects these inputs and leaves the storing to the other
 * Set. Sample works on what was stored last, and a missing map leaves its colour at all zeros.
 */
#include "Scripts/BattleRender/ProbeLightMap.h"

#include "Externals/OstrelLib/LMath.h"
#include "Scripts/BattleRender/Background.h"

namespace Torka {

void ProbeLightMap::Set(bool topSideView, const Background* bg)
{
    Host::Drawable* plane = bg != nullptr ? bg->GroundPlaneRenderer() : nullptr;
    auto probe = bg != nullptr ? bg->ProbeMapTexture() : nullptr;
    if (plane == nullptr || !probe) {
        Clear();
        return;
    }
    Set(topSideView, plane->WorldBounds(), probe, bg->GroundMapTexture(), bg->DarkColorMapTexture());
}

void ProbeLightMap::Set(bool topSideView, const Host::Bounds& bound,
                        std::shared_ptr<const Host::Texture> light,
                        std::shared_ptr<const Host::Texture> ground,
                        std::shared_ptr<const Host::Texture> dark)
{
    mTopSideView = topSideView;
    mLightProbe = std::move(light);
    mGroundProbe = std::move(ground);
    mDarkProbe = std::move(dark);
    mBBMin = bound.center - bound.extents;
    mBBSize = bound.extents * 2.0f;
}

void ProbeLightMap::Clear()
{
    mLightProbe.reset();
    mGroundProbe.reset();
    mDarkProbe.reset();
}

ProbeLightMap::ProbeData ProbeLightMap::Sample(Host::Vector3 pos) const
{
    const float x = mTopSideView ? -pos.x : pos.x;
    const float z = mTopSideView ? -pos.z : pos.z;
    // With a minimum of -10 and a size of 20, x = 5 gives u = 0.75, or 0.25 in the top-side view.
    // Positions outside the box read the map's edge.
    const float u = OstrelLib::LMath::Saturate((x - mBBMin.x) / mBBSize.x);
    const float v = OstrelLib::LMath::Saturate((z - mBBMin.z) / mBBSize.z);
    ProbeData data;
    if (mLightProbe)
        data.Light = mLightProbe->SampleBilinear(u, v) * mLightColor;
    if (mGroundProbe)
        data.Ground = mGroundProbe->SampleBilinear(u, v);
    if (mDarkProbe)
        data.Dark = mDarkProbe->SampleBilinear(u, v);
    return data;
}

}  // namespace Torka
