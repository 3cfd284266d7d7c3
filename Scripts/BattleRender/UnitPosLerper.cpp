/*
 * Moves a unit's transform smoothly between the positions that the simulation reports. Init sets
 * the starting place in field coordinates, UpdateModel binds the model's transform, MoveTo sets a
 * target and FrameStep closes the gap frame by frame. Main bases and mines are fixed, so MoveTo
 * ignores them.
 */
#include "Scripts/BattleRender/UnitPosLerper.h"

#include "Externals/OstrelLib/Engine/LFixAngleRotation.h"
#include "Externals/OstrelLib/LRandom.h"
#include "Host/Transform.h"
#include "Scripts/Battle/Component/ActorComp.h"
#include "Scripts/BattleRender/ClientBattleRenderer.h"
#include "Scripts/BattleRender/RenderServices.h"
#include "Scripts/BattleRender/UnitInstance.h"
#include "Scripts/Share/CellParsers.h"
#include "Scripts/Share/TorkaGameData.h"

#include <algorithm>

namespace Torka {

void UnitPosLerper::Init()
{
    const ActorComp* actor = mInst->Actor();
    const auto& pos = actor->Pos();
    Init(LVector2(pos), actor->Dir());
    if (actor->IsMainBase()) {
        mFixed = true;
        if (const auto& gameData = GetGameData())
            CheckMapItemOffset(gameData->ModelPositionData, mInst->IsMyTeam(),
                               mInst->Parent() != nullptr && mInst->Parent()->TopSideView());
    }
}

void UnitPosLerper::Init(LVector2 pos, fixangle dir)
{
    mCurrPos = mDestPos = pos;
    mCurrDir = mDestDir = dir;
    mRemain = 0;
}

// Shifts the stored position only, so it must come before Bind, which writes it to the transform.
// A second call would add the offset again.
void UnitPosLerper::CheckMapItemOffset(const std::vector<std::shared_ptr<ModelPositionData>>& rows,
                                       bool myTeam, bool topSide)
{
    const TargetTeam wanted = myTeam ? TargetTeam::ally : TargetTeam::enemy;
    const auto row = std::find_if(rows.begin(), rows.end(), [&](const auto& r) {
        return r && r->type == MapItemType::base && r->target == wanted;
    });
    if (row == rows.end())
        return;
    LVector2 offset((*row)->x, (*row)->y);
    // Seen from the top side the offset is mirrored: (0, 1) on a base at (0, -10) gives (0, -11)
    // instead of (0, -9).
    if (topSide)
        offset = -offset;
    mCurrPos = mCurrPos + offset;
    mDestPos = mCurrPos;
}

void UnitPosLerper::UpdateModel()
{
    const UnitRenderData& row = mInst->RenderData();
    Bind(mInst->Tm(), row.scale, row.mine);
}

void UnitPosLerper::Bind(Host::Transform* tm, float scale, bool mine)
{
    mTm = tm;
    if (mine)
        mFixed = true;
    if (mTm == nullptr)
        return;
    mTm->SetLocalScale(Host::Vector3(scale, scale, scale));
    SetPos();
    // Must follow SetPos, which sets the rotation from mCurrDir and would undo the random turn.
    if (mine)
        mTm->SetLocalRotation(
            Host::Quaternion::AngleAxis(RenderServices::Random().RandFloat(0, 360), Host::Vector3::Up()));
}

// Starts from the place reached so far. Replacing an unfinished move also drops its onArrive,
// which is then never called.
void UnitPosLerper::MoveTo(LVector2 pos, fixangle dir, float duration, std::function<void()> onArrive)
{
    if (mFixed)
        return;
    mDestPos = pos;
    mDestDir = dir;
    mRemain = mDuration = std::max(duration, MinDuration);
    mOnArrive = std::move(onArrive);
}

void UnitPosLerper::FrameStep(float deltaTime)
{
    if (mRemain <= 0)
        return;
    // A share of the remaining time gives constant speed: with 0.2 seconds left, a 0.05 step
    // covers 1/4 of the gap, the next 1/3 of the rest. A step longer than the remainder is clamped
    // to 1 and lands exactly on the target.
    const float alpha = std::clamp(deltaTime / mRemain, 0.0f, 1.0f);
    mCurrPos = LVector2(mCurrPos.X + (mDestPos.X - mCurrPos.X) * alpha,
                        mCurrPos.Y + (mDestPos.Y - mCurrPos.Y) * alpha);
    mCurrDir = fixangle::Lerp(mCurrDir, mDestDir, alpha);
    SetPos();
    // The time is used up before onArrive runs, so later frames return early and do not repeat the
    // call.
    mRemain -= deltaTime;
    if (mRemain <= 0 && mOnArrive)
        mOnArrive();
}

void UnitPosLerper::SetPos()
{
    if (mTm == nullptr)
        return;
    const OstrelLib::LVector3 world = MapConvert::ToWorld(mCurrPos);
    mTm->SetLocalPosition(Host::Vector3(world.X, world.Y, world.Z));
    mTm->SetLocalRotation(OstrelLib::Engine::Quaternion(mCurrDir));
}

}  // namespace Torka
