// `torka screen settings`: the lobby with its settings button pressed, the settings screen open over it.
#pragma once

#include "Scripts/Util/LobbyScreen.h"

namespace Torka {

class SettingUI;

class SettingsScreen : public LobbyScreen
{
public:
    using LobbyScreen::LobbyScreen;

    // The lobby, then its settings button.
    void Open(ScreenRunner& runner) override;
    // The lobby's values and the settings screen's under "Settings" ("NoBGM", "NoSound", "Language",
    // "PlatformType", "PlatformLoggedIn", "BuildInfo"; null once it has closed).
    boost::json::object Values() const override;

private:
    SettingUI* Settings() const;
};

}  // namespace Torka
