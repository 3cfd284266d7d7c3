/*
 * Init records the call by name and leaves its parent argument unused.
 */
#include "Scripts/UI/DetailInfo/DetailNeighbours.h"

#include "Scripts/System/LobbyShell.h"

namespace Torka {

void AceRemainTimePopupUI::Init(Nimbra::NimbraDatayard* /*parent*/)
{
    LobbyShell::Record("AceRemainTimePopupUI.Init");
}

}  // namespace Torka
