// `torka screen news`: the lobby's battle tab with its news list open, as the tab's news button opens it.
#pragma once

#include "Scripts/Util/LobbyScreen.h"

#include <optional>
#include <string>

namespace Torka {

class NewsUI;

class NewsScreen : public LobbyScreen
{
public:
    using LobbyScreen::LobbyScreen;

    // The lobby on its battle tab, then the tab's news button pressed; the screen runs until the entries
    // are laid out.
    void Open(ScreenRunner& runner) override;
    // "OnClickLink=N" presses the link of the N-th entry (from 0).
    bool Do(const std::string& action, const std::optional<std::string>& arg) override;
    // The lobby's values, the list's keys ("News": null once closed) with its entries in display order
    // ("Items": each entry's keys with its "idx", "lang" and laid-out "Y"), and the seen time stored
    // ("NewsShownTS").
    boost::json::object Values() const override;

private:
    NewsUI* List() const;
};

}  // namespace Torka
