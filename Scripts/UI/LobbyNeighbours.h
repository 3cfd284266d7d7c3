// The lobby's neighbours from screens still to come, each a recording stand-in that answers as a
// signed-out device with nothing to show: the badge counter over the lobby's binding node. Each call is
// recorded through LobbyShell::Record as "<Class>.<Call>[: <argument>]".
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace Nimbra {
class NimbraDatayard;
}

namespace Torka {

// The badge counter over the lobby's binding node ("UIHL." keys); it counts nothing yet.
class UIHighlight
{
public:
    explicit UIHighlight(Nimbra::NimbraDatayard* lobbyDatayard);
    void Refresh();
    int32_t RefreshCount() const { return mRefreshCount; }

private:
    Nimbra::NimbraDatayard* mDatayard = nullptr;
    int32_t mRefreshCount = 0;
};

}  // namespace Torka
