// `torka screen challenge-troop`: the lobby on its challenge tab with the troop popup opened on the
// faction's current challenge: the troop of its next step, whose Apply enters the challenge through the
// entry panel.
#pragma once

#include "Scripts/Util/ChallengeScreen.h"

namespace Torka {

class ChallengeTroopPopupUI;

class ChallengeTroopScreen : public ChallengeScreen
{
public:
    using ChallengeScreen::ChallengeScreen;

    // The challenge tab, then the popup; a ScreenError when the faction's rotation names no challenge
    // of the data.
    void Open(ScreenRunner& runner) override;
    // The challenge tab's values, the popup's under "ChallengeTroop" (null once it closed) and the number
    // of times its Apply started the entry ("Entered").
    boost::json::object Values() const override;

private:
    ChallengeTroopPopupUI* Popup() const;

    int32_t mEntered = 0;
};

}  // namespace Torka
