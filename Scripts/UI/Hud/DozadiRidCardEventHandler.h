// The touch receiver on a tank-ace skill button: the hand item's receiver bound to the tank-ace HUD's
// control. A press selects the item (a 0.3 s hold shows its tooltip and the release then drops the
// selection), a click hands it to the control, a drag becomes the control's touch and its end always
// drops the selection.
#pragma once

#include "Scripts/UI/Hud/CardEventHandler.h"

namespace Torka {

class DozadiRidHud;
class HudDeckItem;

class DozadiRidCardEventHandler : public Host::Cloneable<DozadiRidCardEventHandler, CardEventHandler>
{
public:
    DozadiRidCardEventHandler() = default;
    DozadiRidCardEventHandler(const DozadiRidCardEventHandler& other) : Cloneable(other) {}

    // Without a touch control on the HUD the handler ignores every event.
    void Init(DozadiRidHud* hudUI, HudDeckItem* deckItem, float selectOffset);
    // The panel depth found when the handler was created, again.
    void Clear();
};

}  // namespace Torka
