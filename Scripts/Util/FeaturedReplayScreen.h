// `torka screen featured-replay`: the featured replays over the battle tab, opened by the tab's featured
// replay button, with the list from the server ("FeaturedReplay").
#pragma once

#include "Scripts/Util/LobbyScreen.h"

namespace Torka {

class FeaturedReplayPopupUI;

class FeaturedReplayScreen : public LobbyScreen
{
public:
    using LobbyScreen::LobbyScreen;

    // The lobby on its battle tab, then the tab's featured replay button.
    void Open(ScreenRunner& runner) override;
    // The lobby's values and the popup's under "FeaturedReplay" (null once it has closed): its keys, the
    // items made ("ReplayItemCount"), the top replay's keys ("TopReplay", null without one) and the grid
    // rows' in order ("Rows"), each with its winner ("WinnerAccountId").
    boost::json::object Values() const override;

private:
    FeaturedReplayPopupUI* Popup() const;
};

}  // namespace Torka
