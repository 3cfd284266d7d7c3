/*
 * Counts each badge refresh and records it by name with LobbyShell, so a refresh leaves a trace
 * besides the counter.
 */
#include "Scripts/UI/LobbyNeighbours.h"

#include "Scripts/System/LobbyShell.h"
#include "Scripts/System/LocalData.h"
#include "Scripts/System/ScreenHooks.h"
#include "Scripts/System/Torka.h"

#include <utility>

namespace Torka {

UIHighlight::UIHighlight(Nimbra::NimbraDatayard* lobbyDatayard) : mDatayard(lobbyDatayard) {}

void UIHighlight::Refresh()
{
    ++mRefreshCount;
    LobbyShell::Record("UIHighlight.Refresh");
}

}  // namespace Torka
