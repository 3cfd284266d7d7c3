// `torka screen crate-probability`: the lobby with the crate-probability information pop-up open over it,
// as the shop tab opens it.
#pragma once

#include "Scripts/Util/LobbyScreen.h"

namespace Torka {

class CratesProbabilityInfoUI;

class CrateProbabilityScreen : public LobbyScreen
{
public:
    using LobbyScreen::LobbyScreen;

    // The lobby, then the pop-up with its default depth under the lobby's node.
    void Open(ScreenRunner& runner) override;
    // The lobby's values, the pop-up's under "CratesProbabilityInfo" (null once it has closed) and the
    // addresses the device was asked to open, in order, under "OpenedUrls".
    boost::json::object Values() const override;

private:
    CratesProbabilityInfoUI* Popup() const;
};

}  // namespace Torka
