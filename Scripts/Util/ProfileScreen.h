// `torka screen profile`: a player's profile over the lobby: another player's (--player ID, the record
// from the server, opened as a ranking opens it: friend request and corps buttons allowed) or the own one
// (as the battle tab's profile button opens it).
#pragma once

#include "Scripts/Util/LobbyScreen.h"

#include <string>

namespace Torka {

class ProfileUI;

class ProfileScreen : public LobbyScreen
{
public:
    explicit ProfileScreen(const ScreenArgs& args);

    // The lobby, then the profile on the lobby's faction under the lobby's node.
    void Open(ScreenRunner& runner) override;
    // "ClickFaction=NAME" and "SelectCategory=ID" as the profile's buttons give them; the lobby's others.
    bool Do(const std::string& action, const std::optional<std::string>& arg) override;
    // The lobby's values and the profile's under "Profile" (null once it has closed), with the shown
    // faction, commander and preset ("ShownFaction", "ShownCategory", "ShownPreset").
    boost::json::object Values() const override;

private:
    ProfileUI* Popup() const;

    std::string mPlayer;
};

}  // namespace Torka
