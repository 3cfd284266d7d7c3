// The deck screens' neighbours from screens still to come, each a recording stand-in: the corps share
// popup. Each call is recorded through LobbyShell::Record as "<Class>.<Call>[: <argument>]".
#pragma once

#include "Scripts/Share/BattleDataEnums.h"

#include <functional>
#include <string>

namespace Nimbra {
class NimbraDatayard;
}

namespace Torka {

struct DeckData;

// Records "CorpsSharePopupUI.Init: <category> <card ids joined by commas>".
class CorpsSharePopupUI
{
public:
    static void Init(Nimbra::NimbraDatayard* datayard, const DeckData& deck);
};

}  // namespace Torka
