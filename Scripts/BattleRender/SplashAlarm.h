// The warning circle on the ground where projectiles are about to land: a pooled marker scaled to the
// danger radius whose alpha follows its curve over the time until impact, ending early (on the same point
// of the curve) when the shooter dies. Every alarm uses the red markers, whoever fires.
#pragma once

#include "Externals/OstrelLib/LVector.h"
#include "Host/Component.h"
#include "Host/Curve.h"
#include "Host/HostMath.h"
#include "Host/Material.h"
#include "Scripts/Share/GameDataEnums.h"

namespace Host {
class Drawable;
class SceneObject;
}  // namespace Host

namespace Torka {

class ActorComp;
struct SplashAlarmData;
struct WeaponData;

class SplashAlarm : public Host::Cloneable<SplashAlarm>
{
public:
    // A marker of the kind from the battle object pool, with its SplashAlarm; none without a template.
    static SplashAlarm* Create(SplashAlarmType type, bool isMyUnit);
    // A volley about to start: one dashed circle for a weapon whose row is of the aggregate kind.
    static SplashAlarm* Show(ActorComp* shooter, const WeaponData* weapon, OstrelLib::LVector2 destPos,
                             bool isMyUnit);
    // An alarm the battle asks for: one solid circle lasting totalDuration.
    static SplashAlarm* Show(ActorComp* shooter, const WeaponData* weapon, OstrelLib::LVector2 destPos,
                             float totalDuration);
    // One ordinary projectile of a weapon whose row is of the individual kind: a solid circle at its world
    // destination for its flight time.
    static SplashAlarm* ShowProjectile(const WeaponData* weapon, Host::Vector3 destWorldPos,
                                       float flyingTime);

    void Init(const SplashAlarmData* data, const WeaponData* weapon, Host::Vector3 destPos, float radius,
              float duration, ActorComp* deadCheck);
    void FrameStep();
    void Fadeout(float duration);
    void Release();

    float Elapsed() const { return mElapsed; }
    float Duration() const { return mDuration; }
    ActorComp* DeadCheck() const { return mDeadCheck; }

    void OnUpdate() override { FrameStep(); }

private:
    float mElapsed = 0;
    float mDuration = 0;
    Host::SceneObject* mGo = nullptr;
    Host::Drawable* mRenderer = nullptr;
    Host::PropertyBlock mPropBlock;
    Host::Curve mAlphaCurve;
    ActorComp* mDeadCheck = nullptr;
};

}  // namespace Torka
