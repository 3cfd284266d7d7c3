/*
 * Places three kinds of ground marker: a fading entrance marker, an arrow bent along a curve by
 * its bones, and a flat patch spread under a figure's body and feet. EntranceState keeps a target
 * alpha and enables itself until FrameStep has reached it. PathwaySpline turns start, end and
 * direction into a control point, samples the curve and poses one bone per sample. PlaneAdj fixes
 * its triangles once in InitMesh and afterwards moves just the vertices in UpdateMesh.
 */
#include "Scripts/BattleRender/EntranceState.h"

#include "Externals/OstrelLib/Engine/LExtenstionScene.h"
#include "Externals/OstrelLib/Engine/LFixAngleRotation.h"
#include "Externals/OstrelLib/LMath.h"
#include "Externals/OstrelLib/LVector.h"
#include "Host/ClipPlayer.h"
#include "Host/SceneObject.h"
#include "Host/Transform.h"
#include "Host/World.h"
#include "Scripts/Battle/BattleMapDesign.h"
#include "Scripts/Battle/Const.h"
#include "Scripts/Share/CellParsers.h"

#include <algorithm>

namespace Torka {

namespace {

Host::Vector3 ToHost(const OstrelLib::LVector3& v)
{
    return {v.X, v.Y, v.Z};
}

OstrelLib::LVector3 ToL(Host::Vector3 v)
{
    return {v.x, v.y, v.z};
}

}  // namespace

// ---- EntranceState ----

EntranceState::EntranceState(const EntranceState& other)
    : Cloneable(other), NormalObj(other.NormalObj), SelectedObj(other.SelectedObj), HideAlpha(other.HideAlpha)
{
}

Host::SceneObject* EntranceState::Child(const std::string& path) const
{
    if (path.empty())
        return nullptr;
    Host::Transform* t = GetTransform().Find(path);
    return t != nullptr ? &t->Owner() : nullptr;
}

void EntranceState::OnCreate()
{
    mPropBlock = {};
    Host::SceneObject* normal = Child(NormalObj);
    // The fade acts on the normal object's drawable alone; the selected object is switched on and
    // off without one.
    mRenderer = normal != nullptr ? normal->GetComponent<Host::Drawable>() : nullptr;
    SetAlpha(mAlpha);
}

void EntranceState::SetAlpha(float alpha)
{
    mAlpha = alpha;
    mPropBlock.SetColor("_Color", Host::Color{1, 1, 1, mAlpha});
    if (mRenderer != nullptr)
        mRenderer->SetPropertyBlock(mPropBlock);
}

// Binds the marker to an entrance and starts its fade; null hides it.
void EntranceState::SetMapEntrance(const MapEntrance* entrance)
{
    if (entrance == nullptr) {
        Hide();
        return;
    }
    Owner().SetActive(true);
    mEntrance = entrance;
    Host::Vector3 offset(0, 0, 0);
    // Centre entrances are nudged off their exact place, mirrored between the two halves of the
    // map. A Y of exactly 0 counts as the upper half.
    if (entrance->LinkTo == MapItemType::center)
        offset = entrance->Pos.Y >= OstrelLib::fixfloat::Zero ? Host::Vector3(0.05f, 0, 0.15f)
                                                              : Host::Vector3(-0.05f, 0, -0.15f);
    GetTransform().SetLocalPosition(ToHost(MapConvert::ToWorld(entrance->Pos)) + offset);
    GetTransform().SetLocalRotation(OstrelLib::Engine::Quaternion(entrance->Dir));
    // One step is taken at once, so that a marker shown again after Hide does not appear with the
    // old alpha still in its property block. Enabling comes afterwards because FrameStep disables
    // the component when it reaches its target.
    FrameStep();
    SetEnabled(true);
}

// There are three outcomes. If this entrance is selected, the selected object replaces the normal
// one; if another is selected, the normal object fades to HideAlpha; if none is, the normal object
// returns to full alpha. A marker without an entrance ignores the call.
void EntranceState::SetSelected(const MapEntrance* selection)
{
    if (mEntrance == nullptr)
        return;
    mSelected = selection == mEntrance;
    mHide = !mSelected && selection != nullptr;
    if (auto* arrow =
            OstrelLib::Engine::LExtenstionScene::FindChild<Host::ClipPlayer>(Owner(), "Effect_Arrow_Ani"))
        if (!arrow->Clips.empty())
            arrow->Play(arrow->Clips.front().name);
    if (Host::SceneObject* normal = Child(NormalObj))
        normal->SetActive(!mSelected);
    if (Host::SceneObject* selected = Child(SelectedObj))
        selected->SetActive(mSelected);
    SetEnabled(true);
}

void EntranceState::Hide()
{
    SetAlpha(mAlpha);
    // Zeroed in the field alone, after the drawable has its value, so that the next SetMapEntrance
    // fades in from 0.
    mAlpha = 0;
    Owner().SetActive(false);
    mEntrance = nullptr;
    mHide = false;
    mSelected = false;
}

void EntranceState::FrameStep()
{
    const float target = mHide ? HideAlpha : 1.0f;
    const float dt = GetWorld().DeltaTime();
    // A full change from 0 to 1 takes AlphaDuration, and a smaller one proportionally less.
    // MoveTowards stops exactly on the target, which is what makes the equality test below
    // reliable.
    SetAlpha(OstrelLib::LMath::MoveTowards(mAlpha, target, dt / AlphaDuration));
    if (mAlpha == target)
        SetEnabled(false);
}

// ---- PathwaySpline ----

PathwaySpline::PathwaySpline(const PathwaySpline& other)
    : Cloneable(other), RootTm(other.RootTm), Bones(other.Bones), ArrowLength(other.ArrowLength),
      MaxTensionDist(other.MaxTensionDist), MaxTension(other.MaxTension)
{
}

void PathwaySpline::OnCreate()
{
    // The local position at creation serves as a constant offset, which SetBoneTm adds to every
    // position it sets.
    mOffset = GetTransform().LocalPosition();
}

Host::Transform* PathwaySpline::Find(const std::string& path) const
{
    return path.empty() ? nullptr : GetTransform().Find(path);
}

// Derives the control point from a start direction: it lies along dir, at a share of the straight
// distance that grows with that distance. At a distance of 4 and a tension of 0.5 it is 2 units
// from the start.
void PathwaySpline::Set(Host::Vector3 start, Host::Vector3 end, float dir)
{
    const OstrelLib::LVector2 a = OstrelLib::LVector2::AngleVector(dir);
    const float d = (end - start).Magnitude();
    const float tension = OstrelLib::LMath::RatioToValue(
        d, 0.05f, MaxTensionDist * static_cast<float>(Const::TileScale), 0.1f, MaxTension);
    Set(start, end, start + Host::Vector3(a.X, 0, a.Y) * (d * tension));
}

void PathwaySpline::Set(Host::Vector3 start, Host::Vector3 end, Host::Vector3 control)
{
    const auto n = static_cast<int32_t>(Bones.size());
    if (n < 2)
        return;
    mControl = control;
    const float d = (end - start).Magnitude();
    // Leaves the last stretch of the curve to the arrow head, whose bone sits at the very end.
    // With 5 bones, ArrowLength 1 and a distance of 4, b is 0.75 and the samples are 0, 0.25, 0.5,
    // 0.75 and 1. The distance is the straight one, so on a bent path the head's length is
    // approximate.
    const float b = d > 0.001f ? std::clamp(1 - ArrowLength / d, 0.1f, 1.0f) : 0.1f;
    mSamples.assign(static_cast<std::size_t>(n), 1.0f);
    for (int32_t i = 0; i <= n - 2; ++i)
        mSamples[static_cast<std::size_t>(i)] =
            n > 2 ? b * static_cast<float>(i) / static_cast<float>(n - 2) : 0.0f;
    const OstrelLib::LSpline::Bezier3 curve(ToL(start), ToL(control), ToL(end));
    SetBoneTm(curve, mSamples);
}

void PathwaySpline::SetBoneTm(const OstrelLib::LSpline::ISplineSampler& spline,
                              const std::vector<float>& samplePoints)
{
    const std::size_t n = std::min(samplePoints.size(), Bones.size());
    if (n < 2)
        return;
    std::vector<Host::Vector3> p(n);
    for (std::size_t i = 0; i < n; ++i)
        p[i] = ToHost(spline.Sample(samplePoints[i]));
    // The root is moved before the bones, because moving it later would drag along any bone below
    // it.
    if (Host::Transform* root = Find(RootTm))
        root->SetPosition(p[0] + mOffset);
    for (std::size_t i = 0; i < n; ++i) {
        // The direction is taken from both neighbours, and at the two ends from the single one
        // there is.
        const Host::Vector3 d = i == 0 ? p[1] - p[0] : i == n - 1 ? p[n - 1] - p[n - 2] : p[i + 1] - p[i - 1];
        Host::Transform* bone = Find(Bones[i]);
        if (bone == nullptr)
            continue;
        bone->SetPosition(p[i] + mOffset);
        // The path direction is passed as the up vector, so a bone's forward axis points to the
        // sky and its own up axis runs along the path.
        bone->SetRotation(Host::Quaternion::LookRotation(Host::Vector3::Up(), d));
    }
}

// ---- PlaneAdj ----

PlaneAdj::PlaneAdj(const PlaneAdj& other)
    : Cloneable(other), BodySize(other.BodySize), FootSize(other.FootSize)
{
}

void PlaneAdj::OnCreate()
{
    mTm = &GetTransform();
    mFilter = Owner().GetComponent<Host::MeshDrawable>();
    // The bones are searched under the parent, as the patch sits beside the skeleton and not above
    // it. A bone that is not found stays null, and UpdateMesh skips its corners.
    if (Host::SceneObject* parent = Owner().Parent()) {
        auto find = [&](std::string_view name) -> Host::Transform* {
            Host::SceneObject* o = OstrelLib::Engine::LExtenstionScene::SearchForName(*parent, name);
            return o != nullptr ? &o->GetTransform() : nullptr;
        };
        mLight = nullptr;
        mBody = find("Bip001 Spine");
        mFoot1 = find("Bip001 L Foot");
        mFoot2 = find("Bip001 R Foot");
    }
    InitMesh();
}

void PlaneAdj::InitMesh()
{
    // Slot 0 is the body's centre, slots 1 to 8 the ring around it (body corners and foot corners); the
    // ring is joined as a fan around slot 0. Slots 9 to 11 are spare.
    static const std::vector<Host::TexCoord> kUV = {{0.5f, 0.5f}, {0.333f, 1}, {0, 1}, {0, 0},
                                                    {0.333f, 0},  {0.666f, 0}, {1, 0}, {1, 1},
                                                    {0.666f, 1},  {0, 0},      {0, 0}, {0, 0}};
    std::vector<int32_t> fan;
    // The modulo closes the ring: k = 8 gives the triangle 0, 8, 1.
    for (int32_t k = 1; k <= 8; ++k)
        fan.insert(fan.end(), {0, k, k % 8 + 1});
    // Both meshes obtained here get the same texture coordinates and triangles, so UpdateMesh has
    // only positions to write.
    for (int32_t i = 0; i < 2; ++i) {
        std::vector<Host::Vector3>* buffer = nullptr;
        const auto mesh = mMesh.Get(buffer);
        mesh->positions = *buffer;
        mesh->uv0 = kUV;
        mesh->subMeshes = {fan};
    }
}

Host::Vector3 PlaneAdj::Project(Host::Vector3 worldPos, Host::Vector3 /*projDir*/)
{
    return {worldPos.x, 0.01f, worldPos.z};
}

// Lays the corners around the current bone positions, 0.01 above the ground. They are offset along
// this object's own axes, not the bones', so a twisting foot does not turn its corners.
void PlaneAdj::UpdateMesh()
{
    std::vector<Host::Vector3>* buffer = nullptr;
    const auto mesh = mMesh.Get(buffer);
    if (!mesh || buffer == nullptr)
        return;
    std::vector<Host::Vector3>& v = *buffer;
    const Host::Vector3 f = mTm->Forward();
    const Host::Vector3 r = mTm->Right();
    const float b = BodySize;
    const float s = FootSize;
    auto ground = [](Host::Vector3 base, Host::Vector3 offset) {
        return Host::Vector3(base.x + offset.x, 0.01f + offset.y, base.z + offset.z);
    };
    if (mBody != nullptr) {
        const Host::Vector3 body = mBody->Position();
        v[0] = ground(body, {0, 0, 0});
        // Slots follow the ring: 1 to 4 run down the left side from front to back, 5 to 8 up the
        // right side. Swapping two of them would make the fan's triangles cross.
        v[1] = ground(body, f * b - r * b);
        v[4] = ground(body, -f * b - r * b);
        v[5] = ground(body, -f * b + r * b);
        v[8] = ground(body, f * b + r * b);
    }
    if (mFoot1 != nullptr) {
        const Host::Vector3 foot = mFoot1->Position();
        v[2] = ground(foot, f * s - r * s);
        v[3] = ground(foot, -f * s - r * s);
    }
    if (mFoot2 != nullptr) {
        const Host::Vector3 foot = mFoot2->Position();
        v[6] = ground(foot, -f * s + r * s);
        v[7] = ground(foot, f * s + r * s);
    }
    mesh->positions.resize(v.size());
    // Corners are computed in world space but the mesh needs local positions. The spare slots
    // belong to no triangle and are copied as they are.
    for (std::size_t i = 0; i < v.size(); ++i)
        mesh->positions[i] = i < 9 ? mTm->InverseTransformPoint(v[i]) : v[i];
    if (mFilter != nullptr)
        mFilter->SetSharedMesh(mesh);
}

}  // namespace Torka
