// What the marking and target-area aids of a touch control read of it and of its HUD, so that one aid
// serves every control that offers these: the battle, the player, where the aids' objects go, the
// behaviour that runs their routines, and the touch.
#pragma once

#include "Externals/OstrelLib/DVector.h"
#include "Externals/OstrelLib/LFixAngle.h"
#include "Externals/OstrelLib/LVector.h"

#include <cstdint>

namespace Host {
class Component;
class Transform;
}  // namespace Host

namespace Torka {

class BattleMachine;
class BattlePlayer;
class HudDeckItem;

// The touch as the aids read it.
class IHudAimTouch
{
public:
    virtual ~IHudAimTouch() = default;
    // The selected item, or none.
    virtual HudDeckItem* SelectedItem() const = 0;
    // The touch's field position (not the adjusted one).
    virtual OstrelLib::LVector2 TouchPos() const = 0;
    // The touch lies inside the touch field.
    virtual bool PosIsWithinField() const = 0;
    // Where the selected item aims and in which direction.
    virtual void GetTouchDragPos(OstrelLib::DVector2& pos, OstrelLib::fixangle& dir) const = 0;
    // The target points the touch fed to the selected item.
    virtual int32_t FedPoints() const = 0;
};

struct HudAimContext
{
    BattleMachine* BM = nullptr;
    BattlePlayer* Player = nullptr;
    // The HUD's object container "HudObj".
    Host::Transform* HudObj = nullptr;
    // Runs the aids' routines.
    Host::Component* Behaviour = nullptr;
    IHudAimTouch* Touch = nullptr;
};

}  // namespace Torka
