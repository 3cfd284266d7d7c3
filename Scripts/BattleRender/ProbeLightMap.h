// Samples the current background's light, ground and dark maps at a world position: the maps span the
// ground plane's world box, with u along x and v along z; in the top-side view the position is turned by
// a half turn first, so both sides read the same texel for the same place on the picture.
#pragma once

#include "Host/Drawable.h"
#include "Host/HostMath.h"

#include <memory>

namespace Torka {

class Background;

class ProbeLightMap
{
public:
    struct ProbeData
    {
        Host::Color Light{0, 0, 0, 0};
        Host::Color Ground{0, 0, 0, 0};
        Host::Color Dark{0, 0, 0, 0};
    };

    // Clears without a background, a probe map or a ground plane.
    void Set(bool topSideView, const Background* bg);
    void Set(bool topSideView, const Host::Bounds& bound, std::shared_ptr<const Host::Texture> light,
             std::shared_ptr<const Host::Texture> ground, std::shared_ptr<const Host::Texture> dark);
    void Clear();
    ProbeData Sample(Host::Vector3 pos) const;
    void SetLightColor(Host::Color light) { mLightColor = light; }

private:
    bool mTopSideView = false;
    std::shared_ptr<const Host::Texture> mLightProbe;
    std::shared_ptr<const Host::Texture> mGroundProbe;
    std::shared_ptr<const Host::Texture> mDarkProbe;
    Host::Vector3 mBBMin;
    Host::Vector3 mBBSize;
    Host::Color mLightColor{1, 1, 1, 1};
};

}  // namespace Torka
