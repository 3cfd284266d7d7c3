// The whole client as `torka client --lobby` runs it: the logo screen's boot in the signed-in client's
// world, then whatever the client shows (the title, the lobby); read back as the lobby's values.
#pragma once

#include "Scripts/Util/ScreenRunner.h"

namespace Torka {

class ClientScreen : public IScreen
{
public:
    void Open(ScreenRunner& runner) override;
    // The lobby's values (LobbyScreen::ValuesOf: UserName, Faction, ArenaNum, ...), "Booted", and what waits
    // for the person: "Dialog" (the platform dialog's title) and "Popup" (the confirm dialog's texts).
    boost::json::object Values() const override;
    std::optional<Host::RenderTarget> Draw(int32_t width, int32_t height) override;

private:
    ScreenRunner* mRunner = nullptr;
};

}  // namespace Torka
