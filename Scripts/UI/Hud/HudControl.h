// The main HUD's touch controller: presses and drags on a hand item or on the battlefield select the item,
// become field points adjusted to a legal placement, and use the item once the touches gave it what its
// touch type needs. Four aiming aids (entrances, lanes, the marked unit and the target area) show what the
// item will do and collect what its command carries besides the point; in a 2v2 battle the ally preview
// reports the aim to the ally.
#pragma once

#include "Externals/OstrelLib/DVector.h"
#include "Externals/OstrelLib/LDebug.h"
#include "Externals/OstrelLib/LFixAngle.h"
#include "Externals/OstrelLib/LVector.h"
#include "Host/HostMath.h"
#include "Scripts/BattleRender/IHud.h"
#include "Scripts/Share/BattleDataEnums.h"
#include "Scripts/Share/TeamAndType.h"

#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Torka {

class ActorComp;
class BattleMachine;
struct BattleDatasheet;
class HudEntrances;
class HudLane;
class HudMarkActor;
class HudTargetArea;
class HudTeamPreview;
class HudUI;
class MapEntrance;
struct UnitData;
struct WeaponData;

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

// What the placement title shows for an item.
struct DeckItemSpawnInfo
{
    std::string Name;
    int32_t Level = 0;
    int32_t CurrPoint = 0;
    int32_t MaxPoint = 0;
    Host::Color PointColor;
    std::string PointIcon;
    std::string Description;
};

// Which entrances an item offers.
struct DeckItemEntranceInfo
{
    // The road kinds offered; none: the item shows no entrances.
    std::optional<std::vector<MapItemType>> EntTypes;
    // The unit comes out of several entrances at once.
    bool MultiDeployUnit = false;
    // An entrance must be picked by touching its area.
    bool SelectOnly = false;
    // Whose entrances.
    Torka::BattleTeam BattleTeam = Torka::BattleTeam::none;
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
    virtual DeckItemSpawnInfo SpawnInfo() const { return {}; }
    // Where the item may be placed: a DeployLimit bit set.
    virtual int32_t GetDeployLimit() const { return static_cast<int32_t>(DeployLimit::None); }
    virtual DeckItemEntranceInfo EntranceInfo() const { return {}; }
    virtual bool IsShowMarkBaseBuilding() const { return false; }
    virtual bool IsBaseBuildingTargetOnly() const { return false; }
    // The team and unit types the item may mark; empty: it marks what its unit's weapon targets.
    virtual TeamAndType ShowMarkUnitType() const { return TeamAndType::Empty(); }
    // A spell card of the card hand (placed on a tile centre, whatever is there).
    virtual bool IsSpellCard() const { return false; }
    // The card or commander skill id the item uses; empty for an item without one.
    virtual std::string ItemId() const { return {}; }

    // The weapon record of the deploy unit's weapon, or none.
    const WeaponData* PrimaryWeaponData(const BattleDatasheet& sheet) const;
};

// The control a hand item's touch receiver drives: the item's selection and click, and the touch of the
// selected item.
class IHudItemControl
{
public:
    virtual ~IHudItemControl() = default;
    virtual void Select(HudDeckItem& item) = 0;
    virtual void Deselect() = 0;
    virtual void Click(HudDeckItem& item) = 0;
    virtual void OnTouchStart() = 0;
    virtual void OnTouchMove() = 0;
    virtual void OnTouchFinish() = 0;
};

class HudControl : public HudComponent, public IHudTouchControl, public IHudItemControl
{
public:
    // Field bounds of a touch that may feed a point (strict).
    static constexpr float FieldHalfWidth = 12.8f;
    static constexpr float FieldHalfHeight = 23.8f;

    // Whether a field position lies inside the touch field.
    static bool IsWithinField(OstrelLib::LVector2 pos);
    // The tile grid's placement snap of a point for the item's deploy limit (limit area the team's side
    // for AllyOnly, else both; the margin block for Margin), moved out of the central building for an
    // item that marks base buildings. The point unchanged for an item without a limit.
    static OstrelLib::LVector2 SnapToPlacement(BattleMachine& bm, const HudDeckItem& item, BattleTeam team,
                                               OstrelLib::LVector2 pos);
    // The use position and direction of a Point or Drag touch: the first point; a Drag faces from the
    // first point to the last, or the team's facing when they are less than sqrt(0.1) apart.
    static OstrelLib::LVector2 PointAndDir(TouchType type, OstrelLib::LVector2 first,
                                           OstrelLib::LVector2 last, BattleTeam team,
                                           OstrelLib::fixangle& dir);
    // Runs one step of a deselection; a failure is logged and the deselection goes on.
    template <class F> static void Guarded(const char* where, const char* step, F&& f)
    {
        try {
            f();
        } catch (const std::exception& e) {
            OstrelLib::LDebug::Warn("{}: {}: {}", where, step, e.what());
        }
    }

    HudControl();
    ~HudControl() override;

    void Init() override;
    // Makes the aids (and the ally preview in a 2v2 battle) for the battle.
    void Begin() override;
    void Update(float deltaTime) override;
    void Tick() override;
    void Finish() override;

    // A press on an item: drops the selection, then selects the item when the battle runs and the item
    // may be picked; a Button item waits for its click.
    void Select(HudDeckItem& item) override;
    // Drops the selected card or skill, the touch in progress and the placement mask.
    void Deselect() override;
    // A release without a drag: a selected Button item is used.
    void Click(HudDeckItem& item) override;
    // A touch of the selected item (from its own drag or from the field behind the hand); without a
    // selection a press on the field shows the tag of the unit under it or the "no card chosen" notice.
    void OnTouchStart() override;
    void OnTouchMove() override;
    void OnTouchFinish() override;
    // Records a point of the selected item; whether the item can now be used.
    bool FeedPoint(OstrelLib::LVector2 point);

    // The field position and direction the touches gave the item being used: the first point for Point,
    // Drag and DragDist items (else zero); for Drag the angle of the drag, or the team's facing for a drag
    // of |d|^2 <= 0.1; for DragDist the raw value trunc(|d| x 10).
    void GetTouchDragPos(OstrelLib::DVector2& pos, OstrelLib::fixangle& dir) const;
    // The unit the touches marked, or none.
    ActorComp* MarkedUnit() const;
    // The index of the entrance the touches chose; -1: none.
    int32_t EntranceIndex() const;
    // The index of the lane the touches chose; -1: none.
    int32_t LaneIndex() const;

    HudDeckItem* SelectedItem() const { return mSelectedItem; }
    OstrelLib::LVector2 TouchPos() const { return mTouchPos; }
    Host::Vector3 TouchScreenPos() const { return mTouchScreenPos; }
    OstrelLib::LVector2 AdjustedPos() const { return mAdjustedPos; }
    bool PosIsWithinField() const { return mPosIsWithinField; }
    bool Touching() const { return mTouching; }
    int32_t FedPoints() const { return mFeedPoint; }
    TouchDragState GetTouchDragState() const;

    // The aids of the battle (none outside one) and the ally preview (none unless 2v2).
    HudEntrances* Entrances() const { return mEntrances.get(); }
    HudLane* Lane() const { return mHudLane.get(); }
    HudMarkActor* MarkActor() const { return mMarkActor.get(); }
    HudTargetArea* TargetArea() const { return mTargetArea.get(); }
    HudTeamPreview* TeamPreview() const { return mTeamPreview.get(); }
    HudUI* Owner() const { return mHudUI; }

private:
    void UseItem();
    void EmptyTouch();
    void UpdateTouchPos();
    OstrelLib::LVector2 AdjustTouchPos(OstrelLib::LVector2 pos) const;

    HudUI* mHudUI = nullptr;
    std::unique_ptr<HudEntrances> mEntrances;
    std::unique_ptr<HudMarkActor> mMarkActor;
    std::unique_ptr<HudTargetArea> mTargetArea;
    std::unique_ptr<HudLane> mHudLane;
    std::unique_ptr<HudTeamPreview> mTeamPreview;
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
