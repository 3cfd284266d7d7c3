// `torka screen dev-panel`: the lobby with the developer panel's grid open, its toggle button shown only
// when the login's Token is the developer code. --do ACTION presses the grid item or popup entry labelled
// ACTION (a grid item also by its member's name); each "Dev" request is told with its answer.
#pragma once

#include "Scripts/Util/LobbyScreen.h"

#include <optional>
#include <string>

namespace Torka {

class DevPanelScreen : public LobbyScreen
{
public:
    using LobbyScreen::LobbyScreen;
    ~DevPanelScreen() override;

    // The lobby, then the panel (made as the boot makes it when the boot did not) with its grid open.
    void Open(ScreenRunner& runner) override;
    // Presses the shown item labelled `action`; ScreenError listing the shown labels when none is.
    bool Do(const std::string& action, const std::optional<std::string>& arg) override;
    // The lobby's values, "DevButton" (the toggle button shown) and "DevLabels" (the labels shown).
    boost::json::object Values() const override;

    // The told line of one exchange: "Dev {request}" and " -> " with the answer's Result and TotalGold,
    // or " -> error CODE".
    static std::string ExchangeLine(const C_Dev& request, const S_Dev* answer, std::optional<int32_t> error);

    // Presses the item labelled `label` as a person would: on the page shown, else on the popup's and then
    // the grid's other pages, turned to with their scroll bars. False when no page shows it.
    static bool PressOnAnyPage(const std::string& label);

private:
    ScreenRunner* mRunner = nullptr;
};

}  // namespace Torka
