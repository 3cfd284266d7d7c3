// The suspension that rocks a vehicle's body bone: each hit or start and stop adds an impulse that decays
// along its curve over one second; the bone tilts by the mean of the running impulses and is back to
// identity, idle, when the last one ends.
#pragma once

#include "Externals/OstrelLib/LReflect.h"
#include "Host/Component.h"
#include "Host/Curve.h"
#include "Host/HostMath.h"

#include <cstdint>
#include <vector>

namespace Host {
class Transform;
}

namespace Torka {

class UnitInstance;

class VehicleSuspension : public Host::Cloneable<VehicleSuspension>
{
public:
    static constexpr float HitPower = 1.0f;
    static constexpr float MovePower = 0.5f;

    struct Shake
    {
        float Time = 0;
        float Duration = 1;
        Host::Vector3 Amp;  // in the bone's local space
        int32_t CurveType = 0;
    };

    float ShakeAngle = 10;  // degrees
    OSTREL_RECORD(VehicleSuspension, (ShakeAngle))

    void Init(UnitInstance* inst = nullptr);
    // From the attacker's world position.
    void HitImpulse(Host::Vector3 source);
    void MovingImpulse(bool start);
    void AddImpulse(Host::Vector3 dir, float power, int32_t curveType);
    // The curve of an impulse kind (0 hit, 1 moving): the assets' curves when installed (an empty list
    // restores the project's own).
    static const Host::Curve& GetCurve(int32_t type);
    static void SetImpulseCurves(std::vector<Host::Curve> curves);
    // True when no shake is left.
    bool Simulate(float dt);
    void ResetBoneAndStop();

    const std::vector<Shake>& Shakes() const { return mShakes; }

    void OnLateUpdate() override;

private:
    std::vector<Shake> mShakes;
    Host::Transform* mBone = nullptr;
    float mMaxDist = 0;
};

}  // namespace Torka
