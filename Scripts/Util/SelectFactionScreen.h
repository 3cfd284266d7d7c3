// `torka screen select-faction`: the faction choice as the first login or the lobby's faction button
// opens it, over the permanent blocker and fade layer, on a UI root of its own when the scene has none.
#pragma once

#include "Scripts/Share/BattleDataEnums.h"
#include "Scripts/Util/ScreenRunner.h"

#include <filesystem>
#include <optional>

namespace Torka {

class SelectFactionUI;

class SelectFactionScreen : public SceneScreen
{
public:
    using SceneScreen::SceneScreen;

    // Opens with the device's current commander's faction; without a current commander, the first
    // choice (no faction, depth 700).
    void Open(ScreenRunner& runner) override;
    // "select=FACTION" presses a faction's button; "close" the close button.
    bool Do(const std::string& action, const std::optional<std::string>& arg) override;
    // "Faction", "CurrentFaction", "EnableSelect", "Frames" (the local x, y of the alliances' "AN" and
    // "AP" transforms), "Chosen" (the faction handed to the caller, none until then), "Open".
    boost::json::object Values() const override;

private:
    SelectFactionUI* Layer() const;

    std::optional<Faction> mChosen;
};

}  // namespace Torka
