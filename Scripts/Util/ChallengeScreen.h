// `torka screen challenge`: the lobby on its challenge tab, as the tab shows the signed-in faction's
// rotating challenge: the entry panel, the medals, the time left and the progress panel of an entered or
// finished challenge.
#pragma once

#include "Scripts/Util/LobbyScreen.h"

namespace Torka {

class ChallengeLobbyUI;

class ChallengeScreen : public LobbyScreen
{
public:
    using LobbyScreen::LobbyScreen;

    // The lobby's start-up, then the challenge tab made the active one and its time left published.
    void Open(ScreenRunner& runner) override;
    // The lobby's values, the tab's keys ("ChallengeTab"), the challenge of the shown progress panel
    // ("ActiveMode", null without one) and the entry panel's challenge and keys ("ChallengeEnter").
    boost::json::object Values() const override;

private:
    ChallengeLobbyUI* Tab() const;
};

}  // namespace Torka
