/*
 * Each frame the code reads the party leader's movement, settles on one line type, swaps the
 * pooled line object when that type differs from the last one, and then places and stretches it.
 * FrameStep drives this: SetLineType must come before SetLinePos, because the second works on the
 * object the first acquired. Shape, NearStructure and TemplateName keep no state, while
 * CheckDeployLineHidden holds the latch and the tick of its last check.
 */
#include "Scripts/BattleRender/UnitAimLine.h"

#include "Host/SceneObject.h"
#include "Host/Transform.h"
#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/BattlePlayer.h"
#include "Scripts/Battle/Component/ActorComp.h"
#include "Scripts/Battle/Component/ActorParty.h"
#include "Scripts/Battle/Component/MoveComp.h"
#include "Scripts/BattleRender/ObjectPool.h"
#include "Scripts/BattleRender/PartyInstance.h"
#include "Scripts/BattleRender/RenderServices.h"
#include "Scripts/Share/BattleDatasheet.h"
#include "Scripts/Share/CellParsers.h"

#include <cmath>
#include <vector>

namespace Torka {

// The pool owns a line that is still out: it may have been cleared before the party view goes.
UnitAimLine::~UnitAimLine() = default;

// The sources are tried in a fixed order: assault aim point, assault target, deploy marking. A
// party that fails the first test leaves the current line untouched, while a missing leader or
// movement component removes it.
void UnitAimLine::FrameStep(float /*deltaTime*/)
{
    if (!mInit || mPartyInst == nullptr || !mPartyInst->IsMyTeam())
        return;
    const ActorParty* party = mPartyInst->Party();
    ActorComp* leader = party != nullptr ? party->Leader() : nullptr;
    const MoveComp* move = leader != nullptr ? leader->Get<MoveComp>() : nullptr;
    if (move == nullptr) {
        SetLineType(AimLineType::None);
        return;
    }
    OstrelLib::LVector2 end;
    // An explicit aim point wins over the assault target and is drawn without asking
    // ShowAimLine().
    if (move->AssaultAimLinePos().has_value()) {
        SetLineType(AimLineType::Assault);
        end = OstrelLib::LVector2(*move->AssaultAimLinePos());
    } else if (move->AssaultingPos().HavePos()) {
        // Returning here also keeps a deploy marking from showing while an assault target exists.
        if (!move->ShowAimLine()) {
            SetLineType(AimLineType::None);
            return;
        }
        SetLineType(AimLineType::Assault);
        end = OstrelLib::LVector2(move->AssaultingPos().Pos());
    } else if (move->DeployMarking().HavePos()) {
        // The deploy line hides for good near an opposing structure.
        std::vector<Vec2> structures;
        // A leader of any team but red gets red as the opposing team.
        const BattleTeam other = leader->Team() == BattleTeam::red ? BattleTeam::blue : BattleTeam::red;
        if (const BattlePlayTeam* team = leader->BM().GetPlayTeam(other))
            for (const ActorComp* s : {team->MainBase(), team->LeftBunker(), team->RightBunker()})
                if (s != nullptr && s->IsAlive())
                    structures.push_back({static_cast<float>(s->Pos().X), static_cast<float>(s->Pos().Y)});
        const float viewRange = leader->UnitData() != nullptr ? leader->UnitData()->viewRange : 0.0f;
        const Vec2 at{static_cast<float>(leader->Pos().X), static_cast<float>(leader->Pos().Y)};
        // The check precedes SetLineType(Deploy), so a hidden line takes no object from the pool.
        if (CheckDeployLineHidden(leader->BM().CurrentTick(), at, viewRange, structures)) {
            SetLineType(AimLineType::None);
            return;
        }
        SetLineType(AimLineType::Deploy);
        end = OstrelLib::LVector2(move->DeployMarking().Pos());
    } else {
        SetLineType(AimLineType::None);
        return;
    }
    SetLinePos({end.X, end.Y});
}

void UnitAimLine::SetLineType(AimLineType type)
{
    // FrameStep calls this every frame, so an unchanged type must not send the object through the
    // pool again.
    if (type == mType)
        return;
    if (mAimObj != nullptr)
        if (ObjectPool* pool = RenderServices::Pool())
            pool->ReleaseObject(mAimObj);
    // Both pointers go together, since mLineTm is a child of the object just released.
    mAimObj = nullptr;
    mLineTm = nullptr;
    mType = type;
    if (type == AimLineType::None)
        return;
    if (ObjectPool* pool = RenderServices::Pool())
        mAimObj = pool->AcquireObject(TemplateName(type), nullptr);
    // Without an object or a "Line" child this stays null, and SetLinePos then moves the root at
    // most.
    mLineTm = mAimObj != nullptr ? mAimObj->Find("Line") : nullptr;
}

void UnitAimLine::SetLinePos(Vec2 endPos)
{
    const ActorParty* party = mPartyInst != nullptr ? mPartyInst->Party() : nullptr;
    if (mAimObj == nullptr || party == nullptr)
        return;
    const OstrelLib::LVector3 e = MapConvert::ToWorld(OstrelLib::LVector2(endPos.x, endPos.y));
    const OstrelLib::LVector3 s = MapConvert::ToWorld(party->ClusterPos());
    mAimObj->GetTransform().SetLocalPosition(Host::Vector3(e.X, e.Y, e.Z));
    if (mLineTm == nullptr)
        return;
    const LineShape shape = Shape({s.X, s.Y, s.Z}, {e.X, e.Y, e.Z});
    Host::Transform& line = mLineTm->GetTransform();
    // Start and end nearly coincide, so there is no usable direction to look along; identity
    // rotation and zero scale hide the line instead.
    if (shape.collapsed) {
        line.SetLocalRotation(Host::Quaternion::Identity());
        line.SetLocalScale(Host::Vector3(0, 0, 0));
        return;
    }
    // The direction runs from the end point back to the party, matching the root's place at the
    // end; the length sits in the z scale.
    line.SetLocalRotation(Host::Quaternion::LookRotation(Host::Vector3(s.X - e.X, s.Y - e.Y, s.Z - e.Z)));
    line.SetLocalScale(Host::Vector3(shape.scale.x, shape.scale.y, shape.scale.z));
}

std::string UnitAimLine::TemplateName(AimLineType type)
{
    switch (type) {
    case AimLineType::Deploy:
        return "UI/AimLine_Green";
    case AimLineType::Assault:
        return "UI/AimLine_Red";
    default:
        return {};
    }
}

UnitAimLine::LineShape UnitAimLine::Shape(Vec3 start, Vec3 end)
{
    const float dx = start.x - end.x;
    const float dy = start.y - end.y;
    const float dz = start.z - end.z;
    const float length = std::sqrt(dx * dx + dy * dy + dz * dz);
    // A start of (0, 0, 0) and an end of (3, 0, 4) give length 5 and scale (1, 1, 5). A length of
    // exactly 0.01 still collapses, through the defaults of LineShape.
    if (length > kCollapseLength)
        return {{1, 1, length}, false};
    return {};
}

bool UnitAimLine::NearStructure(Vec2 leader, float viewRange, std::span<const Vec2> structures)
{
    // Squared distances are compared, which spares a square root. With viewRange 5 the range is 8:
    // an offset of (6, 5) gives 61 < 64 and counts as near, while exactly 8 away does not.
    const float range = viewRange + kDeployHideMargin;
    for (const Vec2& s : structures) {
        const float dx = s.x - leader.x;
        const float dy = s.y - leader.y;
        if (dx * dx + dy * dy < range * range)
            return true;
    }
    return false;
}

bool UnitAimLine::CheckDeployLineHidden(int32_t tick, Vec2 leader, float viewRange,
                                        std::span<const Vec2> structures)
{
    if (mHideDeployLine)
        return true;
    // With the last check at 0, ticks 1 to 10 skip the test and tick 11 is the first to run it.
    // Skipped calls return false, because the latch is still open here.
    if (tick - mLastCheckTick > kCheckEveryTicks) {
        mLastCheckTick = tick;
        mHideDeployLine = NearStructure(leader, viewRange, structures);
    }
    return mHideDeployLine;
}

}  // namespace Torka
