// `torka screen lobby`: the lobby as the title screen opens it after the first login, over the permanent
// blocker and fade layer, on a UI root of its own when the scene has none.
#pragma once

#include "Scripts/Util/ScreenRunner.h"

#include <filesystem>
#include <optional>
#include <vector>

namespace Nimbra {
class NimbraDatayard;
class NimbraValue;
}  // namespace Nimbra

namespace Torka {

class LobbyUI;

class LobbyScreen : public SceneScreen
{
public:
    using SceneScreen::SceneScreen;
    ~LobbyScreen() override;

    // Opens the lobby on the normal stack, sets it in Torka::Lobby(), runs its start-up to the end and
    // hands it the login. From then on the crate settling commands are told as they go out ("send CMD
    // {request}", "ChoiceSelect", "DraftSelect", "ReopenBox"), each after the keys of the crate result
    // screen that sends it ("RewardBoxResult {keys}"), which are also told once its items are shown.
    // The login's content introductions are left out, and any other (a faction change's) is closed after
    // the frame it opened in, as a player closes it, so that the screen shown is the one asked for and
    // the lobby's queue goes on.
    void Open(ScreenRunner& runner) override;
    void AfterFrame() override;
    // "tab=NAME|INDEX" changes the tab, "back" presses the back key, "training" the training button,
    // "GoToShop=TYPE" the lobby's shop action (the shop tab, scrolled to the item type's section).
    bool Do(const std::string& action, const std::optional<std::string>& arg) override;
    // "UserName", "Faction", "ArenaNum", "CurrentTabIndex", the lobby's other keys, "ActiveTab",
    // "TutorialPhase" (the running tutorial's phase, 0 when none runs), the shop page's scroll position
    // ("ShopScrollY") and "Account": the client's current account in the members' own names.
    boost::json::object Values() const override;
    // Those values of a lobby (the torka client's dump shares them); only "Open" false and "Account"
    // without one.
    static boost::json::object ValuesOf(const LobbyUI* lobby);
    // A binding value as JSON (text, number or bool; null for other kinds).
    static boost::json::value ValueJson(const Nimbra::NimbraValue& value);
    // Every text, number and truth value of a binding node (actions and lists left out); empty without one.
    static boost::json::object NodeValues(const Nimbra::NimbraDatayard* node);
    // Closes every open content introduction at once, as a player closes it (each close lets the lobby's
    // queue go on).
    static void CloseIntroductions();

protected:
    // The lobby layer open on the normal stack, or none.
    LobbyUI* Layer() const;
    // Tells each coin flight of the lobby's point motions once, as it starts:
    // "flight KIND AMOUNT from (x, y, z)", with " icon NAME" when the flight shows an item's icon.
    void TellFlights();

private:
    // Tells the keys of the open crate result screen; nothing without one.
    void TellResultKeys() const;

    uint64_t mSettleToken = 0;
    // The result screen whose shown items were told.
    const void* mToldResult = nullptr;
    // The last flight told of each point motion kind.
    std::vector<const void*> mToldFlights;
};

}  // namespace Torka
