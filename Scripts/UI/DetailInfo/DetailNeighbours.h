// The unit detail's neighbour from a screen still to come, a recording stand-in: the Ace remaining-time
// popup. Its call is recorded through LobbyShell::Record as "<Class>.<Call>".
#pragma once

namespace Nimbra {
class NimbraDatayard;
}

namespace Torka {

// The Ace remaining-time popup: records "AceRemainTimePopupUI.Init".
class AceRemainTimePopupUI
{
public:
    static void Init(Nimbra::NimbraDatayard* parent);
};

}  // namespace Torka
