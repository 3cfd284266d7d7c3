/*
 * Turns drawable components into lists of parts, each a mesh pointer with a world matrix, and
 * resolves their materials and meshes by name. An object set in code wins over a named asset, and
 * the last asset loaded is kept until the name changes. Sprites and trails build their geometry in
 * a mesh they own and refill at each collection, so a part's mesh pointer shows the latest
 * collection, not the one it came from.
 */
#include "Host/Drawable.h"

#include <algorithm>
#include <limits>

#include "Host/AssetStore.h"
#include "Host/Camera.h"
#include "Host/SceneObject.h"
#include "Host/World.h"

namespace Host {

std::shared_ptr<const Host::Material> Drawable::SharedMaterial() const
{
    if (mMaterial)
        return mMaterial;
    if (Material.empty())
        return DefaultMaterial();
    // Compares names rather than testing the pointer, so a load that gave null is remembered too
    // and not repeated until Material changes.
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
    // The box starts inverted, so the first vertex sets both corners. With no vertex lo.x stays
    // above hi.x, which the test after the loop takes as empty.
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
    // Null means nothing to show: CollectParts then adds no part.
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
        // Bones and meshes are looked up at each collection, and a missing one drops its own part
        // while the others are still drawn.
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
    // The rect counts rows from the top while v grows upward, hence the flip: y = 0 and height 32
    // in a texture 128 high give v1 = 1 and v0 = 0.75.
    const float v1 = 1.0f - static_cast<float>(rect->y) / th;
    const float v0 = 1.0f - static_cast<float>(rect->y + rect->height) / th;
    if (!mQuad)
        mQuad = std::make_shared<Host::Mesh>();
    const float hw = Width * 0.5f;
    const float hh = Height * 0.5f;
    // Corners run lower left, upper left, upper right, lower right, centred on the object. The UVs
    // follow the same order, and the two triangles share the diagonal from 0 to 2.
    mQuad->positions = {{-hw, -hh, 0}, {-hw, hh, 0}, {hw, hh, 0}, {hw, -hh, 0}};
    mQuad->uv0 = {{u0, v0}, {u0, v1}, {u1, v1}, {u1, v0}};
    mQuad->subMeshes = {{0, 1, 2, 0, 2, 3}};
    out.push_back({mQuad.get(), Owner().GetTransform().LocalToWorldMatrix(), atlas->texture, GetColor()});
}

// ---- Trails

TrailDrawable::TrailDrawable() = default;

// Clone ends up here. The points and the strip mesh are left out, so a clone starts with an empty
// trail and never refills the mesh of its source.
TrailDrawable::TrailDrawable(const TrailDrawable& other)
    : Cloneable(other), Time(other.Time), Width(other.Width), StartColor(other.StartColor),
      EndColor(other.EndColor)
{
}

std::shared_ptr<const Host::Material> TrailDrawable::DefaultMaterial() const
{
    // Built on the first call and then shared by the trails that have no material of their own.
    static const auto material = [] {
        auto m = std::make_shared<Host::Material>("Unlit");
        m->SetRenderQueue(3000);
        m->SetFloat("_SrcBlend", 5);
        m->SetFloat("_DstBlend", 10);
        return m;
    }();
    return material;
}

void TrailDrawable::OnLateUpdate()
{
    const double now = GetWorld().Time();
    const Vector3 here = Owner().GetTransform().Position();
    // Points are stored oldest first. With Time at 0.5, a point taken at 1.0 goes once now passes
    // 1.5.
    std::erase_if(mPoints, [&](const Point& p) { return now - p.time > static_cast<double>(Time); });
    // A resting object adds no points, so its trail runs out as they age. Once the list is empty,
    // the present position starts it again.
    if (mPoints.empty() || Vector3::Distance(mPoints.back().position, here) > 1e-4f)
        mPoints.push_back({here, now});
}

void TrailDrawable::CollectParts(std::vector<Part>& out) const
{
    // Without a camera the strip lies flat, widened along the world's up axis.
    if (mPoints.size() < 2)
        return;
    if (!mStrip)
        mStrip = std::make_shared<Host::Mesh>();
    mStrip->positions.clear();
    for (const Point& p : mPoints)
        for (float side : {-0.5f, 0.5f})
            mStrip->positions.push_back(p.position + Vector3::Up() * (Width * side));
    out.push_back({mStrip.get(), Matrix4x4::Identity(), nullptr, Color{}});
}

void TrailDrawable::CollectParts(std::vector<Part>& out, const Camera& camera) const
{
    const std::size_t n = mPoints.size();
    if (n < 2)
        return;
    if (!mStrip)
        mStrip = std::make_shared<Host::Mesh>();
    Host::Mesh& strip = *mStrip;
    strip.positions.clear();
    strip.uv0.clear();
    strip.colors.clear();
    // Positions, UVs and colours each get two entries per point below, so one index serves all
    // three.
    strip.subMeshes.assign(1, {});
    const Vector3 eye = camera.Owner().GetTransform().Position();
    for (std::size_t i = 0; i < n; ++i) {
        const Vector3 p = mPoints[i].position;
        // The direction runs from the previous point to the next, with the point itself standing
        // in at either end: of 4 points, i = 0 uses 0 and 1, i = 3 uses 2 and 3.
        const Vector3 along =
            (mPoints[i == n - 1 ? i : i + 1].position - mPoints[i == 0 ? 0 : i - 1].position).Normalized();
        // Perpendicular to both the path and the line from the eye, so the strip shows its width
        // to the camera.
        Vector3 side = Vector3::Cross(along, p - eye).Normalized() * (Width * 0.5f);
        // Newest point (the object) at the start colour, oldest at the end colour.
        const float t = n > 1 ? 1.0f - static_cast<float>(i) / static_cast<float>(n - 1) : 0.0f;
        // With 5 points, i = 1 gives t = 0.75, three quarters of the way to EndColor.
        const Color c{
            StartColor.r + (EndColor.r - StartColor.r) * t, StartColor.g + (EndColor.g - StartColor.g) * t,
            StartColor.b + (EndColor.b - StartColor.b) * t, StartColor.a + (EndColor.a - StartColor.a) * t};
        strip.positions.push_back(p - side);
        strip.positions.push_back(p + side);
        strip.uv0.push_back({t, 0});
        strip.uv0.push_back({t, 1});
        strip.colors.push_back(c);
        strip.colors.push_back(c);
        if (i + 1 < n) {
            // Point i owns vertices 2i and 2i + 1. For i = 1 the triangles are 2, 3, 5 and 2, 5,
            // 4, joining it to point 2; the last point begins no segment.
            const auto a = static_cast<int32_t>(2 * i);
            strip.subMeshes[0].insert(strip.subMeshes[0].end(), {a, a + 1, a + 3, a, a + 3, a + 2});
        }
    }
    // The vertices are already in world space, so the object's own matrix must not be applied
    // again.
    out.push_back({mStrip.get(), Matrix4x4::Identity(), nullptr, Color{}});
}

}  // namespace Host
