// A battle angle shown in the world: a yaw about the vertical axis. Angle 0 points along the field's +y
// (world +z) and grows toward +x; a full turn is 65536 raw units.
#pragma once

#include "Externals/OstrelLib/LFixAngle.h"
#include "Host/HostMath.h"

namespace OstrelLib::Engine {

// Degrees of the raw angle, raw x 360 / 65536 (signed: -0x8000 is -180).
inline float Degrees(fixangle angle)
{
    return static_cast<float>(angle.RawValue()) * (360.0f / 65536.0f);
}

// The rotation about world up by the angle.
inline Host::Quaternion Quaternion(fixangle angle)
{
    return Host::Quaternion::AngleAxis(Degrees(angle), Host::Vector3::Up());
}

// The rotation about an object's own z axis by the angle (turret bones turn about z).
inline Host::Quaternion QuaternionZ(fixangle angle)
{
    return Host::Quaternion::AngleAxis(Degrees(angle), Host::Vector3(0, 0, 1));
}

}  // namespace OstrelLib::Engine
