// `torka screen mail-box`: the lobby's battle tab with its mail box open, as the tab's mail button opens
// it.
#pragma once

#include "Scripts/Util/LobbyScreen.h"

#include <optional>
#include <string>

namespace Torka {

class MailBoxUI;

class MailBoxScreen : public LobbyScreen
{
public:
    using LobbyScreen::LobbyScreen;

    // The lobby on its battle tab, then the tab's mail button pressed; the screen runs until the rows are
    // built.
    void Open(ScreenRunner& runner) override;
    // "AllTakeReward" takes every mail's reward (the box's take-all button).
    bool Do(const std::string& action, const std::optional<std::string>& arg) override;
    // The lobby's values, the box's keys ("MailBox": null once closed) with its rows in display order
    // ("Rows": each row's keys with its "Id" and "Pos"), and the account's gold ("Gold").
    boost::json::object Values() const override;

private:
    MailBoxUI* Box() const;
};

}  // namespace Torka
