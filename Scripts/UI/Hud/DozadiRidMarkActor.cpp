/*
 * Turns touches on the field into one marked actor, mTarget, and keeps an outline and the ace's
 * attack on it. OnSelect caches what the picked item allows, OnTouchStart turns that into a team
 * and type filter, and OnTouchMove searches under the finger with it. Two coroutines do the
 * per-frame work: one follows mTarget, the other refreshes the tags. Because mTarget is read
 * afresh each frame, a change by touch or by ChangeTarget takes effect without restarting
 * anything.
 */
#include "Scripts/UI/Hud/DozadiRidMarkActor.h"

#include "Externals/OstrelLib/Engine/LUtilEngine.h"
#include "Host/Routine.h"
#include "Host/SceneObject.h"
#include "Host/Transform.h"
#include "Scripts/Battle/BattleExtension.h"
#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/BattlePlayer.h"
#include "Scripts/Battle/BattleUtilData.h"
#include "Scripts/Battle/Component/ActorComp.h"
#include "Scripts/Battle/Component/AttackComp.h"
#include "Scripts/Battle/Component/MoveComp.h"
#include "Scripts/DozadiRid/DozadiRidManager.h"
#include "Scripts/Share/CellParsers.h"

namespace Torka {

DozadiRidMarkActor::DozadiRidMarkActor(const HudAimContext& context, DozadiRidManager* manager)
    : mContext(context), mManager(manager)
{
}

DozadiRidMarkActor::~DozadiRidMarkActor()
{
    // Both coroutines work on this object's members, and mTags, declared after the routine
    // holders, is destroyed before them, so they are stopped while everything still exists.
    mUpdateRoutine.Stop();
    mTagRoutine.Stop();
}

void DozadiRidMarkActor::Init()
{
    mTarget = nullptr;
    mOutline = OstrelLib::LUtil::Instantiate("UI/MarkUnitOutline", mContext.HudObj);
    if (mOutline != nullptr)
        mOutline->SetActive(false);
}

void DozadiRidMarkActor::Clear()
{
    mUpdateRoutine.Stop();
    mTagRoutine.Stop();
    // Stopping a coroutine from outside skips its own ending code, so the flag has to be cleared
    // by hand.
    mOutlineRunning = false;
    mContext.BM = nullptr;
    mContext.Player = nullptr;
    mTarget = nullptr;
    if (mOutline != nullptr)
        mOutline->GetScene().Destroy(*mOutline);
    // With the pointer reset, a second Clear destroys nothing, and the null checks elsewhere skip
    // the outline.
    mOutline = nullptr;
}

void DozadiRidMarkActor::OnSelect(HudDeckItem& deckItem)
{
    // Picking an item drops the old mark; an outline routine still running sees the null on its
    // next step, hides the outline and ends.
    mTarget = nullptr;
    mTeamAndType = TeamAndType::Empty();
    mIsBaseBuildingTargetOnly = deckItem.IsBaseBuildingTargetOnly();
    const UnitData* unit = deckItem.DeployUnit();
    mIsNontargetUnit = unit != nullptr && unit->nonTarget;
    mShowMarkUnitType = deckItem.ShowMarkUnitType();
    if (!mShowMarkUnitType.IsEmpty())
        mTagRoutine.Start(mContext.Behaviour, UpdateMarkTag());
}

void DozadiRidMarkActor::OnDeselect()
{
    // An empty filter makes OnTouchMove return at once. The mark itself stays, and so does a
    // running outline routine.
    mTeamAndType = TeamAndType::Empty();
    mShowMarkUnitType = TeamAndType::Empty();
    mTags.Release();
    mTagRoutine.Stop();
}

void DozadiRidMarkActor::OnTouchStart()
{
    HudDeckItem* item = mContext.Touch != nullptr ? mContext.Touch->SelectedItem() : nullptr;
    if (mShowMarkUnitType.IsEmpty()) {
        const UnitData* unit = item != nullptr ? item->DeployUnit() : nullptr;
        // A building that shows no unit type of its own gets no outline routine from this touch.
        if (unit != nullptr && unit->type == UnitType::building)
            return;
        const WeaponData* weapon = item != nullptr && mContext.BM != nullptr
                                       ? item->PrimaryWeaponData(mContext.BM->Datasheet())
                                       : nullptr;
        if (weapon != nullptr) {
            // The weapon's target side is relative to its owner, so the player's team is needed to
            // turn it into an actual side; without a player it is resolved from none.
            const BattleTeam own = mContext.Player != nullptr ? mContext.Player->Team() : BattleTeam::none;
            // The weapon's side as a team: the filters of blue, red and all carry the teams' values.
            const TargetFilter side = BattleExtension::Target(own, weapon->targetTeam);
            mTeamAndType =
                TeamAndType::Make(static_cast<BattleTeam>(static_cast<int32_t>(side)), weapon->targetTypes);
        }
    } else {
        mTeamAndType = mShowMarkUnitType;
    }
    if (mTeamAndType.IsEmpty())
        return;
    // The touch marks first: the routine's first step runs at its start and would end it on an empty
    // mark before the touch had marked anything.
    OnTouchMove();
    // Set before Start because the first step runs inside it: with no mark that step clears the
    // flag, and setting it afterwards would leave it true for a routine that is ending.
    mOutlineRunning = true;
    mUpdateRoutine.Start(mContext.Behaviour, UpdateMarkActor());
}

void DozadiRidMarkActor::OnTouchMove()
{
    // An item that targets only base buildings never gets its mark by touch, though one set
    // through ChangeTarget is still followed.
    if (mTeamAndType.IsEmpty() || mContext.Touch == nullptr || !mContext.Touch->PosIsWithinField() ||
        mIsBaseBuildingTargetOnly || mContext.BM == nullptr)
        return;
    ActorComp* found =
        HudMark::MarkableAt(*mContext.BM, mTeamAndType, OstrelLib::DVector2(mContext.Touch->TouchPos()),
                            !mShowMarkUnitType.IsEmpty());
    // Nothing markable under the finger keeps the mark it had.
    if (found != nullptr && !mIsNontargetUnit)
        mTarget = found;
}

void DozadiRidMarkActor::OnTouchFinish()
{
    // mTarget is kept, so Target() still returns the mark after the finger is lifted.
    mUpdateRoutine.Stop();
    mTagRoutine.Stop();
    mOutlineRunning = false;
    if (mOutline != nullptr)
        mOutline->SetActive(false);
}

Host::Routine DozadiRidMarkActor::UpdateMarkActor()
{
    // The actor the outline was last set up for. It lives across the yields, so activation and
    // scaling happen when the mark changes and not each frame.
    ActorComp* shown = nullptr;
    for (bool running = true; running;) {
        // An empty mark doesn't leave the loop at once: this pass hides the outline, yields once
        // more, and the loop condition ends the routine on the following step.
        if (mTarget == nullptr) {
            running = false;
            mOutlineRunning = false;
            if (mOutline != nullptr)
                mOutline->SetActive(false);
        }
        if (mTarget != shown) {
            shown = mTarget;
            if (mOutline != nullptr) {
                mOutline->SetActive(shown != nullptr);
                if (shown != nullptr) {
                    const float scale = HudMark::OutlineScale(*shown);
                    mOutline->GetTransform().SetLocalScale({scale, scale, scale});
                }
            }
        }
        // If the actor dies in frame 10, mTarget is emptied there and frame 11 hides the outline.
        // A ChangeTarget in between supplies a new mark, and the routine carries on with it.
        if (shown != nullptr) {
            // A dead mark goes: the outline disappears at the next frame.
            if (shown->IsDead())
                mTarget = nullptr;
            if (mOutline != nullptr) {
                const OstrelLib::LVector3 w = MapConvert::ToWorld(shown->Pos());
                mOutline->GetTransform().SetPosition({w.X, w.Y, w.Z});
            }
            // Repeated each frame, so the attack is turned back to the mark if something else
            // changed its target. Without a manager or a living chain of components only the
            // outline follows.
            ActorComp* ace = mManager != nullptr ? mManager->PlayerActor() : nullptr;
            if (ace != nullptr && ace->MoveComp() != nullptr && ace->MoveComp()->AttackComp() != nullptr)
                ace->MoveComp()->AttackComp()->ChangeTarget(shown, true);
        }
        co_yield nullptr;
    }
}

Host::Routine DozadiRidMarkActor::UpdateMarkTag()
{
    // Has no end of its own; OnDeselect, OnTouchFinish, Clear or the destructor stops it.
    for (;;) {
        mTags.Update(mContext.BM, mContext.Player, mShowMarkUnitType, mContext.HudObj);
        co_yield nullptr;
    }
}

}  // namespace Torka
