// The shake of the main camera: a data-driven kind on deaths and splash hits, or given parameters. The
// offsets along the camera's right and up axes fade out over the duration around a rest position that a
// second shake keeps, so shakes never drift the camera.
#pragma once

#include "Host/Component.h"
#include "Host/HostMath.h"
#include "Scripts/Share/BattleDataEnums.h"

namespace Host {
class Transform;
}

namespace Torka {

class CameraShaker : public Host::Cloneable<CameraShaker>
{
public:
    // A shake of the kind's row; isPlayer tells whether the event concerns the viewing player's team,
    // which the row's target team filters on (ally: only then, enemy: only otherwise).
    static void Do(bool isPlayer, CameraShakeType shakeType);

    void Shake(Host::Transform* cameraTm, float powerX, float powerY, float duration, float vibrate,
               float delay);
    void Shake(Host::Transform* cameraTm, float power, float duration, float vibrate, float delay)
    {
        Shake(cameraTm, power, power, duration, vibrate, delay);
    }
    bool IsActive() const { return Enabled() && mElapsed < mDuration; }

    Host::Vector3 OrgPos() const { return mOrgPos; }
    float Elapsed() const { return mElapsed; }
    float Duration() const { return mDuration; }

    void OnLateUpdate() override;

private:
    Host::Transform* mCameraTm = nullptr;
    Host::Vector3 mOrgPos;
    Host::Vector3 mRightward;
    Host::Vector3 mUpward;
    float mDuration = 0;
    float mElapsed = 0;
    float mPowerX = 0;
    float mPowerY = 0;
    float mDelay = 0;
    float mVibrate = 0;
};

}  // namespace Torka
