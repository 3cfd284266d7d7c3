// Three scene components that other code places: the marker of one deploy entrance (shown on every
// entrance a dragged card may use, dimmed when another is selected), the bone chain of the curved arrow
// from an entrance to the touch point, and the small ground patch kept under a rigged figure's body and
// feet.
#pragma once

#include "Externals/OstrelLib/Engine/LRenderTexture.h"
#include "Externals/OstrelLib/LReflect.h"
#include "Externals/OstrelLib/LSpline.h"
#include "Host/Component.h"
#include "Host/Drawable.h"
#include "Host/HostJson.h"
#include "Host/HostMath.h"
#include "Host/Material.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Host {
class SceneObject;
class Transform;
}  // namespace Host

namespace Torka {

class MapEntrance;

class EntranceState : public Host::Cloneable<EntranceState>
{
public:
    static constexpr float AlphaDuration = 0.5f;

    std::string NormalObj;    // path below this object of the marker shown normally (its drawable fades)
    std::string SelectedObj;  // path of the marker shown when selected
    float HideAlpha = 0.3f;
    OSTREL_RECORD(EntranceState, (NormalObj)(SelectedObj)(HideAlpha))

    EntranceState() = default;
    EntranceState(const EntranceState& other);

    // "_Color" = (1, 1, 1, alpha) on the normal marker.
    void SetAlpha(float alpha);
    // Shows the marker on an entrance (a centre entrance shifted towards its half of the field), or hides
    // it for none.
    void SetMapEntrance(const MapEntrance* entrance);
    // The entrance now selected (none: no selection): this one shows its selected marker, the others dim.
    void SetSelected(const MapEntrance* selection);
    void Hide();
    // The fade step towards HideAlpha (dimmed) or 1, at most 2 a second; disables the component on arrival.
    void FrameStep();

    float Alpha() const { return mAlpha; }
    bool IsHidden() const { return mHide; }
    bool IsSelected() const { return mSelected; }
    const MapEntrance* Entrance() const { return mEntrance; }

protected:
    void OnCreate() override;
    void OnUpdate() override { FrameStep(); }

private:
    Host::SceneObject* Child(const std::string& path) const;

    Host::Drawable* mRenderer = nullptr;
    Host::PropertyBlock mPropBlock;
    float mAlpha = 0;
    bool mHide = false;
    bool mSelected = false;
    const MapEntrance* mEntrance = nullptr;
};

class PathwaySpline : public Host::Cloneable<PathwaySpline>
{
public:
    std::string RootTm;              // path below this object, optional: placed at the arrow's start
    std::vector<std::string> Bones;  // paths of the bones along the arrow, at least three
    float ArrowLength = 0.5f;        // world units kept free for the head
    float MaxTensionDist = 5;        // tiles
    float MaxTension = 0.5f;
    OSTREL_RECORD(PathwaySpline, (RootTm)(Bones)(ArrowLength)(MaxTensionDist)(MaxTension))

    PathwaySpline() = default;
    PathwaySpline(const PathwaySpline& other);

    // World positions; dir the entrance direction in degrees: the curve leaves the start along it.
    void Set(Host::Vector3 start, Host::Vector3 end, float dir);
    void Set(Host::Vector3 start, Host::Vector3 end, Host::Vector3 control);
    void SetBoneTm(const OstrelLib::LSpline::ISplineSampler& spline, const std::vector<float>& samplePoints);

    // The curve parameters of the last Set, one per bone.
    const std::vector<float>& SamplePoints() const { return mSamples; }
    Host::Vector3 LastControl() const { return mControl; }

protected:
    void OnCreate() override;

private:
    Host::Transform* Find(const std::string& path) const;

    Host::Vector3 mOffset;
    std::vector<float> mSamples;
    Host::Vector3 mControl;
};

class PlaneAdj : public Host::Cloneable<PlaneAdj>
{
public:
    float BodySize = 0.3f;
    float FootSize = 0.15f;
    OSTREL_RECORD(PlaneAdj, (BodySize)(FootSize))

    static constexpr int32_t VertexCount = 12;

    PlaneAdj() = default;
    PlaneAdj(const PlaneAdj& other);

    void InitMesh();
    // (x, 0.01, z): the point dropped to just above the ground (kept for callers; unused here).
    static Host::Vector3 Project(Host::Vector3 worldPos, Host::Vector3 projDir);
    // Fills the next mesh of the pair from the body and the feet and gives it to the drawable.
    void UpdateMesh();

    Host::Transform* Body() const { return mBody; }
    const Host::Mesh* CurrentMesh() const { return mMesh.Peek().get(); }

protected:
    void OnCreate() override;
    void OnUpdate() override { UpdateMesh(); }

private:
    Host::Transform* mLight = nullptr;
    Host::Transform* mBody = nullptr;
    Host::Transform* mFoot1 = nullptr;
    Host::Transform* mFoot2 = nullptr;
    Host::Transform* mTm = nullptr;
    OstrelLib::Engine::LRRMesh mMesh{2, VertexCount};
    Host::MeshDrawable* mFilter = nullptr;
};

}  // namespace Torka
