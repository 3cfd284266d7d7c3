/*
 * Tilts the owner's transform by a list of short shakes. AddImpulse stores a shake and enables the
 * component; each late update then ages the shakes, weighs them by their curves and writes one
 * local rotation. When the list runs empty the component disables itself until the next impulse.
 */
#include "Scripts/BattleRender/VehicleSuspension.h"

#include "Host/SceneObject.h"
#include "Host/Transform.h"
#include "Host/World.h"

#include <cmath>

namespace Torka {

namespace {

// A hit kicks at once and settles; a start or stop leans in and back more slowly.
const std::vector<Host::Curve>& OwnCurves()
{
    static const std::vector<Host::Curve> curves{
        Host::Curve({{0, 1, 0, 0}, {0.3f, -0.3f, 0, 0}, {0.6f, 0.1f, 0, 0}, {1, 0, 0, 0}}),
        Host::Curve({{0, 0, 0, 0}, {0.25f, 1, 0, 0}, {0.6f, -0.2f, 0, 0}, {1, 0, 0, 0}}),
    };
    return curves;
}

std::vector<Host::Curve>& Curves()
{
    // A separate copy, so installing other curves leaves the built-in ones intact for a later
    // restore.
    static std::vector<Host::Curve> curves = OwnCurves();
    return curves;
}

}  // namespace

const Host::Curve& VehicleSuspension::GetCurve(int32_t type)
{
    const auto& curves = Curves();
    // Static because a reference to it is returned for an unknown type.
    static const Host::Curve none;
    return type >= 0 && static_cast<std::size_t>(type) < curves.size()
               ? curves[static_cast<std::size_t>(type)]
               : none;
}

void VehicleSuspension::SetImpulseCurves(std::vector<Host::Curve> curves)
{
    Curves() = curves.empty() ? OwnCurves() : std::move(curves);
}

void VehicleSuspension::Init(UnitInstance* /*inst*/)
{
    mBone = &Owner().GetTransform();
    // Degrees to radians, then the sideways offset per unit of depth: 10 degrees gives about
    // 0.176, so power 1 tilts by 10 degrees and power 0.5 by about 5.
    mMaxDist = std::tan(ShakeAngle * 0.017453292f);
    mShakes.clear();
    mShakes.reserve(4);
    ResetBoneAndStop();
}

void VehicleSuspension::ResetBoneAndStop()
{
    if (mBone != nullptr)
        mBone->SetLocalRotation(Host::Quaternion::Identity());
    SetEnabled(false);
}

void VehicleSuspension::AddImpulse(Host::Vector3 dir, float power, int32_t curveType)
{
    if (mBone == nullptr)
        Init();
    const Host::Vector3 local = mBone->InverseTransformDirection({dir.x, 0, dir.z});
    // A direction with almost no horizontal part gives a zero amplitude: the shake runs its time
    // but adds no tilt.
    const Host::Vector3 unit = local.Magnitude() > 1e-5f ? local.Normalized() : Host::Vector3();
    mShakes.push_back({0, 1, unit * (power * mMaxDist), curveType});
    SetEnabled(true);
}

void VehicleSuspension::HitImpulse(Host::Vector3 source)
{
    if (mBone == nullptr)
        Init();
    AddImpulse(mBone->Position() - source, HitPower, 0);
}

void VehicleSuspension::MovingImpulse(bool start)
{
    if (mBone == nullptr)
        Init();
    // AddImpulse drops the world y, so only the horizontal part of the bone's up axis produces the
    // lean.
    const Host::Vector3 up = mBone->Up();
    AddImpulse(start ? up : up * -1.0f, MovePower, 1);
}

bool VehicleSuspension::Simulate(float dt)
{
    float tiltX = 0;
    float tiltY = 0;
    float depth = 0;
    // Runs backwards so that erasing an entry does not shift one still to be visited.
    for (std::size_t i = mShakes.size(); i-- > 0;) {
        Shake& s = mShakes[i];
        s.Time += dt;
        const float u = s.Time / s.Duration;
        if (u >= 1) {
            mShakes.erase(mShakes.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        const float c = GetCurve(s.CurveType).Evaluate(u);
        tiltX += s.Amp.x * c;
        tiltY += s.Amp.y * c;
        // Depth counts the running shakes and so averages them: offsets 0.176 and 0 give the
        // direction (0.176, 0, 2), a tilt of about 5 degrees.
        depth += 1;
    }
    // Returns before LookRotation, which would otherwise get a zero vector.
    if (mShakes.empty()) {
        ResetBoneAndStop();
        return true;
    }
    mBone->SetLocalRotation(Host::Quaternion::LookRotation({tiltX, tiltY, depth}));
    return false;
}

void VehicleSuspension::OnLateUpdate()
{
    if (mBone != nullptr)
        Simulate(GetWorld().DeltaTime());
}

}  // namespace Torka
