// `torka screen league-result`: the lobby as the login opens it when the lobby's faction has an ended
// season to hand in: its result popup, then (once taken) the score reset and the arena ladder.
#pragma once

#include "Scripts/Util/LobbyScreen.h"

#include <optional>
#include <string>

namespace Torka {

class LeagueResetUI;
class LeagueResultUI;

class LeagueResultScreen : public LobbyScreen
{
public:
    using LobbyScreen::LobbyScreen;

    // The lobby, whose start-up opens the season result popup; an error when it does not.
    void Open(ScreenRunner& runner) override;
    // "TakeReward" presses the result's crate button, "Skip" the reset's skip, "Exit" the reset's exit
    // button; the lobby's others.
    bool Do(const std::string& action, const std::optional<std::string>& arg) override;
    // The lobby's values, the result popup's keys ("LeagueResult", null once closed), the reset's
    // ("LeagueReset", null when not open), whether the arena ladder is open ("ArenaInfo") and the lobby
    // faction's season string on the account ("SeasonReward") and on the device ("LocalSeasonReward").
    boost::json::object Values() const override;

private:
    LeagueResultUI* Result() const;
    LeagueResetUI* Reset() const;
};

}  // namespace Torka
