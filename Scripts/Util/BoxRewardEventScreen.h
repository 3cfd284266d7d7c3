// `torka screen box-reward-event`: the box reward event pop-up over the battle tab, opened as the tab's
// event button opens it: the point gauge, the reward slots and the countdown.
#pragma once

#include "Scripts/Util/LobbyScreen.h"

#include <cstdint>

namespace Torka {

class BoxRewardEventPopupUI;

class BoxRewardEventScreen : public LobbyScreen
{
public:
    using LobbyScreen::LobbyScreen;
    ~BoxRewardEventScreen() override;

    // The lobby on its battle tab, then its "OnBoxRewardEventButton" pressed. From then on each claim is
    // told as it goes out ("send ClaimBoxReward {request}") and the reward shown: "crate KEY queued", "send
    // ConfirmReward {request}" and "flight Gold 500 from (x, y, z)"; the runner tells each answer ("request
    // ClaimBoxReward → ok").
    void Open(ScreenRunner& runner) override;
    void AfterFrame() override;
    // The lobby's values, the pop-up's keys ("BoxRewardEvent", null once closed) with its gauge points
    // ("GaugePoints") and slots ("Slots", by step place from 1), and an open information pop-up's keys
    // ("InfoPopup").
    boost::json::object Values() const override;

private:
    BoxRewardEventPopupUI* Popup() const;

    uint64_t mSendingToken = 0;
    uint64_t mQueuedToken = 0;
};

}  // namespace Torka
