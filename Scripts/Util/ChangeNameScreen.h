// `torka screen change-name`: the name change over the lobby, opened as the profile opens it
// (cancellable, under the lobby's node): the price pop-up first once the account's free change is used.
#pragma once

#include "Scripts/Util/LobbyScreen.h"

#include <memory>

namespace Torka {

class ChangeName;

class ChangeNameScreen : public LobbyScreen
{
public:
    using LobbyScreen::LobbyScreen;
    ~ChangeNameScreen() override;

    // The lobby, then the name change started. From then on the request is told as it goes out ("send
    // ChangeName {request}"); its answer is told by the runner.
    void Open(ScreenRunner& runner) override;
    // The lobby's values, the name pop-up's keys with its input and the flow's state ("ChangeName", null
    // until opened or once closed), the price pop-up's keys ("ChangeNamePurchase", null when not open),
    // the account's "Renamed" flag and the open confirm dialog's message ("Dialog").
    boost::json::object Values() const override;

private:
    std::shared_ptr<ChangeName> mChangeName;
    uint64_t mSendingToken = 0;
};

}  // namespace Torka
