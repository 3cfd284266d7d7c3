// The tank-ace HUD's touch control: a press on a skill button selects its item and the touches that follow
// aim it across the battle field; a press on the field with nothing selected goes to the empty item, which
// drives the ace to the touched point (or stops it, or reverses it), while the target mark picks the enemy
// nearest to the touch as the ace's target. The control owns that mark and the target-area preview.
#pragma once

#include "Externals/OstrelLib/DVector.h"
#include "Externals/OstrelLib/LFixAngle.h"
#include "Externals/OstrelLib/LVector.h"
#include "Host/HostMath.h"
#include "Scripts/BattleRender/IHud.h"
#include "Scripts/UI/Hud/HudAim.h"
#include "Scripts/UI/Hud/HudControl.h"

#include <cstdint>
#include <memory>

namespace Torka {

class ActorComp;
class DozadiRidHud;
class DozadiRidMarkActor;
class DozadiRidTargetArea;
struct UnitData;

// The item a field touch goes to when nothing is selected: it stands for the ace. Its touch starts steer
// the ace; its use does nothing.
class DozadiRidEmptyItem : public HudDeckItem
{
public:
    // A tap within this distance of an own-team actor stops the ace.
    static constexpr float StopRange = 1.5f;
    // A tap within this distance of an enemy does not move the ace (the mark takes that enemy instead).
    static constexpr float EnemyRange = 2.0f;
    // Taps outside MinY < y < MaxY do not steer.
    static constexpr float MinY = -29.0f;
    static constexpr float MaxY = 34.0f;

    // Looks up the ace's unit by the machine's arcade player data (none without either).
    explicit DozadiRidEmptyItem(DozadiRidHud* hud);

    bool IsSelectable() override { return true; }
    bool Use() override { return true; }
    // Steers the ace toward the field point under the pointer.
    void OnTouchStart() override;
    const UnitData* DeployUnit() const override { return mDeployUnit; }
    TouchType GetTouchType() const override { return TouchType::SelectRoad; }

    // The steering of a tap at field point p: stop near an own actor, else move unless an enemy is near,
    // and reverse for a point close behind the ace.
    void SteerTo(OstrelLib::LVector2 p);

private:
    DozadiRidHud* mHud = nullptr;
    const UnitData* mDeployUnit = nullptr;
};

class DozadiRidControl : public HudComponent,
                         public IDozadiRidControl,
                         public IHudItemControl,
                         public IHudAimTouch
{
public:
    // Declared for the skills' use; nothing in the mode reads it.
    enum class SpecialType : int32_t
    {
        None = 0,
        MoveImmediate = 1,
    };

    DozadiRidControl();
    ~DozadiRidControl() override;

    void Init() override;
    // Makes the mark, the target area and the empty item.
    void Begin() override;
    void Update(float deltaTime) override;
    void Tick() override;
    void Finish() override;

    // A press on an item: drops the selection, then selects the item when the battle runs and the item
    // may be picked (every touch type, Button included).
    void Select(HudDeckItem& item) override;
    // Drops the item, the touch in progress and the placement mask; the area and the mark are always reset.
    void Deselect() override;
    // A release without a drag: a selected Button item is used.
    void Click(HudDeckItem& item) override;
    // A touch of the selected item; with none selected, of the empty item (the ace).
    void OnTouchStart() override;
    void OnTouchMove() override;
    void OnTouchFinish() override;
    // Uses the selected item, if any, then deselects.
    void UseItem();
    // Records a point of the selected item; whether the item can now be used. A point outside the touch
    // field deselects.
    bool FeedPoint(OstrelLib::LVector2 point);
    // The position and direction of the current use: the first point for Point and Drag (else zero); for
    // Drag the drag's angle, or the team's facing for a drag of |d|^2 <= 0.1.
    OstrelLib::LVector2 GetTouchDragPos(OstrelLib::fixangle& dir) const;
    void GetTouchDragPos(OstrelLib::DVector2& pos, OstrelLib::fixangle& dir) const override;
    // The touch field: -12.8 < x < 12.8 and -23.8 < y < 23.8.
    static bool IsWithinField(OstrelLib::LVector2 pos) { return HudControl::IsWithinField(pos); }
    // The mark's new target (the ace's own choice, reported by the renderer).
    void MarkChangeTarget(ActorComp* target) override;

    HudDeckItem* SelectedItem() const override { return mSelectedItem; }
    OstrelLib::LVector2 TouchPos() const override { return mTouchPos; }
    Host::Vector3 TouchScreenPos() const { return mTouchScreenPos; }
    OstrelLib::LVector2 AdjustedPos() const { return mAdjustedPos; }
    bool PosIsWithinField() const override { return mPosIsWithinField; }
    // The marked actor, or none.
    ActorComp* MarkActor() const;
    ActorComp* MarkedActor() const override { return MarkActor(); }
    TouchDragState GetTouchDragState() const;
    TouchType GetTouchType() const { return mTouchType; }
    bool Touching() const { return mTouching; }
    int32_t FedPoints() const override { return mFeedPoint; }

    // The mark, the area and the empty item of the battle (none outside one).
    DozadiRidMarkActor* Mark() const { return mMarkActor.get(); }
    DozadiRidTargetArea* TargetArea() const { return mTargetArea.get(); }
    HudDeckItem* EmptyItem() const { return mEmptyItem.get(); }
    DozadiRidHud* Owner() const { return mDozadiRidHud; }

private:
    void UpdateTouchPos();
    OstrelLib::LVector2 AdjustTouchPos(OstrelLib::LVector2 pos) const;

    DozadiRidHud* mDozadiRidHud = nullptr;
    std::unique_ptr<DozadiRidMarkActor> mMarkActor;
    std::unique_ptr<DozadiRidTargetArea> mTargetArea;
    HudDeckItem* mSelectedItem = nullptr;
    std::unique_ptr<HudDeckItem> mEmptyItem;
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
