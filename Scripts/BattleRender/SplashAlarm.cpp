/*
 * Runs a pooled ground marker from the weapon check to its return to the pool. The Show functions
 * and ShowProjectile test the weapon, take a marker through Create and hand position, radius and
 * lifetime to Init, which runs the first FrameStep itself. OnUpdate then drives FrameStep until
 * the elapsed share of the duration reaches 1 and Release gives the marker back. Because markers
 * are reused, Init has to overwrite the state of the previous run. Callers must expect null, which
 * means that no alarm was started.
 */
#include "Scripts/BattleRender/SplashAlarm.h"

#include "Externals/OstrelLib/Engine/LExtenstionScene.h"
#include "Externals/OstrelLib/Engine/LShaderConst.h"
#include "Host/Drawable.h"
#include "Host/SceneObject.h"
#include "Host/Transform.h"
#include "Host/World.h"
#include "Scripts/Battle/Component/ActorComp.h"
#include "Scripts/BattleRender/AnimState.h"
#include "Scripts/BattleRender/ObjectPool.h"
#include "Scripts/BattleRender/RenderServices.h"
#include "Scripts/Render/RenderUtil.h"
#include "Scripts/Share/BattleDatasheet.h"
#include "Scripts/Share/CellParsers.h"
#include "Scripts/Share/TorkaGameData.h"

#include <algorithm>

namespace Torka {

namespace {

const SplashAlarmData* RowOf(const WeaponData* weapon)
{
    const auto& gameData = GetGameData();
    if (!gameData || weapon == nullptr)
        return nullptr;
    const auto it = gameData->SplashAlarmData.find(weapon->id);
    return it != gameData->SplashAlarmData.end() ? it->second.get() : nullptr;
}

// Takes the last entry as the outermost range, so the list has to run from inner to outer. With a
// spread radius of 2 and ranges {1, 3}, the Show functions draw a radius of 5.
float OuterSplash(const WeaponData& weapon)
{
    return weapon.splashRange.empty() ? 0.0f : weapon.splashRange.back();
}

}  // namespace

SplashAlarm* SplashAlarm::Create(SplashAlarmType type, bool /*isMyUnit*/)
{
    ObjectPool* pool = RenderServices::Pool();
    if (pool == nullptr)
        return nullptr;
    Host::SceneObject* marker = pool->AcquireObject(
        type == SplashAlarmType::aggregate ? "UI/SplashAlarm_DashLine_Red" : "UI/SplashAlarm_Red", nullptr);
    if (marker == nullptr)
        return nullptr;
    auto& alarm = OstrelLib::Engine::LExtenstionScene::GetOrAddComponent<SplashAlarm>(*marker);
    alarm.SetEnabled(true);
    return &alarm;
}

SplashAlarm* SplashAlarm::Show(ActorComp* shooter, const WeaponData* weapon, OstrelLib::LVector2 destPos,
                               bool isMyUnit)
{
    if (weapon == nullptr || weapon->projectileCount == 0)
        return nullptr;
    const SplashAlarmData* row = RowOf(weapon);
    if (row == nullptr || row->type != SplashAlarmType::aggregate)
        return nullptr;
    SplashAlarm* alarm = Create(SplashAlarmType::aggregate, isMyUnit);
    if (alarm == nullptr)
        return nullptr;
    float duration = weapon->projectileTime;
    if (weapon->projectileSpeed > 0 && shooter != nullptr) {
        const OstrelLib::LVector2 from(shooter->Pos());
        const float dx = destPos.X - from.X;
        const float dy = destPos.Y - from.Y;
        duration += std::sqrt(dx * dx + dy * dy) / weapon->projectileSpeed;
    }
    // The last projectile leaves count - 1 intervals after the first. With projectileTime 0.3, a
    // distance of 5 at speed 10 and 3 projectiles 0.2 apart, the circle lasts 0.3 + 0.5 + 0.4 =
    // 1.2.
    duration += weapon->projectileFireRate * static_cast<float>(weapon->projectileCount - 1);
    alarm->Init(nullptr, nullptr, RenderUtil::FieldToWorld(destPos),
                weapon->projectileSpreadRadius + OuterSplash(*weapon), duration, shooter);
    return alarm;
}

SplashAlarm* SplashAlarm::Show(ActorComp* shooter, const WeaponData* weapon, OstrelLib::LVector2 destPos,
                               float totalDuration)
{
    if (weapon == nullptr || weapon->projectileCount == 0)
        return nullptr;
    SplashAlarm* alarm = Create(SplashAlarmType::individual, false);
    if (alarm != nullptr)
        alarm->Init(nullptr, nullptr, RenderUtil::FieldToWorld(destPos),
                    weapon->projectileSpreadRadius + OuterSplash(*weapon), totalDuration, shooter);
    return alarm;
}

SplashAlarm* SplashAlarm::ShowProjectile(const WeaponData* weapon, Host::Vector3 destWorldPos,
                                         float flyingTime)
{
    if (weapon == nullptr || weapon->projectileCount == 0)
        return nullptr;
    const SplashAlarmData* row = RowOf(weapon);
    if (row == nullptr || row->type != SplashAlarmType::individual)
        return nullptr;
    SplashAlarm* alarm = Create(SplashAlarmType::individual, false);
    // The landing point of this one projectile is already known, so the spread radius is left out.
    // No shooter is passed either, so the shooter's death does not shorten this alarm.
    if (alarm != nullptr)
        alarm->Init(nullptr, nullptr, destWorldPos, OuterSplash(*weapon), flyingTime, nullptr);
    return alarm;
}

void SplashAlarm::Init(const SplashAlarmData* /*data*/, const WeaponData* /*weapon*/, Host::Vector3 destPos,
                       float radius, float duration, ActorComp* deadCheck)
{
    Host::Transform& tm = Owner().GetTransform();
    tm.SetPosition(destPos);
    tm.SetLocalScale({radius, radius, radius});
    const auto renderers = Owner().GetComponentsInChildren<Host::Drawable>(true);
    mRenderer = renderers.empty() ? nullptr : renderers.front();
    // Starting from the renderer's own block keeps its other properties when FrameStep sets the
    // two alpha values and writes the block back.
    mPropBlock = mRenderer != nullptr ? mRenderer->GetPropertyBlock() : Host::PropertyBlock();
    const AnimCurve* curves = Owner().GetComponent<AnimCurve>();
    mAlphaCurve =
        curves != nullptr && curves->Curve() != nullptr ? *curves->Curve() : Host::Curve::Linear(0, 1, 1, 0);
    mElapsed = 0;
    mDuration = duration;
    mDeadCheck = deadCheck;
    FrameStep();
}

void SplashAlarm::FrameStep()
{
    if (mDeadCheck != nullptr && mDeadCheck->IsDead()) {
        Fadeout(1);
        // The shooter is forgotten after one Fadeout; otherwise the next frames would stretch the
        // time left back to 1 again and again, and the alarm would never end.
        mDeadCheck = nullptr;
    }
    mElapsed += GetWorld().DeltaTime();
    // A duration of 0 or less counts as finished, so such an alarm is released within Init.
    const float u = mDuration > 0 ? mElapsed / mDuration : 1.0f;
    if (mRenderer != nullptr) {
        const float alpha = mAlphaCurve.Evaluate(u);
        mPropBlock.SetFloat("_Alpha", alpha);
        mPropBlock.SetFloat("_AlphaMod", alpha);
        mRenderer->SetPropertyBlock(mPropBlock);
    }
    if (u >= 1)
        Release();
}

// Scales elapsed time and duration by the same factor, which leaves their ratio, and so the alpha,
// without a jump. At 1 of 4 seconds, Fadeout(1) gives k = 1/3, elapsed 0.33 and duration 1.33:
// still a quarter through, with 1 second left. An alarm with half a second or less to go keeps its
// timing.
void SplashAlarm::Fadeout(float duration)
{
    const float left = mDuration - mElapsed;
    if (left <= 0.5f)
        return;
    const float k = duration / left;
    mElapsed *= k;
    mDuration = std::max(mDuration * k, 0.1f);
}

void SplashAlarm::Release()
{
    // Create switches the component on again when the pool hands this marker out next.
    SetEnabled(false);
    mDeadCheck = nullptr;
    if (ObjectPool* pool = RenderServices::Pool())
        pool->ReleaseObject(&Owner());
}

}  // namespace Torka
