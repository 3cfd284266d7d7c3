// The flight of a dying soldier's body or a debris piece thrown by a blast: a ballistic arc from its
// place, away from the blast, optionally tumbling, ending on the ground where it rests until Stop. Every
// draw comes from the presentation's shared generator.
#pragma once

#include "Externals/OstrelLib/LReflect.h"
#include "Externals/OstrelLib/LVector.h"
#include "Host/Component.h"
#include "Host/HostMath.h"

#include <cstdint>
#include <string>

namespace Torka {

struct DeathFlyingData;

class DeathFlyingComp : public Host::Cloneable<DeathFlyingComp>
{
public:
    bool PreventFlying = false;
    std::string DeathFlyingId;  // a row that replaces the caller's
    OSTREL_RECORD(DeathFlyingComp, (PreventFlying)(DeathFlyingId))

    // Launches the piece away from the blast (field positions); gives the flight time in seconds, 0 when
    // it does not fly. Without a row the table's first row is used.
    float Boom(const DeathFlyingData* param, const OstrelLib::LVector2& bombPos,
               const OstrelLib::LVector2& attackerPos);
    // Back to the pose at creation, idle.
    void Stop();
    // The horizontal unit vector from a world point on the ground to the piece; a random one when the
    // piece lies right above it.
    Host::Vector3 GetFlyingDir(Host::Vector3 bombPos) const;

    float Duration() const { return mDuration; }
    float MaxHeight() const { return mMaxHeight; }
    Host::Vector3 FlyingDir() const { return mFlyingDir; }
    int32_t RotateCount() const { return mRotateCount; }
    Host::Vector3 RotateAxis() const { return mRotateAxis; }
    Host::Quaternion RotateBase() const { return mRotateBase; }

    void OnCreate() override;
    void OnLateUpdate() override;

private:
    Host::Vector3 mInitPos;
    Host::Quaternion mInitRot;
    Host::Vector3 mPos;
    Host::Vector3 mFlyingDir;
    float mDuration = 0;
    float mElapsed = 0;
    float mMaxHeight = 0;
    float mInitHeight = 0;
    Host::Quaternion mRotateBase;
    Host::Vector3 mRotateAxis;
    int32_t mRotateCount = 0;
};

}  // namespace Torka
