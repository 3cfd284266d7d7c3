// `torka screen battle-tab`: the lobby on its Battle tab, as the first login opens it.
#pragma once

#include "Scripts/Util/LobbyScreen.h"

namespace Torka {

class BattleUI;

class BattleTabScreen : public LobbyScreen
{
public:
    using LobbyScreen::LobbyScreen;
    ~BattleTabScreen() override;

    // The lobby's start-up, then the Battle tab made the active one. From then on the crate commands are
    // told as they go out ("send CMD {request}"), and each take result as the lobby queues its show.
    void Open(ScreenRunner& runner) override;
    // "start" presses the start button, "menu" the menu button, "cancel" cancels matching;
    // "OnClickVictoryReward=N" taps crate slot N, "OnClickFreeReward" and "OnClickMedalReward" the free
    // and the medal crate; the lobby's own actions otherwise.
    bool Do(const std::string& action, const std::optional<std::string>& arg) override;
    // The lobby's values, the tab's keys, "MenuStatus" and "RewardBox": the crate area's keys, its slots
    // "Reward_1".."Reward_4" and the crate models.
    boost::json::object Values() const override;

private:
    BattleUI* Tab() const;
    boost::json::object RewardBoxValues() const;

    uint64_t mSendingToken = 0;
    uint64_t mQueuedToken = 0;
};

}  // namespace Torka
