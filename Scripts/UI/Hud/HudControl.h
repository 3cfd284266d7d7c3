// The main HUD's touch controller: presses and drags on a hand item or on the battlefield select the item,
// become field points adjusted to a legal placement, and use the item once the touches gave it what its
// touch type needs. The entrance markers follow the map's entrances.
#pragma once

#include "Externals/OstrelLib/DVector.h"
#include "Externals/OstrelLib/LFixAngle.h"
#include "Externals/OstrelLib/LVector.h"
#include "Host/HostMath.h"
#include "Scripts/BattleRender/IHud.h"

#include <cstdint>

namespace Torka {

class ActorComp;
class HudUI;
class MapEntrance;
struct UnitData;

// What the touches must give an item before it is used.
enum class TouchType : int32_t
{
    Button = 0,
    Point = 1,
    Drag = 2,
    SelectRoad = 3,
    SelectBase = 4,
    SelectLane = 5,
    DragDist = 6,
};

// Where an item may be placed (a bit set).
enum class DeployLimit : int32_t
{
    None = 0,
    AllyOnly = 1,
    AllyAndMiddle = 2,
    Margin = 4,
};

// How far a Drag or DragDist item's points are: Invalid for other items.
enum class TouchDragState : int32_t
{
    Invalid = 0,
    NeedFirst = 1,
    NeedSecond = 2,
    Complete = 3,
};

// A hand item (card or commander skill) as the touch controller sees it: whether it may be picked, its
// selection, how it is aimed and where it may be placed, and its use once the touches gave it what it
// needs. The base answers are those of an item that cannot be picked.
class HudDeckItem
{
public:
    virtual ~HudDeckItem() = default;
    virtual bool IsSelectable() { return false; }
    virtual void Select() {}
    virtual void Deselect() {}
    virtual bool Use() { return false; }
    virtual void OnTouchStart() {}
    virtual void OnTouchMove() {}
    virtual void OnTouchFinish() {}
    // The unit the item places, or none.
    virtual const UnitData* DeployUnit() const { return nullptr; }
    virtual TouchType GetTouchType() const { return TouchType::Button; }
    // Where the item may be placed: a DeployLimit bit set.
    virtual int32_t GetDeployLimit() const { return static_cast<int32_t>(DeployLimit::None); }
    virtual bool IsShowMarkBaseBuilding() const { return false; }
    virtual bool IsBaseBuildingTargetOnly() const { return false; }
    // A spell card of the card hand (placed on a tile centre, whatever is there).
    virtual bool IsSpellCard() const { return false; }
};

// The entrance markers of the touch controller.
class HudEntrances
{
public:
    void OnEntranceChanged(MapEntrance* entrance);
};

class HudControl : public HudComponent, public IHudTouchControl
{
public:
    // Field bounds of a touch that may feed a point (strict).
    static constexpr float FieldHalfWidth = 12.8f;
    static constexpr float FieldHalfHeight = 23.8f;

    void Init() override;
    void Finish() override;

    // A press on an item: drops the selection, then selects the item when the battle runs and the item
    // may be picked; a Button item waits for its click.
    void Select(HudDeckItem& item);
    // Drops the selected card or skill, the touch in progress and the placement mask.
    void Deselect() override;
    // A release without a drag: a selected Button item is used.
    void Click(HudDeckItem& item);
    // A touch of the selected item (from its own drag or from the field behind the hand); without a
    // selection a press on the field shows the tag of the unit under it or the "no card chosen" notice.
    void OnTouchStart();
    void OnTouchMove();
    void OnTouchFinish();
    // Records a point of the selected item; whether the item can now be used.
    bool FeedPoint(OstrelLib::LVector2 point);

    // The field position and direction the touches gave the item being used: the first point for Point,
    // Drag and DragDist items (else zero); for Drag the angle of the drag, or the team's facing for a drag
    // of |d|^2 <= 0.1; for DragDist the raw value trunc(|d| x 10).
    void GetTouchDragPos(OstrelLib::DVector2& pos, OstrelLib::fixangle& dir) const;
    // The unit the touches marked, or none (the marking aids come with the aiming aids).
    ActorComp* MarkedUnit() const { return nullptr; }
    // The entrance the touches chose; -1: none (entrances are chosen by the aiming aids).
    int32_t EntranceIndex() const { return -1; }
    int32_t LaneIndex() const { return -1; }

    HudDeckItem* SelectedItem() const { return mSelectedItem; }
    OstrelLib::LVector2 TouchPos() const { return mTouchPos; }
    Host::Vector3 TouchScreenPos() const { return mTouchScreenPos; }
    OstrelLib::LVector2 AdjustedPos() const { return mAdjustedPos; }
    bool PosIsWithinField() const { return mPosIsWithinField; }
    bool Touching() const { return mTouching; }
    int32_t FedPoints() const { return mFeedPoint; }
    TouchDragState GetTouchDragState() const;

    HudEntrances& Entrances() { return mEntrances; }

private:
    void UseItem();
    void EmptyTouch();
    void UpdateTouchPos();
    OstrelLib::LVector2 AdjustTouchPos(OstrelLib::LVector2 pos) const;

    HudUI* mHudUI = nullptr;
    HudEntrances mEntrances;
    HudDeckItem* mSelectedItem = nullptr;
    OstrelLib::LVector2 mTouchPos;
    Host::Vector3 mTouchScreenPos;
    OstrelLib::LVector2 mAdjustedPos;
    bool mPosIsWithinField = false;
    TouchType mTouchType = TouchType::Button;
    bool mTouching = false;
    int32_t mFeedPoint = 0;
    OstrelLib::LVector2 mFirstPoint;
    OstrelLib::LVector2 mLastPoint;
};

}  // namespace Torka
