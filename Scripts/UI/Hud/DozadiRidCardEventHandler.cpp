/*
 * Binds a skill button's touches to the HUD's control, passing a null control when there is no
 * HUD, and puts the panel depth back.
 */
#include "Scripts/UI/Hud/DozadiRidCardEventHandler.h"

#include "Host/UIWidgets.h"
#include "Scripts/UI/Hud/DozadiRidControl.h"
#include "Scripts/UI/Hud/DozadiRidHud.h"

namespace Torka {

void DozadiRidCardEventHandler::Init(DozadiRidHud* hudUI, HudDeckItem* deckItem, float selectOffset)
{
    Bind(hudUI, hudUI != nullptr ? hudUI->Control() : nullptr, deckItem, selectOffset, true);
}

void DozadiRidCardEventHandler::Clear()
{
    if (mPanel != nullptr)
        mPanel->Depth = mPanelDepth;
}

}  // namespace Torka
