// `torka screen daily-quest`: the lobby's battle tab with its daily quest pop-up open, as the tab's daily
// quest button opens it.
#pragma once

#include "Scripts/Util/LobbyScreen.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Torka {

class DailyQuestPopupUI;

class DailyQuestScreen : public LobbyScreen
{
public:
    using LobbyScreen::LobbyScreen;
    ~DailyQuestScreen() override;

    // The lobby on its battle tab, then the tab's daily quest button pressed. From then on the take is
    // told as it goes out ("send TakeDailyQuestReward {request}") and the reward as it is shown: "crate
    // KEY queued" for a crate, "flight Gold 200 from (x, y, z)" for gold or gems.
    void Open(ScreenRunner& runner) override;
    void AfterFrame() override;
    // The lobby's values, the pop-up's keys ("DailyQuestPopup", null once closed) and each group's quests
    // in their sorted places ("NormalQuests", "CommanderPassQuests": the item keys), and the same items
    // by quest id ("Quests").
    boost::json::object Values() const override;

private:
    DailyQuestPopupUI* Popup() const;

    uint64_t mSendingToken = 0;
    uint64_t mQueuedToken = 0;
};

}  // namespace Torka
