// Drawables: the components that give the rasteriser something to draw. Each names a material (an asset,
// or one set in code), carries a property block whose values win over the material's, a light-map index
// and scale-offset, and lists the meshes it shows with their world matrices:
//   MeshDrawable        one mesh at its object;
//   RigidPartsDrawable  meshes that follow bones below a root bone (a rigid model without skinning);
//   SpriteDrawable      a flat picture from an atlas, a quad facing the camera's forward axis;
//   TrailDrawable       a strip along the path its object took over the last Time seconds.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Externals/OstrelLib/LReflect.h"
#include "Host/AssetTypes.h"
#include "Host/Component.h"
#include "Host/HostJson.h"
#include "Host/HostMath.h"
#include "Host/Material.h"

namespace Host {

class Camera;

// An axis-aligned box by centre and half size.
struct Bounds
{
    Vector3 center;
    Vector3 extents;

    Vector3 Min() const { return center - extents; }
    Vector3 Max() const { return center + extents; }
    Vector3 Size() const { return extents * 2.0f; }
    static Bounds FromMinMax(Vector3 min, Vector3 max) { return {(min + max) * 0.5f, (max - min) * 0.5f}; }
};

class Drawable : public Component
{
public:
    // One mesh to draw with its world matrix; `mainTexture`, when set, stands in for "_MainTex".
    struct Part
    {
        const Mesh* mesh = nullptr;
        Matrix4x4 localToWorld;
        std::shared_ptr<const Texture> mainTexture;
        Color tint;
    };

    std::string Material;  // asset name of the material
    int32_t LightmapIndex = -1;
    Vector4 LightmapScaleOffset{1, 1, 0, 0};
    OSTREL_RECORD(Drawable, (Material)(LightmapIndex)(LightmapScaleOffset))

    // The material set in code, else the asset named by Material (none when it is missing).
    std::shared_ptr<const Host::Material> SharedMaterial() const;
    void SetSharedMaterial(std::shared_ptr<const Host::Material> material)
    {
        mMaterial = std::move(material);
    }

    const PropertyBlock& GetPropertyBlock() const { return mBlock; }
    void SetPropertyBlock(const PropertyBlock& block) { mBlock = block; }

    // The world box around every part (a zero box at the object without parts).
    Bounds WorldBounds() const;
    virtual void CollectParts(std::vector<Part>& out) const = 0;
    // The drawn pieces as seen by a camera; those that face the camera (particles, trails) override it.
    virtual void CollectParts(std::vector<Part>& out, const Camera& /*camera*/) const { CollectParts(out); }

protected:
    Drawable() = default;
    Drawable(const Drawable&) = default;
    // The material drawn when none is set or named (none: not drawn).
    virtual std::shared_ptr<const Host::Material> DefaultMaterial() const { return nullptr; }

private:
    std::shared_ptr<const Host::Material> mMaterial;
    mutable std::shared_ptr<const Host::Material> mLoaded;
    mutable std::string mLoadedName;
    PropertyBlock mBlock;
};

// Shows a mesh (an asset name, or a built-in primitive), or one set in code.
class MeshDrawable : public Cloneable<MeshDrawable, Drawable>
{
public:
    std::string Mesh;
    OSTREL_RECORD_DERIVED(MeshDrawable, Drawable, (Mesh))

    void SetSharedMesh(std::shared_ptr<const Host::Mesh> mesh) { mMesh = std::move(mesh); }
    std::shared_ptr<const Host::Mesh> SharedMesh() const;
    void CollectParts(std::vector<Part>& out) const override;

private:
    std::shared_ptr<const Host::Mesh> mMesh;
    mutable std::shared_ptr<const Host::Mesh> mLoaded;
    mutable std::string mLoadedName;
};

// One rigid part: a mesh that follows the bone at a path below the root bone.
struct RigidPart
{
    std::string Bone;
    std::string Mesh;
    OSTREL_RECORD(RigidPart, (Bone)(Mesh))
};

class RigidPartsDrawable : public Cloneable<RigidPartsDrawable, Drawable>
{
public:
    std::string RootBone;  // path below the object ("" is the object)
    std::vector<RigidPart> Parts;
    OSTREL_RECORD_DERIVED(RigidPartsDrawable, Drawable, (RootBone)(Parts))

    void CollectParts(std::vector<Part>& out) const override;
};

// A flat picture with a tint: what a sprite and a UI image share.
template <class Self, class Base = Component> class FlatPicture : public Cloneable<Self, Base>
{
public:
    const std::string& Sprite() const { return mSprite; }
    void SetSprite(std::string sprite) { mSprite = std::move(sprite); }
    Color GetColor() const { return mColor; }
    void SetColor(Color color) { mColor = color; }

private:
    std::string mSprite;
    Color mColor;
};

// A sprite of an atlas shown in the scene as a quad of Size world units in the object's XY plane.
class SpriteDrawable : public FlatPicture<SpriteDrawable, Drawable>
{
public:
    std::string Atlas;
    float Width = 1;
    float Height = 1;
    OSTREL_RECORD_DERIVED(SpriteDrawable, Drawable, (Atlas)(Width)(Height))

    void CollectParts(std::vector<Part>& out) const override;

private:
    mutable std::shared_ptr<Host::Mesh> mQuad;
};

// A strip behind a moving object: the points it passed over the last Time seconds (one each frame it
// moved), widened across the view to Width, coloured from StartColor at the object to EndColor at the
// oldest point. Drawn with its material, or alpha-blended without one.
class TrailDrawable : public Cloneable<TrailDrawable, Drawable>
{
public:
    float Time = 0.5f;
    float Width = 0.1f;
    Color StartColor{1, 1, 1, 1};
    Color EndColor{1, 1, 1, 0};
    OSTREL_RECORD_DERIVED(TrailDrawable, Drawable, (Time)(Width)(StartColor)(EndColor))

    TrailDrawable();
    TrailDrawable(const TrailDrawable& other);

    // Forgets the points passed so far.
    void Clear() { mPoints.clear(); }
    int32_t PointCount() const { return static_cast<int32_t>(mPoints.size()); }
    void CollectParts(std::vector<Part>& out) const override;
    void CollectParts(std::vector<Part>& out, const Camera& camera) const override;

protected:
    void OnLateUpdate() override;
    std::shared_ptr<const Host::Material> DefaultMaterial() const override;

private:
    struct Point
    {
        Vector3 position;
        double time;
    };
    std::vector<Point> mPoints;
    mutable std::shared_ptr<Host::Mesh> mStrip;
};

}  // namespace Host
