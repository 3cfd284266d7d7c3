/*
 * Holds the one shared battle HUD, which is null until SetHud stores one.
 */
#include "Scripts/Room/HudUI.h"

namespace Torka {

namespace {

std::shared_ptr<IHudUI>& Slot()
{
    static std::shared_ptr<IHudUI> hud;
    return hud;
}

}  // namespace

IHudUI* Hud()
{
    return Slot().get();
}

void SetHud(std::shared_ptr<IHudUI> hud)
{
    Slot() = std::move(hud);
}

}  // namespace Torka
