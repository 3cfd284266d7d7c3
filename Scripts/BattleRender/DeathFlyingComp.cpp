/*
 * Throws a piece along a precomputed arc instead of simulating it. Boom picks the parameter row,
 * draws angle and power, and stores duration, peak and horizontal velocity; OnLateUpdate then
 * derives the pose from the elapsed share of the flight. The component stays disabled from
 * OnCreate until Boom and again after Stop, which restores the local pose saved at creation.
 */
#include "Scripts/BattleRender/DeathFlyingComp.h"
#include "Scripts/BattleRender/RenderServices.h"

#include "Externals/OstrelLib/LRandom.h"
#include "Host/SceneObject.h"
#include "Host/Transform.h"
#include "Host/World.h"
#include "Scripts/Share/CellParsers.h"
#include "Scripts/Share/GameDataRender.h"
#include "Scripts/Share/TorkaGameData.h"

#include <algorithm>
#include <cmath>

namespace Torka {

namespace {
constexpr float kFlyDegToRad = 0.017453292f;
}

void DeathFlyingComp::OnCreate()
{
    const Host::Transform& tm = Owner().GetTransform();
    mInitPos = tm.LocalPosition();
    mInitRot = tm.LocalRotation();
    SetEnabled(false);
}

Host::Vector3 DeathFlyingComp::GetFlyingDir(Host::Vector3 bombPos) const
{
    const Host::Vector3 p = Owner().GetTransform().Position();
    const Host::Vector3 d(p.x - bombPos.x, -bombPos.y, p.z - bombPos.z);
    // Closer than about 0.03 units the direction would be mostly noise, so a random horizontal one
    // is drawn instead.
    if (d.SqrMagnitude() >= 0.001f)
        return d.Normalized();
    const float a = RenderServices::Random().RandFloat(-3.1415925f, 3.1415925f);
    return {std::cos(a), 0, std::sin(a)};
}

float DeathFlyingComp::Boom(const DeathFlyingData* param, const OstrelLib::LVector2& bombPos,
                            const OstrelLib::LVector2& attackerPos)
{
    if (PreventFlying)
        return 0;
    const auto& gameData = GetGameData();
    // The component's own id takes precedence over the caller's row. An unknown id drops the
    // caller's row too and ends at the table's first row.
    if (!DeathFlyingId.empty()) {
        param = nullptr;
        if (gameData)
            if (const auto it = gameData->DeathFlyingData.find(DeathFlyingId);
                it != gameData->DeathFlyingData.end())
                param = it->second.get();
    }
    if (param == nullptr && gameData && !gameData->DeathFlyingData.empty())
        param = gameData->DeathFlyingData.begin()->second.get();
    if (param == nullptr)
        return 0;
    // The origin of the push is moved 2 to 4 percent of the way from the blast to the attacker, so
    // a piece right at the blast tends to fly away from the attacker. With the blast at 0 and the
    // attacker at 10, the origin lies between 0.2 and 0.4.
    const float frac = RenderServices::Random().RandFloat(0.02f, 0.04f);
    const OstrelLib::LVector2 p(bombPos.X + (attackerPos.X - bombPos.X) * frac,
                                bombPos.Y + (attackerPos.Y - bombPos.Y) * frac);
    const OstrelLib::LVector3 w = MapConvert::ToWorld(p);
    const Host::Vector3 direction = GetFlyingDir({w.X, 0, w.Z});
    const float angle = RenderServices::Random().RandFloat(param->angleMin, param->angleMax) * kFlyDegToRad;
    const float power = RenderServices::Random().RandFloat(param->powerMin, param->powerMax) * 2 / 3;
    // With a scaled power of 6, an angle of 30 degrees and a gravity of 1, v is 3, the flight
    // lasts 2 * 3 / 6 = 1 second and the peak is 9 / 6 = 1.5 times heightScale. Zero gravity gives
    // a duration of 0, and OnLateUpdate then leaves the piece where it is.
    const float gravity6 = 6 * param->gravity;
    const float v = power * std::sin(angle);
    mDuration = gravity6 != 0 ? 2 * v / gravity6 : 0;
    const float h = power * std::cos(angle);
    mFlyingDir = direction * h;
    mMaxHeight = gravity6 != 0 ? v * v / gravity6 * param->heightScale : 0;
    mElapsed = 0;
    SetEnabled(true);
    Host::Transform& tm = Owner().GetTransform();
    mPos = tm.Position();
    mInitHeight = mPos.y;
    // A piece that does not tumble is turned once, with its forward axis against the flight
    // direction.
    if (param->rotateCountMax <= 0) {
        mRotateCount = 0;
        if (mFlyingDir.SqrMagnitude() > 0)
            tm.SetRotation(Host::Quaternion::LookRotation(mFlyingDir * -1.0f));
    } else {
        const Host::Vector3 axis(RenderServices::Random().RandFloat(-1, 1),
                                 RenderServices::Random().RandFloat(-1, 1),
                                 RenderServices::Random().RandFloat(-1, 1));
        mRotateAxis = axis.Magnitude() > 1e-5f ? axis.Normalized() : Host::Vector3();
        mRotateBase = mInitRot * Host::Quaternion::Euler(0, RenderServices::Random().RandFloat(0, 360), 0);
        mRotateCount = RenderServices::Random().RandInt(param->rotateCountMin, param->rotateCountMax);
    }
    return mDuration;
}

void DeathFlyingComp::OnLateUpdate()
{
    if (mDuration == 0)
        return;
    const float dt = GetWorld().DeltaTime();
    mElapsed += dt;
    const float t = std::clamp(mElapsed / mDuration, 0.0f, 1.0f);
    if (t < 1)
        mPos += mFlyingDir * dt;
    const float arc = 2 * t - 1;
    // The start height fades out linearly while the parabola rises and falls. From height 1 with a
    // peak of 1.5, y is 1 at the start, 0.5 + 1.5 = 2 halfway and 0 at the end.
    mPos.y = (1 - t) * mInitHeight + mMaxHeight * (1 - arc * arc);
    Host::Transform& tm = Owner().GetTransform();
    tm.SetPosition(mPos);
    // The count is a whole number of turns, so at t = 1 the piece is back in its base rotation.
    if (mRotateCount != 0)
        tm.SetLocalRotation(
            Host::Quaternion::AngleAxis(t * static_cast<float>(mRotateCount) * 360, mRotateAxis) *
            mRotateBase);
}

void DeathFlyingComp::Stop()
{
    mDuration = 0;
    mElapsed = 0;
    SetEnabled(false);
    Host::Transform& tm = Owner().GetTransform();
    tm.SetLocalPosition(mInitPos);
    tm.SetLocalRotation(mInitRot);
}

}  // namespace Torka
