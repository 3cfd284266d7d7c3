// The main HUD's touch controller: touches on the battlefield become selections and placements of the
// hand's items, and the entrance markers follow the entrances. The HUD layer calls these operations;
// the touch handling itself comes with the touch controller's screens.
#pragma once

#include "Externals/OstrelLib/DVector.h"
#include "Externals/OstrelLib/LFixAngle.h"
#include "Scripts/BattleRender/IHud.h"

#include <cstdint>

namespace Torka {

class ActorComp;
class MapEntrance;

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

// A hand item (card or commander skill) as the touch controller sees it: whether it may be picked, its
// selection, and its use once the touches gave it what it needs.
class HudDeckItem
{
public:
    virtual ~HudDeckItem() = default;
    virtual bool IsSelectable() = 0;
    virtual void Select() = 0;
    virtual void Deselect() = 0;
    virtual bool Use() = 0;
    virtual TouchType GetTouchType() const = 0;
    // Where the item may be placed: a DeployLimit bit set.
    virtual int32_t GetDeployLimit() const = 0;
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
    void OnTouchStart();
    void OnTouchFinish();
    void OnTouchMove();
    // Drops the selected card or skill.
    void Deselect() override;

    // The field position and direction the touches gave the item being used.
    void GetTouchDragPos(OstrelLib::DVector2& pos, OstrelLib::fixangle& dir) const;
    // The unit the touches marked, or none.
    ActorComp* MarkedUnit() const { return mMarkedUnit; }
    // The entrance the touches chose; -1: none.
    int32_t EntranceIndex() const { return mEntranceIndex; }
    // The field position of the current touch.
    OstrelLib::DVector2 TouchPos() const { return mTouchPos; }

    HudEntrances& Entrances() { return mEntrances; }

private:
    HudEntrances mEntrances;
    OstrelLib::DVector2 mTouchPos;
    OstrelLib::fixangle mTouchDir;
    ActorComp* mMarkedUnit = nullptr;
    int32_t mEntranceIndex = -1;
};

}  // namespace Torka
