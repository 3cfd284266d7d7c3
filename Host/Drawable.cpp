#include "Host/Drawable.h"

#include <algorithm>
#include <limits>

#include "Host/AssetStore.h"
#include "Host/SceneObject.h"

namespace Host {

std::shared_ptr<const Host::Material> Drawable::SharedMaterial() const
{
    if (mMaterial)
        return mMaterial;
    if (Material.empty())
        return nullptr;
    if (mLoadedName != Material) {
        mLoaded = AssetStore::BuiltIn().Load<Host::Material>(Material);
        mLoadedName = Material;
    }
    return mLoaded;
}

Bounds Drawable::WorldBounds() const
{
    std::vector<Part> parts;
    CollectParts(parts);
    constexpr float inf = std::numeric_limits<float>::infinity();
    Vector3 lo{inf, inf, inf};
    Vector3 hi{-inf, -inf, -inf};
    for (const Part& part : parts)
        for (Vector3 p : part.mesh->positions) {
            const Vector3 w = part.localToWorld.MultiplyPoint3x4(p);
            lo = {std::min(lo.x, w.x), std::min(lo.y, w.y), std::min(lo.z, w.z)};
            hi = {std::max(hi.x, w.x), std::max(hi.y, w.y), std::max(hi.z, w.z)};
        }
    if (lo.x > hi.x)
        return {Owner().GetTransform().Position(), {}};
    return Bounds::FromMinMax(lo, hi);
}

std::shared_ptr<const Host::Mesh> MeshDrawable::SharedMesh() const
{
    if (mMesh)
        return mMesh;
    if (Mesh.empty())
        return nullptr;
    if (mLoadedName != Mesh) {
        mLoaded = AssetStore::BuiltIn().Load<Host::Mesh>(Mesh);
        mLoadedName = Mesh;
    }
    return mLoaded;
}

void MeshDrawable::CollectParts(std::vector<Part>& out) const
{
    if (auto mesh = SharedMesh())
        out.push_back({mesh.get(), Owner().GetTransform().LocalToWorldMatrix(), nullptr, Color{}});
}

void RigidPartsDrawable::CollectParts(std::vector<Part>& out) const
{
    const Transform* root = Owner().GetTransform().Find(RootBone);
    if (root == nullptr)
        return;
    for (const RigidPart& part : Parts) {
        const Transform* bone = root->Find(part.Bone);
        auto mesh = AssetStore::BuiltIn().Load<Host::Mesh>(part.Mesh);
        if (bone != nullptr && mesh)
            out.push_back({mesh.get(), bone->LocalToWorldMatrix(), nullptr, Color{}});
    }
}

void SpriteDrawable::CollectParts(std::vector<Part>& out) const
{
    auto atlas = Atlas.empty() ? nullptr : AssetStore::BuiltIn().Load<SpriteAtlas>(Atlas);
    if (!atlas)
        return;
    const auto rect = atlas->Find(Sprite());
    if (!rect)
        return;
    const auto tw = static_cast<float>(atlas->texture->width);
    const auto th = static_cast<float>(atlas->texture->height);
    const float u0 = static_cast<float>(rect->x) / tw;
    const float u1 = static_cast<float>(rect->x + rect->width) / tw;
    const float v1 = 1.0f - static_cast<float>(rect->y) / th;
    const float v0 = 1.0f - static_cast<float>(rect->y + rect->height) / th;
    if (!mQuad)
        mQuad = std::make_shared<Host::Mesh>();
    const float hw = Width * 0.5f;
    const float hh = Height * 0.5f;
    mQuad->positions = {{-hw, -hh, 0}, {-hw, hh, 0}, {hw, hh, 0}, {hw, -hh, 0}};
    mQuad->uv0 = {{u0, v0}, {u0, v1}, {u1, v1}, {u1, v0}};
    mQuad->subMeshes = {{0, 1, 2, 0, 2, 3}};
    out.push_back({mQuad.get(), Owner().GetTransform().LocalToWorldMatrix(), atlas->texture, GetColor()});
}

}  // namespace Host
