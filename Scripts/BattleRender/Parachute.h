// The parachute of a unit that arrives by air drop: taken from the pool under the unit, its landing clip
// stretched over the appearance time, detached at touchdown (not before 1 s), then faded out and put
// back. It hides with the unit's cloak for viewers of the other team.
#pragma once

#include "Externals/OstrelLib/Engine/LRoutine.h"
#include "Externals/OstrelLib/LReflect.h"
#include "Host/Component.h"

#include <string>
#include <vector>

namespace Host {
class ClipPlayer;
class ClipState;
class Drawable;
class Transform;
}  // namespace Host

namespace Torka {

class ParachuteAction;
class UnitInstance;

class Parachute : public Host::Cloneable<Parachute>
{
public:
    std::string ParachuteObj;  // the parachute's template path
    OSTREL_RECORD(Parachute, (ParachuteObj))

    void ShowParachute(float appearTime, UnitInstance* inst);
    void UpdateCloak(bool cloaked, bool immediate);
    ParachuteAction* Action() const { return mParaAction; }

private:
    ParachuteAction* mParaAction = nullptr;
};

class ParachuteAction : public Host::Cloneable<ParachuteAction>
{
public:
    static constexpr float AnimDropDuration = 3.0f;

    void Init(float appearTime, Host::Transform* parent, UnitInstance* inst);
    void UpdateCloak(bool cloaked, bool immediate);
    void Detach();
    // On the renderer's own material; "_ForceTransparent" > 0 keeps it transparent.
    static void SetTransparentMode(Host::Drawable& renderer, bool transparent);

    bool Detached() const { return mDetached; }
    bool IsCloaked() const { return mIsCloaked; }
    float CloakAlpha() const { return mCloakAlpha; }
    float FinalAlpha() const { return mFinalAlpha; }
    Host::ClipState* LandingState() const { return mAnimState; }

    void OnUpdate() override;
    void OnLateUpdate() override;

private:
    Host::Transform* mTm = nullptr;
    UnitInstance* mInst = nullptr;
    Host::ClipPlayer* mAnim = nullptr;
    Host::ClipState* mAnimState = nullptr;
    std::vector<Host::Drawable*> mRenderers;
    bool mIsCloaked = false;
    OstrelLib::Engine::LRoutine mCloakRoutine;
    float mAlpha = 1;
    float mCloakAlpha = 1;
    float mFinalAlpha = 1;
    bool mTransparentMode = false;
    bool mNeedUpdate = false;
    bool mDetached = false;
    float mElasped = 0;
};

}  // namespace Torka
