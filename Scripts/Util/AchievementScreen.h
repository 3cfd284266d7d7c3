// `torka screen achievement`: the lobby's battle tab with its achievement screen open, as the tab's
// achievement button opens it.
#pragma once

#include "Scripts/Util/LobbyScreen.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Torka {

class AchievementUI;

class AchievementScreen : public LobbyScreen
{
public:
    using LobbyScreen::LobbyScreen;
    ~AchievementScreen() override;

    // The lobby on its battle tab, then the tab's achievement button pressed. From then on each take is
    // told as it goes out ("send Achieve {request}") and its coins as they fly ("flight Gold 400 from
    // (x, y, z)").
    void Open(ScreenRunner& runner) override;
    void AfterFrame() override;
    // "achievement:ID": the take button of achievement ID's item.
    std::optional<Host::Vector3> Target(const std::string& kind, const std::string& rest) override;
    // The lobby's values, the screen's keys ("Achievement", null once closed) and each item's keys by
    // achievement id in sheet order ("Achievements").
    boost::json::object Values() const override;

private:
    AchievementUI* Layer() const;

    uint64_t mSendingToken = 0;
};

}  // namespace Torka
