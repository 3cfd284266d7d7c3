// Merged unit shadows. Every unit model carries ShadowMesh markers on its shadow anchors; the scene's
// ShadowMeshMerger rebuilds, each frame, one mesh holding a quad (or a nine-part patch) on the ground for
// every registered marker, cut from a shadow atlas of 16 x 16 images, so that all shadows of the scene
// are one draw of the object "MergedShadow". Shadows are laid along the scene's light, fade in once
// registered and fade with the unit's alpha and with their height above the ground.
#pragma once

#include "Externals/OstrelLib/Engine/LRoutine.h"
#include "Externals/OstrelLib/LEnum.h"
#include "Externals/OstrelLib/LReflect.h"
#include "Externals/OstrelLib/LUtil.h"
#include "Host/AssetTypes.h"
#include "Host/Component.h"
#include "Host/HostJson.h"
#include "Host/HostMath.h"
#include "Scripts/BattleRender/MeshBuilder.h"

#include <array>
#include <cstdint>
#include <memory>

#include <tsl/ordered_set.h>

namespace Host {
class Scene;
class SceneObject;
class Transform;
}  // namespace Host

namespace Torka {

class SceneData;
class ShadowMeshMerger;
class UnitInstance;
class UnitMaterial;

class ShadowMesh : public Host::Cloneable<ShadowMesh>
{
public:
#define TORKA_SHADOW_TYPE_LIST(X) X(Simple, 0) X(TankBody, 1) X(Infantry, 2) X(TankBody2, 3)
    OSTREL_ENUM_IN_CLASS(Type, int32_t, TORKA_SHADOW_TYPE_LIST)
#undef TORKA_SHADOW_TYPE_LIST

    int32_t ShadowImageIndex = 0;  // atlas image 0..255: column index % 16, row index / 16
    Type ShadowType = Type::Simple;
    float Height = 1;  // stretches the shadow along the light
    float Offset = 0;  // shifts the shadow along the light (per shape)
    bool IsNonUnit = false;
    OSTREL_RECORD(ShadowMesh, (ShadowImageIndex)(ShadowType)(Height)(Offset)(IsNonUnit))

    ShadowMesh() = default;
    ShadowMesh(const ShadowMesh& other);
    ~ShadowMesh() override;

    // Binds to a unit view and its material (after the marker was enabled).
    void Init(UnitInstance* inst);
    // A marker of a model that is not a battle unit (previews): its alpha is its own fade only.
    void InitNonUnit()
    {
        IsNonUnit = true;
    }
    void UpdateAlpha();
    float GetAlpha() const;
    void Fadeout()
    {
        mDestAlpha = 0;
    }

    Host::Transform& Tm() const
    {
        return *mTm;
    }
    float CurrAlpha() const
    {
        return mCurrAlpha;
    }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Leave();

    Host::Transform* mTm = nullptr;
    UnitInstance* mInst = nullptr;
    UnitMaterial* mUnitMaterial = nullptr;
    float mCurrAlpha = 0;
    float mDestAlpha = 1;
    std::weak_ptr<ShadowMeshMerger> mMerger;  // the merger it is registered with (it may go first)
    OstrelLib::Engine::LRoutine mRegisterCall;
};

class ShadowMeshMerger
{
public:
    static constexpr const char* ShadowMergerName = "MergedShadow";
    static constexpr int32_t ShadowImageSlice = 16;

    // Finds the scene's object "MergedShadow" and gives its drawable the merged mesh (a drawable is
    // added when it has none); without that object the merger builds nothing.
    ShadowMeshMerger(SceneData* sceneData, Host::Scene& scene);

    void Register(ShadowMesh* shadow) { mShadows.insert(shadow); }
    void Unregister(ShadowMesh* shadow) { mShadows.erase(shadow); }
    void Init() {}
    // Rebuilds the merged mesh from the registered markers, in the order they registered.
    void UpdateShadows();
    void Clean();
    void SetShadowColor(Host::Color color) { mBgShadowColor = color; }

    // Corner slots 0..3 of the four-corner shapes, on the ground in world space.
    void BuildSimpleShadow(const ShadowMesh& shadow);
    void BuildTankShadow(const ShadowMesh& shadow);
    void BuildInfantryShadow(const ShadowMesh& shadow);
    // Adds its sixteen vertices and eighteen triangles to the builder.
    void BuildTankShadow2(const ShadowMesh& shadow, OstrelLib::LColor32 color);
    // UV slots 0..3 of an atlas image: (u, v), (u + 1/16, v), (u, v - 1/16), (u + 1/16, v - 1/16).
    void BuildUV(int32_t imageIndex);
    OstrelLib::LColor32 CalcShadowColor(const ShadowMesh& shadow) const;

    const std::array<Host::Vector3, 16>& TempPos() const { return mTempPos; }
    const std::array<Host::TexCoord, 16>& TempUV() const { return mTempUV; }
    const MeshBuilder& Builder() const { return mBuilder; }
    const Host::Mesh* Mesh() const { return mMesh.get(); }
    bool IsRegistered(const ShadowMesh* shadow) const
    {
        return mShadows.contains(const_cast<ShadowMesh*>(shadow));
    }
    Host::Color ShadowColor() const { return mBgShadowColor; }

    // The "Shadow" shader: the vertex colour, its alpha times the atlas image's alpha.
    static void RegisterShader();

private:
    void BindShadowMerger(Host::Scene& scene);
    Host::Vector3 LightDir() const;

    SceneData* mSceneData = nullptr;
    Host::SceneObject* mGo = nullptr;
    MeshBuilder mBuilder{true, true};
    std::shared_ptr<Host::Mesh> mMesh;
    Host::Color mBgShadowColor{0, 0, 0, 0.5f};
    tsl::ordered_set<ShadowMesh*> mShadows;
    std::array<Host::TexCoord, 16> mTempUV{};
    std::array<Host::Vector3, 16> mTempPos{};
};

}  // namespace Torka
