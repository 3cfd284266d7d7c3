// Draws a set of renderers (a character's meshes) as seen from a projection origin through a
// perspective fitted tightly around them, and places a quad on a target plane that covers their
// projected outline; the quad's material gets the texture-space position of the character's pivot.
// LSphereBounds describes the character's volume as spheres on bones: the projector's bounds and pivot,
// and ray hits.
#pragma once

#include "Externals/OstrelLib/LBoundBox.h"
#include "Host/Camera.h"
#include "Host/Component.h"
#include "Host/Drawable.h"
#include "Host/HostMath.h"
#include "Host/Material.h"
#include "Host/SceneObject.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Host {
class SceneObject;
class Transform;
}  // namespace Host

namespace OstrelLib::Engine {

class LSphereBounds : public Host::Cloneable<LSphereBounds>
{
public:
    struct Sphere
    {
        Host::Transform* Bone = nullptr;
        Host::Vector3 Offset;  // in the bone's space
        float Radius = 0;
    };
    std::vector<Sphere> Spheres;
    Host::Transform* PivotBone = nullptr;

    Host::Vector3 GetPivotPos() const;
    // The box around every sphere, enlarged by 10 percent about its centre.
    LBoundBox GetBounds() const;
    // The same with each centre taken through the matrix first.
    LBoundBox GetBounds(const Host::Matrix4x4& worldToFrame) const;
    // Some sphere about its bone's position meets the ray's line (on either side of its origin).
    bool Intersect(const Host::Ray& ray) const;
};

// A plane as normal and distance: the points p with dot(normal, p) + distance = 0.
struct LPlane
{
    Host::Vector3 normal{0, 1, 0};
    float distance = 0;
};

class LPlaneProjector
{
public:
    LPlaneProjector() = default;
    LPlaneProjector(const LPlaneProjector&) = delete;
    LPlaneProjector& operator=(const LPlaneProjector&) = delete;
    ~LPlaneProjector();

    // "PlaneProjQuad" under the parent: a unit quad, its drawable disabled, with a copy of the template.
    void CreateQuadObject(Host::SceneObject* parent,
                          std::shared_ptr<const Host::Material> quadMaterialTemplate, int32_t layer);
    void SetPerspectiveProjection(const LPlane& targetPlane, Host::Vector3 projectOrigin);
    // Not implemented (NotImplementedError).
    void SetOrthogonalProjection(const LPlane& targetPlane, Host::Vector3 projectDir);
    void SetProjectionMaterial(std::shared_ptr<const Host::Material> projectionMaterialTemplate,
                               Host::Color projectionColor);
    void SetRenderList(std::vector<Host::Drawable*> renderList, LSphereBounds* sphereBounds);
    // The quad shows exactly when a render list and bounds are set and visible is true.
    void SetVisible(bool visible);
    void UpdateProjection();
    // Each renderer's projection matrix (world to projection x its object to world); nothing without a
    // render list or while the quad is hidden.
    void Render();
    void Clear();

    static Host::Matrix4x4 WorldToViewMatrix(Host::Vector3 viewPos, Host::Vector3 viewForward,
                                             Host::Vector3 viewUpward, Host::Vector3 viewRightward);
    static Host::Matrix4x4 OffCenterProjectionMatrix(Host::Vector3 leftBottom, Host::Vector3 rightTop,
                                                     float nearZ, float sign);
    void UpdateQuadTransform(const LBoundBox& projectedBound, Host::Vector3 upward);
    Host::Vector3 TransformToUV(Host::Vector3 pos) const;

    Host::SceneObject* QuadObject() const;
    const Host::Material* QuadMaterialInstance() const { return mQuadMaterial.get(); }
    const LBoundBox& ProjectedBound() const { return mProjectedBound; }
    const Host::Matrix4x4& WorldToProj() const { return mWorldToProj; }
    const Host::Matrix4x4& ViewToProj() const { return mViewToProj; }
    float NearZ() const { return mNearZ; }
    const std::vector<std::shared_ptr<Host::Material>>& ProjectionMaterials() const
    {
        return mProjectionMaterials;
    }
    const std::vector<Host::Matrix4x4>& ProjectionMatrices() const { return mProjectionMatrices; }
    bool QuadShown() const;

private:
    void RebuildCommands();

    Host::Ref<Host::SceneObject> mQuadObj;
    Host::MeshDrawable* mQuadRenderer = nullptr;
    std::vector<Host::Drawable*> mRenderList;
    std::shared_ptr<const Host::Material> mProjectionMaterialTemplate;
    Host::Color mProjectionColor;
    std::vector<std::shared_ptr<Host::Material>> mProjectionMaterials;
    std::shared_ptr<Host::Material> mQuadMaterial;
    Host::Matrix4x4 mWorldToView = Host::Matrix4x4::Identity();
    Host::Matrix4x4 mViewToProj = Host::Matrix4x4::Identity();
    Host::Matrix4x4 mWorldToProj = Host::Matrix4x4::Identity();
    Host::Vector3 mForward{0, 0, 1};
    Host::Vector3 mProjectOrigin;
    float mNearZ = 0;
    LSphereBounds* mSphereBounds = nullptr;
    bool mVisible = true;
    LBoundBox mProjectedBound;
    std::vector<Host::Matrix4x4> mProjectionMatrices;
    Host::Vector4 mPivotUV;
};

}  // namespace OstrelLib::Engine
