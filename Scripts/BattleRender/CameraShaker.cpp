/*
 * Swings the main camera around a rest position by a fading sum of waves. Do finds the row of the
 * shake kind, filters it by team and starts the shaker on the camera's object, adding the
 * component if it is not there yet. Shake stores the rest pose and the parameters and enables the
 * component; OnLateUpdate then moves the camera until the duration is over, puts it back and
 * disables itself.
 */
#include "Scripts/BattleRender/CameraShaker.h"

#include "Externals/OstrelLib/Engine/LExtenstionScene.h"
#include "Host/Camera.h"
#include "Host/SceneObject.h"
#include "Host/Transform.h"
#include "Host/World.h"
#include "Scripts/BattleRender/RenderServices.h"
#include "Scripts/BattleRender/SceneData.h"
#include "Scripts/Share/TorkaGameData.h"

#include <cmath>

namespace Torka {

void CameraShaker::Do(bool isPlayer, CameraShakeType shakeType)
{
    if (shakeType == CameraShakeType::NONE)
        return;
    const auto& gameData = GetGameData();
    if (!gameData)
        return;
    const auto it = gameData->CameraShakeData.find(shakeType);
    if (it == gameData->CameraShakeData.end() || !it->second)
        return;
    const CameraShakeData& row = *it->second;
    if ((row.targetTeam == TargetTeam::ally && !isPlayer) ||
        (row.targetTeam == TargetTeam::enemy && isPlayer))
        return;
    SceneData* scene = RenderServices::Scene();
    Host::Camera* camera = scene != nullptr ? scene->MainCamera() : nullptr;
    if (camera == nullptr)
        return;
    auto& shaker = OstrelLib::Engine::LExtenstionScene::GetOrAddComponent<CameraShaker>(camera->Owner());
    // The zero power on the up axis makes data-driven shakes purely sideways.
    shaker.Shake(&camera->Owner().GetTransform(), row.power, 0, row.duration, static_cast<float>(row.vibrato),
                 0);
}

void CameraShaker::Shake(Host::Transform* cameraTm, float powerX, float powerY, float duration, float vibrate,
                         float delay)
{
    if (cameraTm == nullptr)
        return;
    // The rest pose is taken only when no shake is running, because during one the camera is
    // displaced and the offset would be stored as its rest. The delay is taken under the same
    // condition.
    if (!Enabled() || mElapsed >= mDuration) {
        mOrgPos = cameraTm->Position();
        mUpward = cameraTm->Up();
        mRightward = cameraTm->Right();
        mDelay = delay;
    }
    mCameraTm = cameraTm;
    mDuration = duration;
    mPowerX = powerX;
    mPowerY = powerY;
    mVibrate = vibrate;
    mElapsed = 0;
    SetEnabled(true);
}

void CameraShaker::OnLateUpdate()
{
    if (mCameraTm == nullptr)
        return;
    const float dt = GetWorld().DeltaTime();
    mDelay -= dt;
    if (mDelay > 0)
        return;
    mElapsed += dt;
    const float e = mElapsed;
    const float v = mVibrate;
    // k falls from 1 to 0 and is squared, so the swing fades early: at 0.2 s of 0.4 s, k is 0.5
    // and d is 0.25. A zero duration gives no offset instead of a division by zero.
    const float k = mDuration > 0 ? 1 - e / mDuration : 0;
    const float d = k * k;
    const float x = (std::cos(2.5f * e * v + 13) + 0.5f * std::sin(4.7f * e * v - 4)) * d * mPowerX;
    const float y = (std::cos(3 * e * v + 19) + 0.5f * std::sin(5.1f * e * v + 9)) * d * mPowerY;
    mCameraTm->SetPosition(mOrgPos + mRightward * x + mUpward * y);
    if (mElapsed >= mDuration) {
        // The last offset is not exactly zero when a frame overshoots the end, so the rest
        // position is restored outright.
        mCameraTm->SetPosition(mOrgPos);
        SetEnabled(false);
        mDuration = 0;
        mElapsed = 0;
    }
}

}  // namespace Torka
