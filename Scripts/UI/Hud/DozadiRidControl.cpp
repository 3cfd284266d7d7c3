/*
 * Turns touches into skill uses and ace steering. Select stores an item with its touch type;
 * press, move and release then refresh the shared touch position before they tell the mark, the
 * item and the area. A release feeds a point, and once the item has what it needs UseItem uses it
 * and deselects. Button items skip this path and are used through Click. A field press with
 * nothing selected borrows the empty item, whose touch start steers the ace. Begin must run before
 * a touch finds a mark, an area or an empty item, and Finish drops all three.
 */
#include "Scripts/UI/Hud/DozadiRidControl.h"

#include "Externals/OstrelLib/LDebug.h"
#include "Host/TouchInput.h"
#include "Scripts/Battle/BattleExtension.h"
#include "Scripts/Battle/BattleField.h"
#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/BattlePlayer.h"
#include "Scripts/Battle/Component/ActorComp.h"
#include "Scripts/Battle/Component/MoveComp.h"
#include "Scripts/Battle/Component/MoveSteer.h"
#include "Scripts/Battle/MovingPos.h"
#include "Scripts/DozadiRid/DozadiRidManager.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/System/Torka.h"
#include "Scripts/UI/Hud/DozadiRidHud.h"
#include "Scripts/UI/Hud/DozadiRidMarkActor.h"
#include "Scripts/UI/Hud/DozadiRidTargetArea.h"
#include "Scripts/UI/Hud/HudUtil.h"
#include "Scripts/UI/LobbyUtil.h"

#include <cstdlib>

namespace Torka {

using OstrelLib::DVector2;
using OstrelLib::fixangle;
using OstrelLib::fixfloat;
using OstrelLib::LVector2;

namespace {

// The nearest targetable actor of the team within range of p, bases excluded.
ActorComp* NearestOf(BattleMachine& bm, BattleTeam team, const DVector2& p, float range)
{
    // The cast relies on a team having the same number in BattleTeam and in TargetFilter;
    // renumbering one enum alone would make the query search the wrong side.
    return bm.Field().QueryNearestActor(
        static_cast<TargetFilter>(static_cast<int32_t>(team)), UnitTypeBits::all, nullptr, p, fixfloat::Zero,
        fixfloat::FromFloat(range), QueryCondition::NotTargetable | QueryCondition::ExcludeBase);
}

}  // namespace

// ---- DozadiRidEmptyItem

DozadiRidEmptyItem::DozadiRidEmptyItem(DozadiRidHud* hud) : mHud(hud)
{
    BattleMachine* bm = hud != nullptr ? hud->BM() : nullptr;
    const ArcadePlayerData* playerData = bm != nullptr ? bm->PlayerData() : nullptr;
    if (playerData == nullptr)
        return;
    const auto& units = bm->Datasheet().UnitData;
    // An unknown unitId leaves mDeployUnit null; a known one is borrowed from the datasheet, which
    // must outlive this item.
    if (const auto unit = units.find(playerData->unitId); unit != units.end())
        mDeployUnit = unit->second.get();
}

void DozadiRidEmptyItem::OnTouchStart()
{
    SteerTo(HudCoord::ScreenToField(Host::TouchInput::CurrentTouch().pos));
}

void DozadiRidEmptyItem::SteerTo(LVector2 p)
{
    DozadiRidManager* manager = mHud != nullptr ? mHud->Manager() : nullptr;
    BattleMachine* bm = mHud != nullptr ? mHud->BM() : nullptr;
    // The limits are wider than the touch field: a press at y = 30 still steers here, though a
    // release there, beyond 23.8, then deselects. PlayerLive is asked before PlayerActor because
    // the ace is dereferenced below without a null test.
    if (manager == nullptr || bm == nullptr || !(p.Y > MinY && p.Y < MaxY) || !manager->PlayerLive())
        return;
    ActorComp* ace = manager->PlayerActor();
    MoveComp* move = ace->MoveComp();
    if (move == nullptr)
        return;
    const DVector2 point(p);
    if (NearestOf(*bm, ace->Team(), point, StopRange) != nullptr) {
        move->SetDozadiRidMovePos(MovingPos::Stop);
        return;
    }
    // With an enemy in range no new move is set, but the reverse check below still runs.
    if (NearestOf(*bm, BattleExtension::Opponent(ace->Team()), point, EnemyRange) == nullptr)
        move->SetDozadiRidMovePos(MovingPos::Make(point, MovingPos::Flags::Move));
    // A point close behind the ace reverses it.
    const std::shared_ptr<const TorkaGameData>& gameData =
        bm->GameData() ? bm->GameData() : Torka::GameData();
    const ArcadeData* arcade = gameData != nullptr ? gameData->ArcadeData.get() : nullptr;
    if (arcade == nullptr || move->Steer() == nullptr)
        return;
    const DVector2 d = point - ace->Pos();
    // The angle between the tap's direction and the ace's back, sign dropped. With the ace facing
    // 90 degrees its back is at 270, so a tap towards 250 is 20 off and may reverse it, while one
    // exactly 60 off does not.
    const int32_t off = std::abs(int32_t{(fixangle::FromVector(d) - ace->Dir().Back()).RawValue()});
    if (d.Length() <= fixfloat::FromFloat(arcade->backwardTouch) && off < fixangle::D60.RawValue())
        move->Steer()->SetBackwardMove(true);
}

// ---- DozadiRidControl

DozadiRidControl::DozadiRidControl() = default;
DozadiRidControl::~DozadiRidControl() = default;

void DozadiRidControl::Init()
{
    mDozadiRidHud = dynamic_cast<DozadiRidHud*>(mHud);
}

void DozadiRidControl::Begin()
{
    if (mDozadiRidHud == nullptr)
        return;
    // The context takes the HUD's machine, player and container as they are now, so the HUD must
    // have set them before it begins its components.
    const HudAimContext context{mDozadiRidHud->BM(), mDozadiRidHud->Player(),
                                mDozadiRidHud->HudObjContainer(), mDozadiRidHud->Behaviour(), this};
    mMarkActor = std::make_unique<DozadiRidMarkActor>(context, mDozadiRidHud->Manager());
    mTargetArea = std::make_unique<DozadiRidTargetArea>(context);
    mEmptyItem = std::make_unique<DozadiRidEmptyItem>(mDozadiRidHud);
    mMarkActor->Init();
    mTargetArea->Init();
}

void DozadiRidControl::Update(float deltaTime)
{
    if (mTargetArea != nullptr && mTargetArea->Active())
        mTargetArea->Update(deltaTime);
}

void DozadiRidControl::Tick()
{
    if (mTargetArea != nullptr && mTargetArea->Active())
        mTargetArea->Tick();
}

void DozadiRidControl::Finish()
{
    if (mMarkActor != nullptr)
        mMarkActor->Clear();
    if (mTargetArea != nullptr)
        mTargetArea->Clear();
    mMarkActor.reset();
    mTargetArea.reset();
    // mSelectedItem may point at mEmptyItem, so it is cleared before that item is freed.
    mSelectedItem = nullptr;
    mEmptyItem.reset();
    mTouchType = TouchType::Button;
    mTouching = false;
    mFeedPoint = 0;
}

void DozadiRidControl::Select(HudDeckItem& item)
{
    if (mDozadiRidHud == nullptr || !mDozadiRidHud->GameStarted())
        return;
    // The old selection goes even if the new item then turns out not to be selectable.
    Deselect();
    if (!item.IsSelectable())
        return;
    mSelectedItem = &item;
    item.Select();
    mTouchType = item.GetTouchType();
    if (HudUtil* util = mDozadiRidHud->Util())
        util->ShowDeployLimitMask(item.GetDeployLimit());
    if (mTargetArea != nullptr)
        mTargetArea->OnSelect(item);
    if (mMarkActor != nullptr)
        mMarkActor->OnSelect(item);
    LobbyUtil::PlayUISound("choiceCardSkillBattle");
}

void DozadiRidControl::Deselect()
{
    mTouchType = TouchType::Button;
    mFeedPoint = 0;
    // The item is kept in a local and the fields are cleared before the callbacks, so a callback
    // that calls Deselect again finds nothing selected and no touch to finish twice.
    HudDeckItem* item = mSelectedItem;
    mSelectedItem = nullptr;
    if (mTouching) {
        mTouching = false;
        if (mMarkActor != nullptr && item != mEmptyItem.get())
            HudControl::Guarded("DozadiRidControl.Deselect", "the mark",
                                [this] { mMarkActor->OnTouchFinish(); });
        if (mTargetArea != nullptr)
            HudControl::Guarded("DozadiRidControl.Deselect", "the target area",
                                [this] { mTargetArea->OnTouchFinish(); });
        if (item != nullptr)
            HudControl::Guarded("DozadiRidControl.Deselect", "the touch", [item] { item->OnTouchFinish(); });
    }
    if (item != nullptr)
        HudControl::Guarded("DozadiRidControl.Deselect", "the item", [item] { item->Deselect(); });
    if (mDozadiRidHud != nullptr && mDozadiRidHud->Util() != nullptr)
        HudControl::Guarded("DozadiRidControl.Deselect", "the mask",
                            [this] { mDozadiRidHud->Util()->ShowDeployLimitMask(0); });
    if (mTargetArea != nullptr)
        mTargetArea->Reset();
    if (mMarkActor != nullptr)
        mMarkActor->OnDeselect();
}

void DozadiRidControl::Click(HudDeckItem& item)
{
    if (&item != mSelectedItem || mTouchType != TouchType::Button)
        return;
    item.Use();
    Deselect();
}

void DozadiRidControl::UseItem()
{
    // Use has to come before Deselect, which sets the touch type back to Button; GetTouchDragPos
    // answers zero for that type, and the item would lose its aim.
    if (mSelectedItem != nullptr)
        mSelectedItem->Use();
    Deselect();
}

void DozadiRidControl::OnTouchStart()
{
    if (mSelectedItem == nullptr) {
        if (mEmptyItem == nullptr)
            return;
        mSelectedItem = mEmptyItem.get();
        mTouchType = mEmptyItem->GetTouchType();
    }
    if (mTouchType == TouchType::Button)
        return;
    mTouching = true;
    UpdateTouchPos();
    if (mMarkActor != nullptr)
        mMarkActor->OnTouchStart();
    mSelectedItem->OnTouchStart();
    if (mTargetArea != nullptr)
        mTargetArea->OnTouchMove();
    // A drag may begin on the field: its start is the first point.
    if (mTouchType == TouchType::Drag && mFeedPoint == 0)
        FeedPoint(mAdjustedPos);
}

void DozadiRidControl::OnTouchMove()
{
    if (mSelectedItem == nullptr || mTouchType == TouchType::Button)
        return;
    UpdateTouchPos();
    if (mMarkActor != nullptr)
        mMarkActor->OnTouchMove();
    mSelectedItem->OnTouchMove();
    if (mTargetArea != nullptr)
        mTargetArea->OnTouchMove();
}

void DozadiRidControl::OnTouchFinish()
{
    if (mSelectedItem == nullptr || mTouchType == TouchType::Button)
        return;
    UpdateTouchPos();
    // The ace's own touch keeps the mark's outline following the target after the
    // finger leaves.
    if (mMarkActor != nullptr && mTouchType != TouchType::SelectRoad)
        mMarkActor->OnTouchFinish();
    // A release outside the field makes FeedPoint deselect, which has already finished the item's
    // touch; the null check that follows keeps it from being finished twice or dereferenced as
    // null.
    const bool ready = FeedPoint(mAdjustedPos);
    if (mSelectedItem == nullptr)
        return;
    mSelectedItem->OnTouchFinish();
    if (mTargetArea != nullptr)
        mTargetArea->OnTouchFinish();
    mTouching = false;
    // An item that is not ready stays selected and keeps its points, so the next touch carries on
    // from them.
    if (ready) {
        mFeedPoint = 0;
        UseItem();
    }
}

bool DozadiRidControl::FeedPoint(LVector2 point)
{
    if (mTouchType == TouchType::Button)
        return false;
    // Tests the position stored by the last UpdateTouchPos, not the point argument, so callers
    // must refresh it first.
    if (!mPosIsWithinField) {
        Deselect();
        mFeedPoint = 0;
        return false;
    }
    if (mFeedPoint == 0)
        mFirstPoint = point;
    else
        mLastPoint = point;
    ++mFeedPoint;
    ActorComp* target = MarkActor();
    if (mTouchType == TouchType::SelectBase)
        return target != nullptr && target->IsBaseBuilding();
    // With a non-empty unit type set on the mark, having a target is enough and the point count is
    // ignored.
    if (mMarkActor != nullptr && !mMarkActor->ShowMarkUnitType().IsEmpty())
        return target != nullptr;
    // For the remaining types the numeric value of the touch type doubles as the number of points
    // it needs, so renumbering TouchType changes when items are used.
    return mFeedPoint == static_cast<int32_t>(mTouchType);
}

LVector2 DozadiRidControl::GetTouchDragPos(fixangle& dir) const
{
    dir = fixangle();
    if (mTouchType != TouchType::Point && mTouchType != TouchType::Drag)
        return LVector2();
    const BattlePlayer* player = mDozadiRidHud != nullptr ? mDozadiRidHud->Player() : nullptr;
    return HudControl::PointAndDir(mTouchType, mFirstPoint, mLastPoint,
                                   player != nullptr ? player->Team() : BattleTeam::blue, dir);
}

void DozadiRidControl::GetTouchDragPos(DVector2& pos, fixangle& dir) const
{
    pos = DVector2(GetTouchDragPos(dir));
}

void DozadiRidControl::MarkChangeTarget(ActorComp* target)
{
    if (mMarkActor != nullptr)
        mMarkActor->ChangeTarget(target);
}

ActorComp* DozadiRidControl::MarkActor() const
{
    return mMarkActor != nullptr ? mMarkActor->Target() : nullptr;
}

TouchDragState DozadiRidControl::GetTouchDragState() const
{
    if (mTouchType != TouchType::Drag)
        return TouchDragState::Invalid;
    return mFeedPoint == 0   ? TouchDragState::NeedFirst
           : mFeedPoint == 1 ? TouchDragState::NeedSecond
                             : TouchDragState::Complete;
}

void DozadiRidControl::UpdateTouchPos()
{
    mTouchScreenPos = Host::TouchInput::CurrentTouch().pos;
    mTouchPos = HudCoord::ScreenToField(mTouchScreenPos);
    mPosIsWithinField = IsWithinField(mTouchPos);
    mAdjustedPos = AdjustTouchPos(mTouchPos);
    // The last point follows the finger, and so does the first until one is fed: moving a Point
    // touch from (1, 2) to (3, 2) with no snapping leaves both at (3, 2).
    mLastPoint = mAdjustedPos;
    if (mFeedPoint == 0)
        mFirstPoint = mAdjustedPos;
}

LVector2 DozadiRidControl::AdjustTouchPos(LVector2 pos) const
{
    BattleMachine* bm = mDozadiRidHud != nullptr ? mDozadiRidHud->BM() : nullptr;
    // A marked actor turns snapping off, so the touch stays where the finger is.
    if (bm == nullptr || mSelectedItem == nullptr || MarkActor() != nullptr)
        return pos;
    const BattlePlayer* player = mDozadiRidHud->Player();
    return HudControl::SnapToPlacement(*bm, *mSelectedItem,
                                       player != nullptr ? player->Team() : BattleTeam::none, pos);
}

}  // namespace Torka
