// `torka screen crate-result`: the lobby with the crate result screen open over it for a fixed crate (gold,
// gems, a corps medal, four cards from common to elite and a new skin), as the crate opening show opens it
// after its last card.
#pragma once

#include "Scripts/Util/LobbyScreen.h"

namespace Torka {

class RewardBoxResultUI;

class CrateResultScreen : public LobbyScreen
{
public:
    using LobbyScreen::LobbyScreen;

    // The lobby, then the result screen at the show's depth under the lobby's node.
    void Open(ScreenRunner& runner) override;
    // The lobby's values and the result screen's under "RewardBoxResult" (null once it has closed).
    boost::json::object Values() const override;

private:
    RewardBoxResultUI* Result() const;
};

}  // namespace Torka
