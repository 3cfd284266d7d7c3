/*
 * Fits a perspective from an origin onto a plane around a set of bone spheres and stretches a quad
 * over the result. The quad, the plane and the projection material are set first; SetRenderList
 * then copies that material for its drawables and updates the quad's visibility. After the bones
 * move, UpdateProjection rebuilds matrices, bounds and quad pose, and Render must follow it
 * because it reads mWorldToProj. Clear, not the destructor, destroys the quad.
 */
#include "Externals/OstrelLib/Engine/LPlaneProjector.h"

#include "Externals/OstrelLib/Engine/LExtenstionScene.h"
#include "Externals/OstrelLib/Engine/LShaderConst.h"
#include "Externals/OstrelLib/LErrors.h"
#include "Host/Scene.h"
#include "Host/Transform.h"
#include "Host/World.h"

#include <cmath>

namespace OstrelLib::Engine {

namespace {

LVector3 ToL(Host::Vector3 v)
{
    return {v.x, v.y, v.z};
}

Host::Vector3 ToHost(const LVector3& v)
{
    return {v.X, v.Y, v.Z};
}

}  // namespace

// ---- LSphereBounds ----

Host::Vector3 LSphereBounds::GetPivotPos() const
{
    return PivotBone != nullptr ? PivotBone->Position() : Host::Vector3(0, 0, 0);
}

LBoundBox LSphereBounds::GetBounds() const
{
    return GetBounds(Host::Matrix4x4::Identity());
}

// Builds an axis-aligned box in the target frame by adding two opposite corners per sphere;
// spheres without a bone are skipped. The radius is not transformed, so worldToFrame should only
// rotate and move.
LBoundBox LSphereBounds::GetBounds(const Host::Matrix4x4& worldToFrame) const
{
    LBoundBox box = LBoundBox::Empty;
    for (const Sphere& s : Spheres) {
        if (s.Bone == nullptr)
            continue;
        const Host::Vector3 c = worldToFrame.MultiplyPoint3x4(s.Bone->TransformPoint(s.Offset));
        const Host::Vector3 r(s.Radius, s.Radius, s.Radius);
        box.Add(ToL(c - r));
        box.Add(ToL(c + r));
    }
    // The margin widens a lone sphere of radius 1 at the origin from -1..1 to -1.1..1.1 on each
    // axis.
    box.Scale(1.1f);
    return box;
}

bool LSphereBounds::Intersect(const Host::Ray& ray) const
{
    for (const Sphere& s : Spheres) {
        if (s.Bone == nullptr)
            continue;
        const Host::Vector3 toCentre = s.Bone->Position() - ray.origin;
        // For a ray direction of length 1, the cross product's length is the distance from the
        // bone to the ray's line. Comparing squares saves the root, and a line that just touches
        // the sphere does not count.
        const Host::Vector3 across = Host::Vector3::Cross(ray.direction, toCentre);
        if (across.SqrMagnitude() < s.Radius * s.Radius)
            return true;
    }
    return false;
}

// ---- LPlaneProjector ----

LPlaneProjector::~LPlaneProjector() = default;

Host::SceneObject* LPlaneProjector::QuadObject() const
{
    return mQuadObj.Get();
}

void LPlaneProjector::CreateQuadObject(Host::SceneObject* parent,
                                       std::shared_ptr<const Host::Material> quadMaterialTemplate,
                                       int32_t layer)
{
    Host::SceneObject& quad = Host::World::Current().GetScene().CreateObject("PlaneProjQuad", parent);
    quad.GetTransform().SetLocalPosition({0, 0, 0});
    auto mesh = std::make_shared<Host::Mesh>();
    mesh->positions = {{-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}};
    // The corners run left bottom, left top, right bottom, right top. Their v values must follow
    // the same UVStartAtTop rule as TransformToUV, or PivotUV would point at the mirrored height
    // on the quad.
    if (LShaderConst::UVStartAtTop)
        mesh->uv0 = {{0, 1}, {0, 0}, {1, 1}, {1, 0}};
    else
        mesh->uv0 = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
    mesh->subMeshes = {{0, 1, 2, 2, 1, 3}};
    mQuadRenderer = &quad.AddComponent<Host::MeshDrawable>();
    mQuadRenderer->SetSharedMesh(mesh);
    // Stays off until SetRenderList or SetVisible is called after this, whatever mVisible already
    // holds.
    mQuadRenderer->SetEnabled(false);
    // The quad gets its own material because UpdateProjection writes PivotUV into it, and a shared
    // template would pass that value to its other users.
    mQuadMaterial = quadMaterialTemplate ? std::make_shared<Host::Material>(*quadMaterialTemplate)
                                         : std::make_shared<Host::Material>();
    mQuadRenderer->SetSharedMaterial(mQuadMaterial);
    if (layer != 0)
        LExtenstionScene::SetLayerRecusively(quad, layer);
    mQuadObj = &quad;
}

void LPlaneProjector::SetPerspectiveProjection(const LPlane& plane, Host::Vector3 origin)
{
    mProjectOrigin = origin;
    mForward = -plane.normal;
    // With a normal of length 1 this is the origin's signed distance from the plane, and also the
    // plane's z in view space, since the view looks along -normal. Normal (0, 1, 0), distance 0
    // and origin (0, 10, 0) give 10; an origin on the other side gives a negative value.
    mNearZ = plane.distance + Host::Vector3::Dot(plane.normal, origin);
}

void LPlaneProjector::SetOrthogonalProjection(const LPlane& /*targetPlane*/, Host::Vector3 /*projectDir*/)
{
    throw NotImplementedError("LPlaneProjector: orthogonal projection is not implemented");
}

void LPlaneProjector::SetProjectionMaterial(std::shared_ptr<const Host::Material> projectionMaterialTemplate,
                                            Host::Color projectionColor)
{
    mProjectionMaterialTemplate = std::move(projectionMaterialTemplate);
    mProjectionColor = projectionColor;
}

// Takes the list but keeps only a raw pointer to the bounds, so the drawables and the bounds must
// outlive their use here. The projection materials are copied now, so a later
// SetProjectionMaterial takes effect only at the next call with a non-empty list.
void LPlaneProjector::SetRenderList(std::vector<Host::Drawable*> renderList, LSphereBounds* sphereBounds)
{
    mRenderList = std::move(renderList);
    mSphereBounds = sphereBounds;
    if (!mRenderList.empty())
        RebuildCommands();
    SetVisible(mVisible);
}

void LPlaneProjector::RebuildCommands()
{
    mProjectionMaterials.clear();
    for (std::size_t i = 0; i < mRenderList.size(); ++i) {
        // One material per drawable, at the same index as in mRenderList; Render pairs them by
        // that index.
        auto m = mProjectionMaterialTemplate ? std::make_shared<Host::Material>(*mProjectionMaterialTemplate)
                                             : std::make_shared<Host::Material>();
        m->SetColor("ProjectionColor", mProjectionColor);
        mProjectionMaterials.push_back(std::move(m));
    }
}

void LPlaneProjector::SetVisible(bool visible)
{
    // The wish is stored even when the quad cannot show yet, so SetRenderList can apply it again
    // later.
    mVisible = visible;
    if (mQuadRenderer != nullptr)
        mQuadRenderer->SetEnabled(!mRenderList.empty() && mSphereBounds != nullptr && visible);
}

bool LPlaneProjector::QuadShown() const
{
    return mQuadRenderer != nullptr && mQuadRenderer->Enabled();
}

Host::Matrix4x4 LPlaneProjector::WorldToViewMatrix(Host::Vector3 viewPos, Host::Vector3 viewForward,
                                                   Host::Vector3 viewUpward, Host::Vector3 viewRightward)
{
    Host::Matrix4x4 m = Host::Matrix4x4::Identity();
    const Host::Vector3 rows[3] = {viewRightward, viewUpward, viewForward};
    for (int32_t r = 0; r < 3; ++r) {
        m(r, 0) = rows[r].x;
        m(r, 1) = rows[r].y;
        m(r, 2) = rows[r].z;
        // Moves viewPos to the view origin. With forward (0, -1, 0) and viewPos (0, 10, 0) the z
        // row gets 10, so a world point at height 0 has view z 10. The three axes must be
        // perpendicular and of length 1 for distances to be kept.
        m(r, 3) = -Host::Vector3::Dot(rows[r], viewPos);
    }
    return m;
}

Host::Matrix4x4 LPlaneProjector::OffCenterProjectionMatrix(Host::Vector3 leftBottom, Host::Vector3 rightTop,
                                                           float nearZ, float sign)
{
    const float l = leftBottom.x, b = leftBottom.y, r = rightTop.x, t = rightTop.y, n = nearZ, s = sign;
    Host::Matrix4x4 m;
    // After division by w = s * z, x runs from -1 at l to 1 at r on the plane z = n. With l = -1,
    // r = 3, n = 10 and s = 1 the entries are 5 and -0.5, so x = 3 gives (15 - 5) / 10 = 1 and x =
    // -1 gives -1. The width and height must not be zero.
    m(0, 0) = 2 * s * n / (r - l);
    m(1, 1) = 2 * s * n / (t - b);
    m(0, 2) = s * (l + r) / (l - r);
    m(1, 2) = s * (b + t) / (b - t);
    m(3, 2) = s;
    return m;
}

void LPlaneProjector::UpdateProjection()
{
    if (mSphereBounds == nullptr)
        return;
    // When the plane lies behind the origin, view z is negative; the sign keeps w = s * z positive
    // for points on that side.
    const float s = mNearZ < 0 ? -1.0f : 1.0f;
    const Host::Vector3 pivot = mSphereBounds->GetPivotPos();
    const Host::Vector3 d = (pivot - mProjectOrigin) * s;
    // The right axis is perpendicular to the pivot direction, so the pivot has view x 0 and the
    // quad's up axis turns with it around the plane normal.
    Host::Vector3 right = Host::Vector3::Cross(d, mForward);
    right = right.Magnitude() > 1e-5f ? right.Normalized() : Host::Vector3(0, 0, 0);
    const Host::Vector3 up = Host::Vector3::Cross(mForward, right);
    mWorldToView = WorldToViewMatrix(mProjectOrigin, mForward, up, right);
    const LBoundBox box = mSphereBounds->GetBounds(mWorldToView);
    mProjectedBound = LBoundBox::Empty;
    // Four corners are enough: at each of the two depths they hold the smallest and largest x and
    // y, and scaling by a positive factor keeps that order. This relies on the box lying on the
    // same side of the origin as the plane.
    for (const LVector3& c : {box.Min, LVector3(box.Max.X, box.Max.Y, box.Min.Z),
                              LVector3(box.Min.X, box.Min.Y, box.Max.Z), box.Max}) {
        // Similar triangles carry the corner along its line from the origin onto the plane: with
        // mNearZ 10, corner (2, 1, 5) has k = 2 and lands on (4, 2, 10).
        const float k = mNearZ / c.Z;
        mProjectedBound.Add(LVector3(c.X * k, c.Y * k, mNearZ));
    }
    mViewToProj =
        OffCenterProjectionMatrix(ToHost(mProjectedBound.Min), ToHost(mProjectedBound.Max), mNearZ, s);
    mWorldToProj = mViewToProj * mWorldToView;
    UpdateQuadTransform(mProjectedBound, up);
    const Host::Vector3 uv = TransformToUV(pivot);
    mPivotUV = {uv.x, uv.y, 0, 0};
    if (mQuadMaterial)
        mQuadMaterial->SetVector("PivotUV", {uv.x, uv.y, 0});
}

void LPlaneProjector::UpdateQuadTransform(const LBoundBox& projectedBound, Host::Vector3 upward)
{
    Host::SceneObject* quad = mQuadObj.Get();
    if (quad == nullptr)
        return;
    const LVector3 c = projectedBound.Center();
    const LVector3 size = projectedBound.Size();
    Host::Transform& t = quad->GetTransform();
    // The centre is converted from view space back to the world. Taking 0.01 off the view depth
    // lifts the quad off the plane towards the side its normal points to, which keeps the two
    // surfaces from coinciding.
    t.SetPosition(mWorldToView.Inverse().MultiplyPoint3x4({c.X, c.Y, mNearZ - 0.01f}));
    t.SetRotation(Host::Quaternion::LookRotation(mForward, upward));
    // The mesh is 1 by 1, so the size serves directly as the scale; it matches the outline in the
    // world as long as the parents are unscaled.
    t.SetLocalScale({size.X, size.Y, 1});
}

Host::Vector3 LPlaneProjector::TransformToUV(Host::Vector3 pos) const
{
    const Host::Vector3 p = mWorldToProj.MultiplyPoint(pos);
    // Maps -1..1 to 0..1. At the bottom edge p.y = -1 gives v = 0, or 1 when v starts at the top.
    const float u = (p.x + 1) * 0.5f;
    float v = (p.y + 1) * 0.5f;
    if (LShaderConst::UVStartAtTop)
        v = 1 - v;
    return {u, v, 0};
}

void LPlaneProjector::Render()
{
    // Emptied before the early return, so a hidden quad leaves no matrices from an earlier call.
    mProjectionMatrices.clear();
    if (mRenderList.empty() || !QuadShown())
        return;
    for (std::size_t i = 0; i < mRenderList.size() && i < mProjectionMaterials.size(); ++i) {
        const Host::Transform& tm = mRenderList[i]->GetTransform();
        mProjectionMatrices.push_back(mWorldToProj * tm.LocalToWorldMatrix());
    }
}

void LPlaneProjector::Clear()
{
    mProjectionMaterials.clear();
    mQuadMaterial.reset();
    if (Host::SceneObject* quad = mQuadObj.Get())
        quad->GetWorld().GetScene().Destroy(*quad);
    mQuadObj = nullptr;
    // The drawable belongs to the destroyed quad, so this raw pointer must go too; QuadShown is
    // then false and Render yields nothing. The render list, bounds and mVisible are kept.
    mQuadRenderer = nullptr;
}

}  // namespace OstrelLib::Engine
