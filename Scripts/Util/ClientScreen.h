// The whole client as `torka client --lobby` runs it: the logo screen's boot in the client's world, then
// whatever the client shows (the title, which signs in, then the lobby); read back as the boot's and the
// lobby's values.
#pragma once

#include "Scripts/Util/LogoScreen.h"

namespace Torka {

class ClientScreen : public LogoScreen
{
public:
    using LogoScreen::LogoScreen;

    // The boot's values (LogoScreen), the lobby's (LobbyScreen::ValuesOf: UserName, Faction, ArenaNum,
    // ...), and what waits for the person: "Dialog" (the platform dialog's title, none when none) and
    // "Popup" (the confirm dialog's "Title" and "Message", none when none).
    boost::json::object Values() const override;
};

}  // namespace Torka
