// A standalone crater decal: its own grid mesh around a point of the ground, coloured by the scene's
// probe light map and textured from one cell of the 4 x 4 crater atlas, fading out after its lifetime.
// The battle's own craters are drawn into the ground texture; a decal is for whoever wants one.
#pragma once

#include "Host/HostMath.h"
#include "Host/Material.h"
#include "Scripts/BattleRender/MeshBuilder.h"
#include "Scripts/Share/GameDataRender.h"

#include <memory>

namespace Host {
class MeshDrawable;
class SceneObject;
class Transform;
}  // namespace Host

namespace Torka {

class Crater
{
public:
    static constexpr int32_t CraterImageSlice = 4;

    Crater(Host::Transform* container, const CraterRenderData& craterData, Host::Vector3 pos,
           bool topSideView);
    ~Crater();
    Crater(const Crater&) = delete;
    Crater& operator=(const Crater&) = delete;

    void Init(Host::Vector3 pos, bool topSideView);
    void SetAlpha(float alpha);
    // Advances the fade; true once the decal has faded out. A row whose lifetime and fade-out are both 0
    // never fades.
    bool UpdateLifetime(float dt);
    void Release();

    const MeshBuilder& Builder() const { return mBuilder; }
    const std::shared_ptr<Host::Mesh>& GetMesh() const { return mMesh; }
    Host::SceneObject* Go() const { return mGo; }
    float Alpha() const { return mPropBlock.GetFloat("_Alpha"); }

private:
    Host::SceneObject* mGo = nullptr;
    MeshBuilder mBuilder{true, true};
    std::shared_ptr<Host::Mesh> mMesh;
    Host::MeshDrawable* mRenderer = nullptr;
    Host::PropertyBlock mPropBlock;
    CraterRenderData mCraterData;
    float mElapsed = 0;
};

}  // namespace Torka
