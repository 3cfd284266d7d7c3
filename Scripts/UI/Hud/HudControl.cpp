/*
 * Turns touches into the use of one selected hand item. Select makes an item current; for types
 * other than Button, the touch handlers then refresh the touch position, pass the touch to the
 * aids and the item, and count field points through FeedPoint, whose answer on release decides
 * whether UseItem runs. Button items skip that path and are used by Click. The handlers share
 * mFeedPoint, the number of points taken so far, which also decides whether the first point still
 * follows the finger. The aids exist only between Begin and Finish, and a successful use ends in
 * Deselect, which resets the selection and the aids together.
 */
#include "Scripts/UI/Hud/HudControl.h"

#include "Externals/OstrelLib/LDebug.h"
#include "Host/TouchInput.h"
#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/BattlePlayer.h"
#include "Scripts/Battle/BattleUtil.h"
#include "Scripts/Battle/BattleUtilData.h"
#include "Scripts/Battle/Component/ActorComp.h"
#include "Scripts/Battle/TileGrid.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaString.h"
#include "Scripts/UI/Hud/HudEntrances.h"
#include "Scripts/UI/Hud/HudMarkActor.h"
#include "Scripts/UI/Hud/HudSpawnInfo.h"
#include "Scripts/UI/Hud/HudTargetArea.h"
#include "Scripts/UI/Hud/HudUI.h"
#include "Scripts/UI/Hud/HudUtil.h"
#include "Scripts/UI/LobbyUtil.h"
#include "Scripts/UI/Tutorial/TutorialBattle.h"

#include <cmath>
#include <limits>

namespace Torka {

using OstrelLib::DVector2;
using OstrelLib::LVector2;

namespace {

// These two types need two fed points, so they are the ones that also feed a point when the touch
// starts.
bool IsDragType(TouchType type)
{
    return type == TouchType::Drag || type == TouchType::DragDist;
}

constexpr const char* kDeselect = "HudControl.Deselect";

bool Has(int32_t limit, DeployLimit bit)
{
    return (limit & static_cast<int32_t>(bit)) != 0;
}

}  // namespace

const WeaponData* HudDeckItem::PrimaryWeaponData(const BattleDatasheet& sheet) const
{
    const UnitData* unit = DeployUnit();
    return unit != nullptr ? BattleUtil::GetWeaponData(sheet, unit->weapon) : nullptr;
}

HudControl::HudControl() = default;
HudControl::~HudControl() = default;

// The cast leaves mHudUI null when the owner is not a HudUI, which is why later methods test it
// before use.
void HudControl::Init()
{
    mHudUI = dynamic_cast<HudUI*>(mHud);
}

// The four aids are made together, and Finish resets them together, so elsewhere a test of
// mEntrances alone stands for all four. All of them exist before the first Init runs. The ally
// preview is separate and needs its own test.
void HudControl::Begin()
{
    mEntrances = std::make_unique<HudEntrances>(mHudUI, this);
    mMarkActor = std::make_unique<HudMarkActor>(mHudUI, this);
    mTargetArea = std::make_unique<HudTargetArea>(mHudUI, this);
    mHudLane = std::make_unique<HudLane>(mHudUI, this);
    mEntrances->Init();
    mMarkActor->Init();
    mTargetArea->Init();
    mHudLane->Init();
    BattleMachine* bm = mHudUI != nullptr ? mHudUI->BM() : nullptr;
    if (bm != nullptr && bm->IsTeamPlayMode())
        mTeamPreview = std::make_unique<HudTeamPreview>(mHudUI);
}

void HudControl::Update(float deltaTime)
{
    if (mTargetArea != nullptr && mTargetArea->Active())
        mTargetArea->Update(deltaTime);
    if (mTeamPreview != nullptr)
        mTeamPreview->Update(deltaTime);
}

void HudControl::Tick()
{
    if (mTargetArea != nullptr && mTargetArea->Active())
        mTargetArea->Tick();
}

// Each aid is cleared before any is destroyed. The selection is simply forgotten here: the item's
// own Deselect is not called.
void HudControl::Finish()
{
    if (mEntrances != nullptr)
        mEntrances->Clear();
    if (mMarkActor != nullptr)
        mMarkActor->Clear();
    if (mTargetArea != nullptr)
        mTargetArea->Clear();
    if (mHudLane != nullptr)
        mHudLane->Clear();
    if (mTeamPreview != nullptr)
        mTeamPreview->Clear();
    mEntrances.reset();
    mMarkActor.reset();
    mTargetArea.reset();
    mHudLane.reset();
    mTeamPreview.reset();
    mSelectedItem = nullptr;
    mTouchType = TouchType::Button;
    mTouching = false;
    mFeedPoint = 0;
}

void HudControl::Select(HudDeckItem& item)
{
    if (mHudUI == nullptr || !mHudUI->GameStarted())
        return;
    // The old selection goes before the new item is asked, so pressing an item that cannot be
    // picked still leaves nothing selected. Before the game has started, the old selection stays.
    Deselect();
    if (!item.IsSelectable())
        return;
    mSelectedItem = &item;
    item.Select();
    mTouchType = item.GetTouchType();
    // A Button item has no field aim, so it gets no mask, no aids and no selection sound.
    if (mTouchType == TouchType::Button)
        return;
    mHudUI->Util()->ShowDeployLimitMask(item.GetDeployLimit());
    if (mEntrances != nullptr) {
        mEntrances->OnSelect(item);
        mTargetArea->OnSelect(item);
        mMarkActor->OnSelect(item);
        mHudLane->OnSelect(item);
    }
    LobbyUtil::PlayUISound("choiceCardSkillBattle");
}

ActorComp* HudControl::MarkedUnit() const
{
    return mMarkActor != nullptr ? mMarkActor->Target() : nullptr;
}

int32_t HudControl::EntranceIndex() const
{
    return mEntrances != nullptr ? mEntrances->ChosenEntranceIndex() : -1;
}

int32_t HudControl::LaneIndex() const
{
    return mHudLane != nullptr ? mHudLane->ChosenEntranceIndex() : -1;
}

// The controller's own state is reset before any callback, so a callback that asks the controller
// already sees no selection, and a nested Deselect does not notify the item twice. The callbacks
// work on the local copy of the item. Each step is guarded on its own, so an exception in one aid
// cannot leave the mask or another aid showing.
void HudControl::Deselect()
{
    mTouchType = TouchType::Button;
    mFeedPoint = 0;
    HudDeckItem* item = mSelectedItem;
    mSelectedItem = nullptr;
    // A touch cut off in the middle must be finished for the aids and the item before they are
    // hidden or deselected. After a normal release mTouching is already false and this part is
    // skipped.
    if (mTouching) {
        mTouching = false;
        if (mEntrances != nullptr) {
            Guarded(kDeselect, "the entrances", [this] { mEntrances->OnTouchFinish(); });
            Guarded(kDeselect, "the marked unit", [this] { mMarkActor->OnTouchFinish(); });
            Guarded(kDeselect, "the target area", [this] { mTargetArea->OnTouchFinish(); });
            Guarded(kDeselect, "the lanes", [this] { mHudLane->OnTouchFinish(); });
        }
        if (item != nullptr)
            Guarded(kDeselect, "the touch", [item] { item->OnTouchFinish(); });
    }
    if (item != nullptr)
        Guarded(kDeselect, "the item", [item] { item->Deselect(); });
    if (mHudUI != nullptr)
        Guarded(kDeselect, "the mask", [this] { mHudUI->Util()->ShowDeployLimitMask(0); });
    if (mEntrances != nullptr) {
        Guarded(kDeselect, "the entrances", [this] { mEntrances->Hide(); });
        Guarded(kDeselect, "the target area", [this] { mTargetArea->Reset(); });
        Guarded(kDeselect, "the marked unit", [this] { mMarkActor->OnDeselect(); });
        Guarded(kDeselect, "the lanes", [this] { mHudLane->Hide(); });
    }
    if (mTeamPreview != nullptr)
        Guarded(kDeselect, "the ally preview", [this] { mTeamPreview->Hide(); });
}

// The tutorial is told of a click whenever something is selected, even if the clicked item is
// another one; only the selected Button item is used.
void HudControl::Click(HudDeckItem& item)
{
    if (TutorialBattle* tutorial = TutorialBattle::Active(); tutorial != nullptr && mSelectedItem != nullptr)
        tutorial->ShowClickOnTargetPos(mSelectedItem->ItemId());
    if (&item == mSelectedItem && mTouchType == TouchType::Button)
        UseItem();
}

void HudControl::UseItem()
{
    // When the item refuses, it stays selected and the player can aim again.
    if (mSelectedItem == nullptr || !mSelectedItem->Use())
        return;
    // The preview has to be told before Deselect, which clears mSelectedItem and hides the
    // preview.
    if (mTeamPreview != nullptr)
        mTeamPreview->UseItem(mSelectedItem->DeployUnit());
    Deselect();
}

void HudControl::OnTouchStart()
{
    if (mSelectedItem == nullptr) {
        EmptyTouch();
        return;
    }
    if (TutorialBattle* tutorial = TutorialBattle::Active())
        tutorial->ShowClickOnTargetPos(mSelectedItem->ItemId());
    if (mTouchType == TouchType::Button)
        return;
    // Set before any callback, so that a Deselect during this touch also sends the matching finish
    // calls.
    mTouching = true;
    // The position comes first because the aids and the item are called on the strength of it. The
    // same order holds in OnTouchMove and OnTouchFinish.
    UpdateTouchPos();
    if (mEntrances != nullptr) {
        mEntrances->OnTouchMove();
        mMarkActor->OnTouchStart();
    }
    mSelectedItem->OnTouchStart();
    if (mEntrances != nullptr) {
        mTargetArea->OnTouchMove();
        mHudLane->OnTouchMove();
    }
    // A drag may begin on the field: its start is the first point.
    if (IsDragType(mTouchType) && mFeedPoint == 0)
        FeedPoint(mAdjustedPos);
}

// A press that toggles the unit tooltip is used up by it; otherwise the notice appears only for a
// press within the battle area.
void HudControl::EmptyTouch()
{
    if (mHudUI == nullptr)
        return;
    if (mHudUI->Util()->ToggleUnitInfoTooltip())
        return;
    const Host::Vector3 screen = Host::TouchInput::CurrentTouch().pos;
    if (!HudUtil::WithinBattleArea(screen))
        return;
    // Without the client's string tables (a headless run) the key stands for the text.
    const std::string notice =
        String() != nullptr ? String()->SystemMessage("NotChoiceCard") : "NotChoiceCard";
    mHudUI->ShowNotify(notice, HudCoord::ScreenToField(screen), 0);
}

void HudControl::OnTouchMove()
{
    if (mSelectedItem == nullptr || mTouchType == TouchType::Button)
        return;
    UpdateTouchPos();
    if (mEntrances != nullptr) {
        mEntrances->OnTouchMove();
        mMarkActor->OnTouchMove();
    }
    mSelectedItem->OnTouchMove();
    if (mEntrances != nullptr) {
        mTargetArea->OnTouchMove();
        mHudLane->OnTouchMove();
    }
}

void HudControl::OnTouchFinish()
{
    if (mSelectedItem == nullptr || mTouchType == TouchType::Button)
        return;
    UpdateTouchPos();
    // The aids finish before FeedPoint, because its answer depends on the lane, entrance or unit
    // they have chosen.
    if (mEntrances != nullptr) {
        mEntrances->OnTouchFinish();
        mMarkActor->OnTouchFinish();
        mHudLane->OnTouchFinish();
    }
    const bool ready = FeedPoint(mAdjustedPos);
    mSelectedItem->OnTouchFinish();
    if (mTargetArea != nullptr)
        mTargetArea->OnTouchFinish();
    // Cleared before UseItem, whose Deselect would otherwise send the finish calls a second time.
    mTouching = false;
    if (ready) {
        // If the item then refuses to be used, the next touch starts again from a first point.
        mFeedPoint = 0;
        UseItem();
    }
}

// The field test uses the raw position, while the recorded points use the adjusted one. The last
// point follows every update; the first point follows only until one has been fed, so the aim can
// be shown before anything is counted.
void HudControl::UpdateTouchPos()
{
    mTouchScreenPos = Host::TouchInput::CurrentTouch().pos;
    mTouchPos = HudCoord::ScreenToField(mTouchScreenPos);
    mPosIsWithinField = IsWithinField(mTouchPos);
    mAdjustedPos = AdjustTouchPos(mTouchPos);
    mLastPoint = mAdjustedPos;
    if (mFeedPoint == 0)
        mFirstPoint = mAdjustedPos;
}

LVector2 HudControl::AdjustTouchPos(LVector2 pos) const
{
    BattleMachine* bm = mHudUI != nullptr ? mHudUI->BM() : nullptr;
    if (bm == nullptr || mSelectedItem == nullptr)
        return pos;
    // With a unit marked, the point only goes through LimitMargin and skips the item's placement
    // snap. The mark is the one left by the previous touch event, since the handlers update the
    // position before the aids.
    if (MarkedUnit() != nullptr)
        return bm->TileGrid().LimitMargin(pos.X, pos.Y);
    const BattlePlayer* player = mHudUI->Player();
    return SnapToPlacement(*bm, *mSelectedItem, player != nullptr ? player->Team() : BattleTeam::none, pos);
}

bool HudControl::IsWithinField(LVector2 pos)
{
    return pos.X > -FieldHalfWidth && pos.X < FieldHalfWidth && pos.Y > -FieldHalfHeight &&
           pos.Y < FieldHalfHeight;
}

LVector2 HudControl::SnapToPlacement(BattleMachine& bm, const HudDeckItem& item, BattleTeam team,
                                     LVector2 pos)
{
    const int32_t limit = item.GetDeployLimit();
    // This also skips the central building step below, even for an item that marks base buildings.
    if (limit == static_cast<int32_t>(DeployLimit::None))
        return pos;
    // The limit is read bit by bit: 5 (AllyOnly and Margin) gives the team's own area with the
    // margin flag set, while 2 (AllyAndMiddle) gives both areas without it.
    const BattleTeam area = Has(limit, DeployLimit::AllyOnly) ? team : BattleTeam::both;
    DVector2 p = bm.TileGrid().AdjustPos(DVector2(pos), item.DeployUnit(), area,
                                         Has(limit, DeployLimit::Margin), team, item.IsSpellCard());
    if (item.IsShowMarkBaseBuilding())
        p = bm.TileGrid().AvoidCenterBuilding(p);
    return LVector2(p);
}

LVector2 HudControl::PointAndDir(TouchType type, LVector2 first, LVector2 last, BattleTeam team,
                                 OstrelLib::fixangle& dir)
{
    dir = OstrelLib::fixangle();
    if (type != TouchType::Drag)
        return first;
    const LVector2 d(last.X - first.X, last.Y - first.Y);
    // A drag from (0, 0) to (3, 4) has a squared length of 25 and takes its own direction; one to
    // (0.2, 0.2) has 0.08 and takes the team's facing, so a slight finger slip does not set a
    // random angle.
    dir = d.X * d.X + d.Y * d.Y > 0.1f ? OstrelLib::fixangle::FromVector(DVector2(d))
                                       : BattleUtil::GetTeamDir(team);
    return first;
}

bool HudControl::FeedPoint(LVector2 point)
{
    if (mTouchType == TouchType::Button)
        return false;
    // Leaving the field drops the points already taken: a drag released outside has to be started
    // again, though the item stays selected.
    if (!mPosIsWithinField) {
        mFeedPoint = 0;
        if (TutorialBattle* tutorial = TutorialBattle::Active())
            tutorial->CheckFinishedDeployGuideStep();
        return false;
    }
    if (mFeedPoint == 0)
        mFirstPoint = point;
    else
        mLastPoint = point;
    ++mFeedPoint;
    // For these types the aid's choice decides, and the number of points does not matter.
    switch (mTouchType) {
    case TouchType::SelectLane:
        return LaneIndex() >= 0;
    case TouchType::SelectRoad:
        return EntranceIndex() >= 0;
    case TouchType::SelectBase:
        return MarkedUnit() != nullptr && MarkedUnit()->IsBaseBuilding();
    default:
        break;
    }
    // An item with its own mark types needs a marked unit instead of a number of points, even if
    // its type is Point or Drag.
    if (mMarkActor != nullptr && !mMarkActor->ShowMarkUnitType().IsEmpty())
        return MarkedUnit() != nullptr;
    // The count already includes this point, so a Point item is ready at 1 and a drag at 2.
    switch (mTouchType) {
    case TouchType::Point:
        return mFeedPoint == 1;
    case TouchType::Drag:
    case TouchType::DragDist:
        return mFeedPoint == 2;
    default:
        return false;
    }
}

TouchDragState HudControl::GetTouchDragState() const
{
    if (!IsDragType(mTouchType))
        return TouchDragState::Invalid;
    return mFeedPoint == 0   ? TouchDragState::NeedFirst
           : mFeedPoint == 1 ? TouchDragState::NeedSecond
                             : TouchDragState::Complete;
}

void HudControl::GetTouchDragPos(DVector2& pos, OstrelLib::fixangle& dir) const
{
    dir = OstrelLib::fixangle();
    pos = DVector2();
    if (mTouchType != TouchType::Point && !IsDragType(mTouchType))
        return;
    pos = DVector2(mFirstPoint);
    if (mTouchType == TouchType::Point)
        return;
    const LVector2 d(mLastPoint.X - mFirstPoint.X, mLastPoint.Y - mFirstPoint.Y);
    const float lengthSq = d.X * d.X + d.Y * d.Y;
    // Here the angle carries a length, not a direction: a drag by (3, 4) is 5 long and gives the
    // raw value 50. A drag too short to count leaves it at the default angle.
    if (mTouchType == TouchType::DragDist) {
        if (lengthSq > 0.1f) {
            // The distance in tenths, carried as the angle's raw 16 bits.
            const float tenths = std::sqrt(lengthSq) * 10;
            // Converting a value that is not finite to an integer is undefined in C++, so such a
            // length becomes 0.
            const auto raw = std::isfinite(tenths) ? static_cast<int64_t>(std::trunc(tenths)) : 0;
            dir = OstrelLib::fixangle::FromValue(static_cast<int32_t>(raw));
        }
        return;
    }
    // Without a player, blue's facing stands in for a drag too short to have a direction.
    const BattlePlayer* player = mHudUI != nullptr ? mHudUI->Player() : nullptr;
    pos = DVector2(PointAndDir(mTouchType, mFirstPoint, mLastPoint,
                               player != nullptr ? player->Team() : BattleTeam::blue, dir));
}

}  // namespace Torka
