#include "Scripts/UI/Hud/HudControl.h"

#include "Externals/OstrelLib/LDebug.h"
#include "Host/TouchInput.h"
#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/BattlePlayer.h"
#include "Scripts/Battle/BattleUtil.h"
#include "Scripts/Battle/Component/ActorComp.h"
#include "Scripts/Battle/TileGrid.h"
#include "Scripts/System/LobbyShell.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaString.h"
#include "Scripts/UI/Hud/HudUI.h"
#include "Scripts/UI/Hud/HudUtil.h"

#include <cmath>
#include <limits>

namespace Torka {

using OstrelLib::DVector2;
using OstrelLib::LVector2;

void HudEntrances::OnEntranceChanged(MapEntrance* /*entrance*/) {}

namespace {

bool IsDragType(TouchType type)
{
    return type == TouchType::Drag || type == TouchType::DragDist;
}

bool Has(int32_t limit, DeployLimit bit)
{
    return (limit & static_cast<int32_t>(bit)) != 0;
}

// Runs one step of a deselection; a failure is logged and the deselection goes on.
template <class F> void Guarded(const char* step, F&& f)
{
    try {
        f();
    } catch (const std::exception& e) {
        OstrelLib::LDebug::Warn("HudControl.Deselect: {}: {}", step, e.what());
    }
}

}  // namespace

void HudControl::Init()
{
    mHudUI = dynamic_cast<HudUI*>(mHud);
}

void HudControl::Finish()
{
    mSelectedItem = nullptr;
    mTouchType = TouchType::Button;
    mTouching = false;
    mFeedPoint = 0;
}

void HudControl::Select(HudDeckItem& item)
{
    if (mHudUI == nullptr || !mHudUI->GameStarted())
        return;
    Deselect();
    if (!item.IsSelectable())
        return;
    mSelectedItem = &item;
    item.Select();
    mTouchType = item.GetTouchType();
    if (mTouchType == TouchType::Button)
        return;
    mHudUI->Util()->ShowDeployLimitMask(item.GetDeployLimit());
    LobbyUtil::PlayUISound("choiceCardSkillBattle");
}

void HudControl::Deselect()
{
    mTouchType = TouchType::Button;
    mFeedPoint = 0;
    HudDeckItem* item = mSelectedItem;
    mSelectedItem = nullptr;
    if (mTouching) {
        mTouching = false;
        if (item != nullptr)
            Guarded("the touch", [item] { item->OnTouchFinish(); });
    }
    if (item != nullptr)
        Guarded("the item", [item] { item->Deselect(); });
    if (mHudUI != nullptr)
        Guarded("the mask", [this] { mHudUI->Util()->ShowDeployLimitMask(0); });
}

void HudControl::Click(HudDeckItem& item)
{
    if (&item == mSelectedItem && mTouchType == TouchType::Button)
        UseItem();
}

void HudControl::UseItem()
{
    if (mSelectedItem == nullptr || !mSelectedItem->Use())
        return;
    Deselect();
}

void HudControl::OnTouchStart()
{
    if (mSelectedItem == nullptr) {
        EmptyTouch();
        return;
    }
    if (mTouchType == TouchType::Button)
        return;
    mTouching = true;
    UpdateTouchPos();
    mSelectedItem->OnTouchStart();
    // A drag may begin on the field: its start is the first point.
    if (IsDragType(mTouchType) && mFeedPoint == 0)
        FeedPoint(mAdjustedPos);
}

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
    mSelectedItem->OnTouchMove();
}

void HudControl::OnTouchFinish()
{
    if (mSelectedItem == nullptr || mTouchType == TouchType::Button)
        return;
    UpdateTouchPos();
    const bool ready = FeedPoint(mAdjustedPos);
    mSelectedItem->OnTouchFinish();
    mTouching = false;
    if (ready) {
        mFeedPoint = 0;
        UseItem();
    }
}

void HudControl::UpdateTouchPos()
{
    mTouchScreenPos = Host::TouchInput::CurrentTouch().pos;
    mTouchPos = HudCoord::ScreenToField(mTouchScreenPos);
    mPosIsWithinField = mTouchPos.X > -FieldHalfWidth && mTouchPos.X < FieldHalfWidth &&
                        mTouchPos.Y > -FieldHalfHeight && mTouchPos.Y < FieldHalfHeight;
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
    if (MarkedUnit() != nullptr)
        return bm->TileGrid().LimitMargin(pos.X, pos.Y);
    const int32_t limit = mSelectedItem->GetDeployLimit();
    if (limit == static_cast<int32_t>(DeployLimit::None))
        return pos;
    const BattlePlayer* player = mHudUI->Player();
    const BattleTeam team = player != nullptr ? player->Team() : BattleTeam::none;
    const BattleTeam area = Has(limit, DeployLimit::AllyOnly) ? team : BattleTeam::both;
    DVector2 p =
        bm->TileGrid().AdjustPos(DVector2(pos), mSelectedItem->DeployUnit(), area,
                                 Has(limit, DeployLimit::Margin), team, mSelectedItem->IsSpellCard());
    if (mSelectedItem->IsShowMarkBaseBuilding())
        p = bm->TileGrid().AvoidCenterBuilding(p);
    return LVector2(p);
}

bool HudControl::FeedPoint(LVector2 point)
{
    if (mTouchType == TouchType::Button)
        return false;
    if (!mPosIsWithinField) {
        mFeedPoint = 0;
        return false;
    }
    if (mFeedPoint == 0)
        mFirstPoint = point;
    else
        mLastPoint = point;
    ++mFeedPoint;
    switch (mTouchType) {
    case TouchType::SelectLane:
        return LaneIndex() >= 0;
    case TouchType::SelectRoad:
        return EntranceIndex() >= 0;
    case TouchType::SelectBase:
        return MarkedUnit() != nullptr && MarkedUnit()->IsBaseBuilding();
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
    if (mTouchType == TouchType::DragDist) {
        if (lengthSq > 0.1f) {
            // The distance in tenths, carried as the angle's raw 16 bits.
            const float tenths = std::sqrt(lengthSq) * 10;
            const auto raw = std::isfinite(tenths) ? static_cast<int64_t>(std::trunc(tenths)) : 0;
            dir = OstrelLib::fixangle::FromValue(static_cast<int32_t>(raw));
        }
        return;
    }
    if (lengthSq > 0.1f) {
        dir = OstrelLib::fixangle::FromVector(DVector2(d));
    } else {
        const BattlePlayer* player = mHudUI != nullptr ? mHudUI->Player() : nullptr;
        dir = BattleUtil::GetTeamDir(player != nullptr ? player->Team() : BattleTeam::blue);
    }
}

}  // namespace Torka
