// `torka screen winter-event`: the lobby's battle tab with its winter token event pop-up open, as the
// tab's event button opens it.
#pragma once

#include "Scripts/Util/LobbyScreen.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Torka {

class WinterEventPopupUI;

class WinterEventScreen : public LobbyScreen
{
public:
    using LobbyScreen::LobbyScreen;
    ~WinterEventScreen() override;

    // The lobby on its battle tab, then the tab's winter token event button pressed. From then on the
    // claims and purchases are told as they go out ("send ClaimWinterTokenCollectReward {request}") and
    // the reward as it is shown: "crate KEY queued" for a crate, "flight Gold 200 from (x, y, z)" for
    // goods.
    void Open(ScreenRunner& runner) override;
    void AfterFrame() override;
    // --do SelectTab=N: the pop-up's tab action (0 the collect tab, any other the shop tab).
    bool Do(const std::string& action, const std::optional<std::string>& arg) override;
    // The lobby's values, the pop-up's keys ("WinterEvent", null once closed) with its collect steps
    // ("Tree": each item's keys and its reward icons' as "Rewards", by step index from 0) and shop items
    // ("Shop", by row index from 0; empty until the shop tab is shown), and an open item pop-up's keys
    // ("ItemPopup").
    boost::json::object Values() const override;

private:
    WinterEventPopupUI* Popup() const;

    uint64_t mSendingToken = 0;
    uint64_t mQueuedToken = 0;
};

}  // namespace Torka
