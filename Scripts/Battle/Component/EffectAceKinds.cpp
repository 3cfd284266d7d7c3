/*
 * Decides tick by tick whether an ace is in contact with its watched group and turns the answer
 * into move orders. Each Tick queries the field, thins the result through RemoveUnwatched and
 * compares it with mIsTogether, the contact state left by the last look. Retreats and backward
 * steps cancel the party's spawn first, then order an assault on the movement component, then
 * choose whether to walk backward. Init must run before the first Tick, since it reads the ranges
 * from the row's text.
 */
#include "Scripts/Battle/Component/EffectAceKinds.h"

#include "Externals/OstrelLib/LExtension.h"
#include "Externals/OstrelLib/LUtil.h"
#include "Scripts/Battle/BattleField.h"
#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/BattleMapDesign.h"
#include "Scripts/Battle/BattlePlayer.h"
#include "Scripts/Battle/BattleUtil.h"
#include "Scripts/Battle/Component/ActorComp.h"
#include "Scripts/Battle/Component/ActorParty.h"
#include "Scripts/Battle/Component/EffectComp.h"
#include "Scripts/Battle/Component/MoveComp.h"
#include "Scripts/Battle/Component/MoveSteer.h"
#include "Scripts/Battle/Const.h"
#include "Scripts/Battle/MovingPos.h"
#include "Scripts/Share/BattleDatasheet.h"

#include <algorithm>

namespace Torka {

using OstrelLib::DVector2;
using OstrelLib::fixangle;
using OstrelLib::fixfloat;

namespace {

fixfloat ParseFix(const std::string& text)
{
    return fixfloat::FromFloat(OstrelLib::LUtil::ParseFloat(text, 0.0f));
}

// "x, y, offset" as three values (missing ones 0).
void ParseRect(const std::string& text, fixfloat& x, fixfloat& y, fixfloat& offset)
{
    // With "6, 8, 1" the half extents become 6 and 8 and the forward shift 1.
    const auto [a, b, c] = OstrelLib::LExtenstion::SplitWord3(text, ',', true);
    x = ParseFix(a);
    y = ParseFix(b);
    offset = ParseFix(c);
}

}  // namespace

// ---- Shared ------------------------------------------------------------------------------------------

void EffectAceBase::SetBackwardMove(fixangle assaultPos)
{
    // Needs a steering part; without one the ace simply turns as usual.
    if (mActor->Dir().WithinLimit(assaultPos, fixangle::degree(80)) && mActor->MoveSteer())
        mActor->MoveSteer()->SetBackwardMove(true);
}

bool EffectAceBase::InMiddleBand() const
{
    // Both ends count as inside, so an ace whose backward step was clamped to exactly 17 or -17
    // keeps ticking.
    const fixfloat y = mActor->Pos().Y;
    return y >= -halfY && y <= halfY;
}

DVector2 EffectAceBase::RetreatPoint() const
{
    // The map holds one point for both teams, mirrored through the field's centre: (3, -20) for
    // blue is (-3, 20) for the other side.
    const DVector2 p = mActor->BM().MapDesign().GetMapDesignItemVector(MapItemType::retreat);
    return mActor->Team() == BattleTeam::blue ? p : -p;
}

void EffectAceBase::RemoveUnwatched(std::vector<ActorComp*>& list) const
{
    const EffectType kind = Type();
    // The ace holds an effect of this kind itself, so this also takes it out of its own list;
    // otherwise it could count as its own company. A living actor without an effect component
    // stays in.
    std::erase_if(list, [kind](const ActorComp* actor) {
        const EffectComp* effects = actor->EffectComp();
        return actor->IsDead() || (effects && (effects->GetEffectInst(kind) || effects->IsComa()));
    });
}

void EffectAceBase::RetreatTo(const std::string& effectId)
{
    if (mActor->Party())
        mActor->Party()->CancelSpawn();
    const DVector2 point = RetreatPoint();
    if (MoveComp* move = mActor->MoveComp())
        move->AssaultTo(MovingPos::Make(point, MovingPos::Flags::Move), effectId,
                        MoveComp::MaxAssaultDuration, DataValue3(), false, false);
    // The angle points from the retreat point to the ace. An ace at (0, 5) retreating to (0, -20)
    // gives (0, 25), so it backs up if it looks towards higher Y.
    SetBackwardMove((mActor->Pos() - point).Angle());
}

// ---- vordalAce ---------------------------------------------------------------------------------------

void Effect_vordalAce::Init()
{
    const auto [range, cool, dist] = OstrelLib::LExtenstion::SplitWord3(DataValue2(), ',', true);
    mQueryRange = ParseFix(range);
    mCoolTime = ParseFix(cool);
    mMoveDist = ParseFix(dist);
}

void Effect_vordalAce::Tick()
{
    if (mActor->IsDead())
        return;
    // The tick that uses up the rest still returns. With 0.15 left and ticks of 0.1, two ticks
    // pass (0.05, then -0.05) and the third looks around again.
    if (mRemainTime > fixfloat::Zero) {
        mRemainTime -= Const::TickDeltaTime;
        return;
    }
    // A running assault is left to finish, so a retreat or step ordered here is not judged again
    // halfway.
    const MoveComp* move = mActor->MoveComp();
    if (mActor->IsBusy() || (move && move->IsAssaulting()) || !InMiddleBand())
        return;
    BattleMachine& bm = mActor->BM();
    // The list is borrowed from the machine and handed back at the end; a return added in between
    // would skip that.
    BattleMachine::ActorList list = bm.AcquireActorList();
    const TargetFilter filter = mActor->Player()->TargetFilter(Data().targetPlayer);
    if (mQueryRange == fixfloat::Zero)
        bm.Field().QueryActors(filter, Data().target, list);
    else
        bm.Field().QueryActorsAtPos(filter, Data().target, mActor->Pos(), mQueryRange, true, list);
    RemoveUnwatched(list);
    if (!list.empty()) {
        mIsTogether = true;
        const fixfloat ownY = mActor->Pos().Y;
        const bool blue = mActor->Team() == BattleTeam::blue;
        // Strictly ahead: a watched actor level with the ace does not hold it in place.
        const bool anyAhead = std::any_of(list.begin(), list.end(), [&](const ActorComp* a) {
            return blue ? a->Pos().Y > ownY : a->Pos().Y < ownY;
        });
        if (!anyAhead) {
            mRemainTime = mCoolTime;
            OnStepBackward();
        }
    } else {
        // Only the loss of an earlier contact starts a retreat, and only once; an ace that has met
        // nobody stays put.
        if (mIsTogether) {
            mRemainTime = mCoolTime;
            OnRetreat();
        }
        mIsTogether = false;
    }
    bm.ReleaseActorList(std::move(list));
}

void Effect_vordalAce::OnStepBackward()
{
    if (mActor->Party())
        mActor->Party()->CancelSpawn();
    const fixangle d = BattleUtil::GetTeamDir(mActor->Team());
    DVector2 p = mActor->Pos() - DVector2::AngleVector(d) * mMoveDist;
    // A step that would end at Y -20 ends at -17.
    p.Y = p.Y.Clamp(-halfY, halfY);
    if (MoveComp* move = mActor->MoveComp())
        move->AssaultTo(MovingPos::Make(p, MovingPos::Flags::Move), std::string(), false);
    SetBackwardMove(d);
}

// ---- vordalAce2 --------------------------------------------------------------------------------------

void Effect_vordalAce2::Init()
{
    // The '|' split comes first because the two outer parts contain commas of their own.
    const auto [apart, together, effect] = OstrelLib::LExtenstion::SplitWord3(DataValue2(), '|', true);
    ParseRect(apart, mQueryRangeX, mQueryRangeY, mOffset);
    ParseRect(together, mQueryRangeX2, mQueryRangeY2, mOffset2);
    mEffectId = effect;
}

void Effect_vordalAce2::Tick()
{
    if (mActor->IsDead() || mActor->IsBusy() || !InMiddleBand())
        return;
    BattleMachine& bm = mActor->BM();
    BattleMachine::ActorList list = bm.AcquireActorList();
    const TargetFilter filter = mActor->Player()->TargetFilter(Data().targetPlayer);
    const bool blue = mActor->Team() == BattleTeam::blue;
    if (mQueryRangeX == fixfloat::Zero) {
        bm.Field().QueryActors(filter, Data().target, list);
    } else {
        // Contact is tested with a second set of extents, so joining and losing the group can have
        // different limits.
        const fixfloat rx = mIsTogether ? mQueryRangeX2 : mQueryRangeX;
        const fixfloat ry = mIsTogether ? mQueryRangeY2 : mQueryRangeY;
        const fixfloat off = mIsTogether ? mOffset2 : mOffset;
        // The rectangle's near edge lies the offset ahead of the ace: with ry 5 and offset 2 the
        // centre is 7 ahead and the area runs from 2 to 12. For the other team it is mirrored.
        const fixfloat shift = blue ? ry + off : -(ry + off);
        const DVector2 centre(mActor->Pos().X, mActor->Pos().Y + shift);
        bm.Field().GetActorsOnGrid(filter, Data().target, centre, rx, ry, list);
    }
    RemoveUnwatched(list);
    MoveComp* move = mActor->MoveComp();
    if (!list.empty()) {
        if (!mIsTogether) {
            if (move)
                move->CancelAssault();
            // The rear-most watched actor: the lowest Y for blue, the highest otherwise.
            const fixfloat ownY = mActor->Pos().Y;
            // Each hit tightens the bound: for blue at Y 0 with a range of 10, actors at 8 and 3
            // leave the one at 3.
            fixfloat bound = blue ? ownY + mQueryRangeY : ownY - mQueryRangeY;
            DVector2 pick;
            for (const ActorComp* actor : list) {
                const fixfloat y = actor->Pos().Y;
                if (blue ? y < bound : y > bound) {
                    pick = actor->Pos();
                    bound = y;
                }
            }
            if (pick != DVector2::Zero) {
                if (mActor->Party())
                    mActor->Party()->CancelSpawn();
                if (move)
                    move->AssaultTo(MovingPos::Make(pick, MovingPos::Flags::Move), std::string(),
                                    MoveComp::MaxAssaultDuration, std::string(), false, false);
            }
        }
        mIsTogether = true;
    } else {
        // Unlike the first kind, this needs no earlier contact; the assault test keeps a retreat
        // under way from being ordered anew every tick.
        if (!move || !move->IsAssaulting())
            OnRetreat();
        mIsTogether = false;
    }
    bm.ReleaseActorList(std::move(list));
}

}  // namespace Torka
